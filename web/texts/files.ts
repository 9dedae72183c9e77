// Every text of the file actions: the header's Export and Import menus, the
// planner file and HTML plan toasts, the import's progress, and the roster
// import (its dialog, the checks of the file and its rows, the outcome).
import { plural } from '../rules/plural';

export const fileMenuTexts = {
  export: 'Export',
  exporting: 'Exporting...',
  import: 'Import',
  importing: 'Importing...',
  plannerFile: 'Planner file (.brvx)',
  sharePlan: 'Share plan as HTML…',
  rosterFromCsv: 'Roster from CSV…',
} as const;

export const fileActionTexts = {
  exported: (plannerName: string) => `Exported "${plannerName}"`,
  exportFailed: 'Export failed',
  planExported: 'Plan exported',
  planExportedHint: 'Open it in any browser or attach it to an email.',
  planExportFailed: 'Plan export failed',
  openingPlanner: 'opening the new planner',
  imported: 'Planner imported',
  importedUnder: (name: string, takenName: string) =>
    `Named "${name}": a planner named "${takenName}" already exists.`,
  importFailed: 'Import failed',
  importing: 'Importing planner file',
  importStep: (n: number, steps: number, text: string) => `Step ${n} of ${steps}: ${text}`,
  reading: (fileName: string) => `reading ${fileName}`,
  checking: (fileName: string) => `checking ${fileName}`,
  storing: (size: Readonly<Record<'members' | 'periods' | 'allocations', number>>) =>
    `storing ${plural(size.members, 'member')}, ${plural(size.periods, 'period')} and ` +
    `${plural(size.allocations, 'allocation')}`,
} as const;

export const rosterDialogTexts = {
  title: 'Import Roster from CSV',
  description:
    'Bring your team in from a spreadsheet. Missing departments and teams are created ' +
    'automatically; members that already exist are skipped.',
  chooseFile: 'Choose CSV File',
  expectedColumns:
    'Expected columns: Name and Team (required), plus optional Role, Department, and FTE. A ' +
    'header row is required.',
  notMapped: '— Not mapped —',
  preview: 'Preview',
  name: 'Name',
  team: 'Team',
  department: 'Department',
  fte: 'FTE',
  more: (count: number) => `…and ${count} more`,
  cancel: 'Cancel',
  unreadable: 'Could not read CSV file',
  tooShort: 'CSV must have a header row and at least one data row',
  importFailed: 'Roster import failed',
} as const;

/** "12 data rows", counting invalid rows too. */
export function dataRowCount(count: number): string {
  return plural(count, 'data row');
}

export function rosterImportButtonLabel(validRows: number, busy: boolean): string {
  return busy ? 'Importing…' : `Import ${plural(validRows, 'Member')}`;
}

/** "2 rows will be skipped: line 3 (missing team), line 5 (invalid FTE "x")", the first 3 named. */
export function skippedRowsLine(skipped: readonly { line: number; reason: string }[]): string {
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

/** What the roster file and its rows are checked for, in the user's words. */
export const rosterCheckTexts = {
  fieldLabels: {
    name: 'Name',
    team: 'Team',
    role: 'Role',
    department: 'Department',
    fte: 'FTE',
  },
  notUtf8:
    'The file\'s text is not UTF-8, so some letters cannot be read. Save it from your spreadsheet as "CSV UTF-8" and choose it again.',
  semicolons:
    'The rows look separated by semicolons, not commas. Save the file as comma-separated CSV and choose it again.',
  notMapped: (missing: readonly string[]) =>
    missing.length === 1
      ? `No column is mapped to ${missing[0]}: choose the column that holds it above.`
      : `No column is mapped to ${missing.join(' and ')}: choose the columns that hold them above.`,
  missingName: 'missing name',
  missingTeam: 'missing team',
  invalidFte: (text: string) => `invalid FTE "${text}"`,
} as const;

/** The success toast of a roster import: its title and, when rows were skipped, its description. */
export function rosterImportToast(
  counts: Readonly<Record<'imported' | 'duplicates' | 'newTeams' | 'newDepartments', number>>,
  invalidRows: number,
): { title: string; description?: string } {
  const parts = [`Imported ${plural(counts.imported, 'member')}`];
  if (counts.newTeams > 0) parts.push(`${plural(counts.newTeams, 'new team')}`);
  if (counts.newDepartments > 0) parts.push(`${plural(counts.newDepartments, 'new department')}`);
  const title = parts.join(', ');
  if (counts.duplicates + invalidRows === 0) return { title };
  return {
    title,
    description: `${plural(counts.duplicates, 'duplicate')} and ${plural(invalidRows, 'invalid row')} skipped`,
  };
}
