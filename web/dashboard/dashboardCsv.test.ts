import { describe, expect, it } from 'vitest';
import { allocationKey, cellKey, projectAllocationKey } from '../model/keys';
import {
  buildDashboardCsv,
  csvField,
  dashboardDownloadName,
  type DashboardCsvInput,
} from './dashboardCsv';
import { category, department, member, period, project, team } from '../test-support/records';

describe('csvField', () => {
  it.each([
    ['plain', 'Alice', 'Alice'],
    ['empty', '', ''],
    ['ampersand and colon stay bare', 'Project: R&D', 'Project: R&D'],
    ['spaces stay bare', '  padded ', '  padded '],
    ['comma', 'Doe, Jane', '"Doe, Jane"'],
    ['double quotes doubled', 'say "hi"', '"say ""hi"""'],
    ['line feed kept inside', 'two\nlines', '"two\nlines"'],
    ['carriage return', 'a\rb', '"a\rb"'],
    ['a number', 62.5, '62.5'],
    ['a whole number', 100, '100'],
    ['a negative number stays a number', -5, '-5'],
    ['formula', '=SUM(A1:A9)', "'=SUM(A1:A9)"],
    ['plus', '+1 555', "'+1 555"],
    ['minus', '-ops', "'-ops"],
    ['at sign', '@team', "'@team"],
    ['leading tab', '\tx', "'\tx"],
    [
      'formula with a comma, quoted after the apostrophe',
      '=HYPERLINK("x","y")',
      '"\'=HYPERLINK(""x"",""y"")"',
    ],
    ['a formula sign later in the text stays', 'a=b', 'a=b'],
  ])('%s', (_case, value, expected) => {
    expect(csvField(value)).toBe(expected);
  });
});

function csvInput(overrides: Partial<DashboardCsvInput> = {}): DashboardCsvInput {
  const ann = member('Ann', { id: 1, role: 'Lead', fte: 1 });
  const bob = member('Bob', { id: 2, fte: 0.5 });
  const cy = member('Cy, Jr.', { id: 3, fte: 0 });
  // Tree order, not name order: the department "Zulu" comes first.
  const departments = [
    department('Zulu', [team('Platform', [ann, bob], { id: 10 })]),
    department('Alpha', [team('Support', [cy], { id: 11 })]),
  ];
  const periods = [
    period(100, 'Sprint 1', '2026-01-05', '2026-01-18'),
    period(101, 'Sprint 2', '2026-01-19', '2026-02-01'),
  ];
  const categories = [category(1, 'BAU'), category(2, 'R&D'), category(3, 'Leave, paid')];
  const projects = [project(20, 'Alpha'), project(21, 'Beta "B"')];
  const allocations = new Map([
    [allocationKey(1, 100, 1), 60],
    [allocationKey(1, 100, 2), 40],
    [allocationKey(1, 101, 1), 61],
    [allocationKey(1, 101, 2), 40],
    [allocationKey(2, 100, 1), 50],
    [allocationKey(2, 101, 1), 50.5],
    [allocationKey(3, 100, 2), 100],
    [allocationKey(3, 101, 1), 0.1],
    [allocationKey(3, 101, 2), 0.2],
  ]);
  const projectAllocations = new Map([[projectAllocationKey(1, 100, 20), 40]]);
  const notes = new Map([
    [cellKey(1, 100), 'Said "hi", left\nearly'],
    [cellKey(2, 101), 'cr\rhere'],
  ]);
  return {
    departments,
    periods,
    categories,
    projects,
    allocation: (m, p, c) => allocations.get(allocationKey(m, p, c)) ?? 0,
    projectAllocation: (m, p, pr) => projectAllocations.get(projectAllocationKey(m, p, pr)) ?? 0,
    note: (m, p) => notes.get(cellKey(m, p)) ?? '',
    ...overrides,
  };
}

