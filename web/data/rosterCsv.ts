// Reading a roster spreadsheet saved as CSV: the parser, the guess of which
// column feeds which member field, and the check of every data row.
import { rosterCheckTexts as texts } from '../texts/files';

export type RosterField = 'name' | 'role' | 'team' | 'department' | 'fte';

export interface RosterFieldInfo {
  key: RosterField;
  label: string;
  required: boolean;
}

/** The fields in the order the import dialog shows them. */
export const rosterFields: readonly RosterFieldInfo[] = [
  { key: 'name', label: texts.fieldLabels.name, required: true },
  { key: 'team', label: texts.fieldLabels.team, required: true },
  { key: 'role', label: texts.fieldLabels.role, required: false },
  { key: 'department', label: texts.fieldLabels.department, required: false },
  { key: 'fte', label: texts.fieldLabels.fte, required: false },
];

/** Header texts that name each field, in the order they are tried. */
export const rosterHeaderAliases: Readonly<Record<RosterField, readonly string[]>> = {
  name: ['name', 'member', 'person', 'full name', 'employee'],
  team: ['team', 'squad', 'group'],
  role: ['role', 'title', 'job', 'position'],
  department: ['department', 'dept', 'division', 'area'],
  fte: ['fte', 'capacity', 'allocation', 'hours'],
};

/** Fields are guessed in this order, each taking a column no earlier field took. */
const guessOrder: readonly RosterField[] = ['name', 'role', 'team', 'department', 'fte'];

/** For each field, the index of the column that feeds it, or null. */
export type RosterColumnMap = Record<RosterField, number | null>;

export interface RosterRow {
  name: string;
  role: string;
  team: string;
  department: string;
  fte: number;
}

export interface SkippedRosterRow {
  /** Position counting the header row as line 1 and blank rows not at all. */
  line: number;
  reason: string;
}

export const DEFAULT_ROSTER_DEPARTMENT = 'Imported';

export function emptyColumnMap(): RosterColumnMap {
  return { name: null, role: null, team: null, department: null, fte: null };
}

const BYTE_ORDER_MARK = '\uFEFF';

/**
 * Splits CSV text into rows of fields. Quotes may start anywhere in a field,
 * a doubled quote inside them is one quote, and commas and line breaks inside
 * them belong to the field; an unclosed quote runs to the end. Rows whose
 * fields are all blank are dropped; fields are not trimmed.
 */
export function parseCsv(text: string): string[][] {
  const source = text.startsWith(BYTE_ORDER_MARK) ? text.slice(1) : text;
  const rows: string[][] = [];
  let row: string[] = [];
  let field = '';
  let quoted = false;
  const endRow = () => {
    row.push(field);
    rows.push(row);
    row = [];
    field = '';
  };
  const length = source.length;
  for (let i = 0; i < length; i++) {
    const c = source[i];
    if (quoted) {
      if (c === '"') {
        if (source[i + 1] === '"') {
          field += '"';
          i++;
        } else {
          quoted = false;
        }
      } else {
        field += c;
      }
    } else if (c === '"') {
      quoted = true;
    } else if (c === ',') {
      row.push(field);
      field = '';
    } else if (c === '\n') {
      endRow();
    } else if (c === '\r') {
      if (source[i + 1] === '\n') i++;
      endRow();
    } else {
      field += c;
    }
  }
  if (field !== '' || row.length > 0) endRow();
  return rows.filter((r) => r.some((f) => f.trim() !== ''));
}

/** Maps each field to the first free column, from the left, whose header contains one of its aliases. */
export function guessRosterColumns(header: readonly string[]): RosterColumnMap {
  const map = emptyColumnMap();
  const texts = header.map((h) => h.trim().toLowerCase());
  const taken = new Set<number>();
  for (const field of guessOrder) {
    for (const alias of rosterHeaderAliases[field]) {
      const index = texts.findIndex((t, i) => !taken.has(i) && t.includes(alias));
      if (index >= 0) {
        map[field] = index;
        taken.add(index);
        break;
      }
    }
  }
  return map;
}

const DECIMAL = /^[+-]?(\d+(\.\d*)?|\.\d+)$/;

/** Below this a number above 2 is no plausible percentage: "2.5" is a slip, not 0.025 FTE. */
const LEAST_PERCENTAGE = 10;

/**
 * The FTE of a cell: 1 when empty; a number from 0 to 2 as it stands; a number
 * from 10 up as a percentage (at most 2). Null when the text is no number, is
 * negative, or lies between 2 and 10.
 */
export function parseRosterFte(value: string): number | null {
  if (value === '') return 1;
  const text = value.replace('%', '').trim();
  if (!DECIMAL.test(text)) return null;
  const number = Number(text);
  if (!Number.isFinite(number) || number < 0) return null;
  if (number <= 2) return number;
  return number < LEAST_PERCENTAGE ? null : Math.min(number / 100, 2);
}

/** The mark a text decoded as UTF-8 carries where its bytes were not UTF-8. */
const REPLACEMENT_CHARACTER = '\uFFFD';

/**
 * What is wrong with a roster file as a whole, or null when its rows can be
 * read: text that is not UTF-8 (the names would be stored with replacement
 * marks), or rows separated by semicolons rather than commas.
 */
export function rosterFileProblem(
  text: string,
  rows: readonly (readonly string[])[],
): string | null {
  if (text.includes(REPLACEMENT_CHARACTER)) {
    return texts.notUtf8;
  }
  const header = rows[0];
  if (header?.length === 1 && header[0].split(';').length > 1) {
    return texts.semicolons;
  }
  return null;
}

/** Why nothing can be imported with this mapping, or null when Name and Team are mapped. */
export function rosterMappingProblem(map: RosterColumnMap): string | null {
  const missing = rosterFields.filter((f) => f.required && map[f.key] === null).map((f) => f.label);
  if (missing.length === 0) return null;
  return texts.notMapped(missing);
}

export interface RosterValidation {
  valid: RosterRow[];
  skipped: SkippedRosterRow[];
}

/** Splits the data rows into members to import and rows to skip, with their reasons. */
export function validateRosterRows(
  rows: readonly (readonly string[])[],
  map: RosterColumnMap,
): RosterValidation {
  const valid: RosterRow[] = [];
  const skipped: SkippedRosterRow[] = [];
  for (const [index, row] of rows.entries()) {
    const line = index + 2;
    const value = (field: RosterField) => {
      const column = map[field];
      return column === null ? '' : (row[column] ?? '').trim();
    };
    const name = value('name');
    const team = value('team');
    const fteText = value('fte');
    const fte = parseRosterFte(fteText);
    if (name === '') skipped.push({ line, reason: texts.missingName });
    else if (team === '') skipped.push({ line, reason: texts.missingTeam });
    else if (fte === null) skipped.push({ line, reason: texts.invalidFte(fteText) });
    else {
      const department = value('department') || DEFAULT_ROSTER_DEPARTMENT;
      valid.push({ name, role: value('role'), team, department, fte });
    }
  }
  return { valid, skipped };
}
