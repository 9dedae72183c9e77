// The roster dialog's counted texts.
import { plural } from '../rules/plural';
import type { SkippedRosterRow } from '../data/rosterCsv';

/** "12 data rows", counting invalid rows too. */
export function dataRowCount(count: number): string {
  return plural(count, 'data row');
}

export function rosterImportButtonLabel(validRows: number, busy: boolean): string {
  return busy ? 'Importing…' : `Import ${plural(validRows, 'Member')}`;
}

/** "2 rows will be skipped: line 3 (missing team), line 5 (invalid FTE "x")", the first 3 named. */
export function skippedRowsLine(skipped: readonly SkippedRosterRow[]): string {
  const named = skipped
    .slice(0, 3)
    .map((s) => `line ${s.line} (${s.reason})`)
    .join(', ');
  const more = skipped.length > 3 ? '…' : '';
  return `${plural(skipped.length, 'row')} will be skipped: ${named}${more}`;
}

/** The select's name of a header column: its text, or "Column <n>" counting from 1. */
export function columnLabel(header: string, index: number): string {
  return header.trim() === '' ? `Column ${index + 1}` : header;
}