const HEADER =
  'Member,Role,Team,FTE,Period,Period Start,Period End,BAU,R&D,"Leave, paid",' +
  'Project: Alpha,"Project: Beta ""B""",Total,Over-allocated,Note';

describe('buildDashboardCsv', () => {
  it('writes one line per member and period in tree order, with totals, flags and notes', () => {
    expect(buildDashboardCsv(csvInput())).toBe(
      [
        HEADER,
        // total exactly at capacity: no flag; a note with quote, comma and line break
        'Ann,Lead,Platform,1,Sprint 1,2026-01-05,2026-01-18,60,40,0,40,0,100,,"Said ""hi"", left\nearly"',
        'Ann,Lead,Platform,1,Sprint 2,2026-01-19,2026-02-01,61,40,0,0,0,101,YES,',
        // FTE 0.5: capacity 50
        'Bob,,Platform,0.5,Sprint 1,2026-01-05,2026-01-18,50,0,0,0,0,50,,',
        'Bob,,Platform,0.5,Sprint 2,2026-01-19,2026-02-01,50.5,0,0,0,0,50.5,YES,"cr\rhere"',
        // FTE 0 counts against 100; 0.1 + 0.2 is written 0.3
        '"Cy, Jr.",,Support,0,Sprint 1,2026-01-05,2026-01-18,0,100,0,0,0,100,,',
        '"Cy, Jr.",,Support,0,Sprint 2,2026-01-19,2026-02-01,0.1,0.2,0,0,0,0.3,,',
      ].join('\n'),
    );
  });

  it.each([
    ['no members', { departments: [department('Empty', [team('Nobody', [])])] }],
    ['no periods', { periods: [] }],
  ])('gives the header line alone, without a line end, for a planner with %s', (_case, change) => {
    expect(buildDashboardCsv(csvInput(change))).toBe(HEADER);
  });

  it('writes 0 in every column of a period without allocations', () => {
    const text = buildDashboardCsv(
      csvInput({ allocation: () => 0, projectAllocation: () => 0, note: () => '' }),
    );
    expect(text.split('\n')[1]).toBe(
      'Ann,Lead,Platform,1,Sprint 1,2026-01-05,2026-01-18,0,0,0,0,0,0,,',
    );
  });

  it('neutralises formula-like names in every text column, header included', () => {
    const sly = member('=1+1', { id: 1, role: '+Lead', fte: 1 });
    const text = buildDashboardCsv(
      csvInput({
        departments: [department('D', [team('-Ops', [sly], { id: 10 })])],
        periods: [period(100, '@Sprint', '2026-01-05', '2026-01-18')],
        categories: [category(1, '=BAU')],
        projects: [project(20, '=P')],
        allocation: () => 100,
        projectAllocation: () => 0,
        note: () => '=cmd|"/c calc"!A1',
      }),
    );
    expect(text.split('\n')).toEqual([
      "Member,Role,Team,FTE,Period,Period Start,Period End,'=BAU,Project: =P,Total,Over-allocated,Note",
      `'=1+1,'+Lead,'-Ops,1,'@Sprint,2026-01-05,2026-01-18,100,0,100,,"'=cmd|""/c calc""!A1"`,
    ]);
  });

  it('leaves no room for a byte-order mark or CRLF', () => {
    const text = buildDashboardCsv(csvInput());
    expect(text.charCodeAt(0)).not.toBe(0xfeff);
    expect(text.endsWith('\n')).toBe(false);
    // the only CR is the one inside the quoted note
    expect(text.match(/\r/g)).toHaveLength(1);
  });
});

describe('dashboardDownloadName', () => {
  it.each([
    ['Q3', 'csv', 'capacity-plan-Q3.csv'],
    ['Q3', 'pdf', 'capacity-plan-Q3.pdf'],
    ['Team A / 2026', 'csv', 'capacity-plan-Team A / 2026.csv'],
  ] as const)('%s as %s', (name, extension, expected) => {
    expect(dashboardDownloadName(name, extension)).toBe(expected);
  });
});
