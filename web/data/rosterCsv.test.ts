import { describe, expect, it } from 'vitest';
import {
  emptyColumnMap,
  guessRosterColumns,
  parseCsv,
  parseRosterFte,
  rosterFileProblem,
  rosterMappingProblem,
  validateRosterRows,
  type RosterColumnMap,
} from './rosterCsv';
import {
  columnLabel,
  dataRowCount,
  rosterImportButtonLabel,
  skippedRowsLine,
} from '../texts/files';

describe('parseCsv', () => {
  it.each([
    [
      'plain rows',
      'Name,Team\nAda,Core',
      [
        ['Name', 'Team'],
        ['Ada', 'Core'],
      ],
    ],
    [
      'BOM and CRLF',
      '\uFEFFName,Team\r\nAda,Core\r\n',
      [
        ['Name', 'Team'],
        ['Ada', 'Core'],
      ],
    ],
    [
      'a lone CR ends a row',
      'a,b\rc,d',
      [
        ['a', 'b'],
        ['c', 'd'],
      ],
    ],
    ['a trailing line break adds no row', 'a\nb\n', [['a'], ['b']]],
    ['blank and whitespace rows are dropped', 'a\n\n , \nb', [['a'], ['b']]],
    [
      'quotes hold a comma, a line break and a doubled quote',
      'Name,Note\n"Lovelace, Ada","line one\nsaid ""hi"""\nBo,x',
      [
        ['Name', 'Note'],
        ['Lovelace, Ada', 'line one\nsaid "hi"'],
        ['Bo', 'x'],
      ],
    ],
    ['a quote may start mid-field', 'ab"c,d"e,f', [['abc,de', 'f']]],
    ['an unclosed quote runs to the end', 'a,"b\nc', [['a', 'b\nc']]],
    ['fields are not trimmed and rows may differ', ' a ,b\nc', [[' a ', 'b'], ['c']]],
    [
      'an empty last field is kept',
      'a,\nb,""',
      [
        ['a', ''],
        ['b', ''],
      ],
    ],
    ['only a BOM', '\uFEFF', []],
  ])('%s', (_name, text, rows) => {
    expect(parseCsv(text)).toEqual(rows);
  });

  it('keeps a BOM that is not at the start', () => {
    expect(parseCsv('a\n\uFEFFb')).toEqual([['a'], ['\uFEFFb']]);
  });
});

describe('guessRosterColumns', () => {
  const map = (partial: Partial<RosterColumnMap>) => ({ ...emptyColumnMap(), ...partial });
  it.each([
    [
      ['Name', 'Team', 'Role', 'Department', 'FTE'],
      map({ name: 0, team: 1, role: 2, department: 3, fte: 4 }),
    ],
    [['Full Name', 'Squad', 'Dept', 'Capacity'], map({ name: 0, team: 1, department: 2, fte: 3 })],
    [
      ['  EMPLOYEE ', 'Job Title', 'Group', 'Area', 'Hours'],
      map({ name: 0, role: 1, team: 2, department: 3, fte: 4 }),
    ],
    // Containment only: the Team Name column left of Name takes the name field.
    [['Team Name', 'Name'], map({ name: 0, team: null })],
    [['Name', 'Email'], map({ name: 0 })],
    [['Person', 'Team', 'Team'], map({ name: 0, team: 1 })],
  ])('%j', (header, expected) => {
    expect(guessRosterColumns(header)).toEqual(expected);
  });
});

describe('parseRosterFte', () => {
  it.each([
    ['', 1],
    ['0.5', 0.5],
    ['80', 0.8],
    ['80%', 0.8],
    [' 80 % ', 0.8],
    ['250', 2],
    ['2', 2],
    // above 2 but below 10: no plausible percentage (a slip of "0.25" or "25")
    ['2.5', null],
    ['9.9', null],
    ['5%', null],
    ['10', 0.1],
    ['1%', 1],
    ['0', 0],
    ['.5', 0.5],
    ['-1', null],
    ['1,5', null],
    ['abc', null],
    ['%', null],
    ['0x10', null],
    ['Infinity', null],
    ['1e3', null],
  ])('%j gives %j', (text, fte) => {
    expect(parseRosterFte(text)).toBe(fte);
  });
});

describe('validateRosterRows', () => {
  it('numbers lines by rows, names reasons and fills defaults', () => {
    const rows = [
      ['Ada', 'Core', 'Lead', '', '80%'],
      ['', 'Core', '', '', ''],
      ['Bo', ' ', '', '', ''],
      ['Cy', 'Web', '', 'Sales', 'x1'],
      ['  Di ', ' Web ', ' Dev ', ' Sales ', ' 0.5 '],
      ['Ed'], // short row: team cell missing
    ];
    const map = { name: 0, team: 1, role: 2, department: 3, fte: 4 };
    expect(validateRosterRows(rows, map)).toEqual({
      valid: [
        { name: 'Ada', role: 'Lead', team: 'Core', department: 'Imported', fte: 0.8 },
        { name: 'Di', role: 'Dev', team: 'Web', department: 'Sales', fte: 0.5 },
      ],
      skipped: [
        { line: 3, reason: 'missing name' },
        { line: 4, reason: 'missing team' },
        { line: 5, reason: 'invalid FTE "x1"' },
        { line: 7, reason: 'missing team' },
      ],
    });
  });

  it('treats unmapped fields as empty', () => {
    const result = validateRosterRows([['Ada', 'Core']], { ...emptyColumnMap(), name: 0 });
    expect(result.skipped).toEqual([{ line: 2, reason: 'missing team' }]);
  });
});

describe('what is wrong with a roster file', () => {
  const notUtf8 =
    'The file\'s text is not UTF-8, so some letters cannot be read. Save it from your spreadsheet as "CSV UTF-8" and choose it again.';
  const semicolons =
    'The rows look separated by semicolons, not commas. Save the file as comma-separated CSV and choose it again.';
  it.each([
    ['Name,Team\nJosé,Core\n', null],
    ['Name,Team\nJos\uFFFD,Core\n', notUtf8],
    ['Name;Team;FTE\nAda;Core;1\n', semicolons],
    ['"Name;Team",Role\nAda,Lead\n', null], // a semicolon inside one of several fields
    ['Name\nAda\n', null],
  ])('%j', (text, problem) => {
    expect(rosterFileProblem(text, parseCsv(text))).toBe(problem);
  });

  it.each([
    [{ ...emptyColumnMap(), name: 0, team: 1 }, null],
    [
      { ...emptyColumnMap(), name: 0 },
      'No column is mapped to Team: choose the column that holds it above.',
    ],
    [
      emptyColumnMap(),
      'No column is mapped to Name and Team: choose the columns that hold them above.',
    ],
  ])('mapping %j', (map, problem) => {
    expect(rosterMappingProblem(map)).toBe(problem);
  });
});

describe('roster dialog texts', () => {
  it.each([
    [dataRowCount(1), '1 data row'],
    [dataRowCount(0), '0 data rows'],
    [dataRowCount(12), '12 data rows'],
    [rosterImportButtonLabel(1, false), 'Import 1 Member'],
    [rosterImportButtonLabel(3, false), 'Import 3 Members'],
    [rosterImportButtonLabel(3, true), 'Importing…'],
    [columnLabel('Team', 1), 'Team'],
    [columnLabel('', 2), 'Column 3'],
    [
      skippedRowsLine([{ line: 3, reason: 'missing name' }]),
      '1 row will be skipped: line 3 (missing name)',
    ],
    [
      skippedRowsLine([2, 3, 4, 5].map((line) => ({ line, reason: 'missing team' }))),
      '4 rows will be skipped: line 2 (missing team), line 3 (missing team), line 4 (missing team)…',
    ],
  ])('%j', (actual, expected) => {
    expect(actual).toBe(expected);
  });
});
