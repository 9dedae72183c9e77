import { describe, expect, it } from 'vitest';
import { projectAllocationKey } from '../model/keys';
import type { PeriodTotalRow } from '../rules/capacity';
import {
  computeDashboard,
  distinctKeys,
  formatSignedOneDecimal,
  heatmapHeight,
  teamSeriesLabels,
  type DashboardInput,
} from './dashboardFigures';
import type { TeamUtilizationRow } from '../data/dashboardTotals';
import { formatOneDecimal } from '../rules/capacity';
import {
  category,
  department,
  matrixRow,
  member,
  period,
  project,
  skill,
  skillCategory,
  team,
} from '../test-support/records';

// Web/Platform (A, B; 1.0 FTE each) and Mobile/Platform (C, 0.5 FTE), Mobile/Apps (nobody).
const a = member('A', { id: 1 });
const b = member('B', { id: 2 });
const c = member('C', { id: 3, fte: 0.5 });
const webPlatform = team('Platform', [a, b], { id: 10 });
const mobilePlatform = team('Platform', [c], { id: 11 });
const apps = team('Apps', [], { id: 12 });
const departments = [
  department('Web', [webPlatform]),
  department('Mobile', [mobilePlatform, apps]),
];
const periods = [
  period(100, 'Sprint 1', '2026-01-05', '2026-01-18'),
  period(101, 'Sprint 2', '2026-01-19', '2026-02-01'),
  period(102, 'Sprint 3', '2026-02-02', '2026-02-15'),
];
const categories = [
  category(1, 'BAU', 'overhead', '#6366f1'),
  category(2, 'Project Work', 'delivery', '#06b6d4'),
  category(3, 'Leave', 'absence', '#f59e0b'),
  category(4, 'Odd', 'something else', '#64748b'),
];

function total(periodId: number, categoryName: string, fte: number): PeriodTotalRow {
  return {
    period_id: periodId,
    period_name: '',
    category_name: categoryName,
    category_color: '',
    total_fte: fte,
  };
}

function utilization(
  t: { id: number; name: string },
  departmentName: string,
  periodId: number,
  avg: number,
): TeamUtilizationRow {
  return {
    team_id: t.id,
    team_name: t.name,
    department_name: departmentName,
    period_id: periodId,
    period_name: '',
    avg_utilization: avg,
  };
}

function input(overrides: Partial<DashboardInput> = {}): DashboardInput {
  return {
    departments,
    periods,
    categories,
    skills: [],
    skillCategories: [],
    projects: [],
    projectAllocations: new Map(),
    totals: {
      periodTotals: [
        // Sprint 1: 2.0 of 2.5 FTE used
        total(100, 'BAU', 1),
        total(100, 'Project Work', 0.5),
        total(100, 'Leave', 0.25),
        total(100, 'Odd', 0.25),
        // Sprint 2: nothing; Sprint 3: 3.0 FTE under a name no category bears
        total(102, 'Retired category', 3),
      ],
      teamUtilization: [],
    },
    matrix: [],
    today: '2026-01-20',
    ...overrides,
  };
}

describe('summary cards', () => {
  it('counts members, FTE, departments and periods', () => {
    expect(computeDashboard(input()).cards.slice(0, 4)).toEqual([
      { label: 'Total Members', value: '3', highlight: false },
      { label: 'Total FTE', value: '2.5', highlight: false },
      { label: 'Departments', value: '2', highlight: false },
      { label: 'Periods', value: '3', highlight: false },
    ]);
  });

  it.each([
    ['within Sprint 1', '2026-01-10', 'Free FTE · Sprint 1', '0.5', true],
    ['within Sprint 2, without allocations', '2026-01-20', 'Free FTE · Sprint 2', '2.5', true],
    ['within over-committed Sprint 3', '2026-02-02', 'Free FTE · Sprint 3', '0.0', false],
    ['before every period', '2025-12-01', 'Free FTE · Sprint 1', '0.5', true],
    ['after every period', '2027-01-01', 'Free FTE · Sprint 3', '0.0', false],
  ])('free FTE of the current period, today %s', (_case, today, label, value, highlight) => {
    expect(computeDashboard(input({ today })).cards[4]).toEqual({ label, value, highlight });
  });

  it('has no free FTE card without periods, and zeros without members', () => {
    const view = computeDashboard(input({ periods: [], departments: [department('Empty', [])] }));
    expect(view.cards.map((card) => card.value)).toEqual(['0', '0.0', '1', '0']);
  });
});

describe('effective capacity and allocation breakdown', () => {
  it('stacks delivery, overhead, absence, free and over-committed per period', () => {
    const chart = computeDashboard(input()).effectiveCapacity;
    expect(chart?.capacity).toBe(2.5);
    expect(chart?.series.map((s) => [s.key, s.color])).toEqual([
      ['Delivery', '#06b6d4'],
      ['Overhead', '#94a3b8'],
      ['Absence', '#f59e0b'],
      ['Free', '#10b981'],
      ['Over-committed', '#ef4444'],
    ]);
    expect(chart?.rows).toEqual([
      // an unknown kind counts as delivery: 0.5 + 0.25
      {
        period: 'Sprint 1',
        Delivery: 0.8,
        Overhead: 1,
        Absence: 0.3,
        Free: 0.5,
        'Over-committed': 0,
      },
      // a period without allocations is all free, up to the capacity line
      {
        period: 'Sprint 2',
        Delivery: 0,
        Overhead: 0,
        Absence: 0,
        Free: 2.5,
        'Over-committed': 0,
      },
      // a name no category bears counts as delivery
      {
        period: 'Sprint 3',
        Delivery: 3,
        Overhead: 0,
        Absence: 0,
        Free: 0,
        'Over-committed': 0.5,
      },
    ]);
  });

  it('stacks the over-committed part on top of the used FTE (10 FTE, 12 used: bar ends at 14)', () => {
    const ten = department('Big', [
      team(
        'Ten',
        Array.from({ length: 10 }, (_, i) => member(`M${i}`)),
      ),
    ]);
    const chart = computeDashboard(
      input({
        departments: [ten],
        periods: [periods[0]],
        totals: {
          periodTotals: [
            total(100, 'Project Work', 8),
            total(100, 'BAU', 3),
            total(100, 'Leave', 1),
          ],
          teamUtilization: [],
        },
      }),
    ).effectiveCapacity;
    const [row] = chart?.rows ?? [];
    expect(row).toMatchObject({
      Delivery: 8,
      Overhead: 3,
      Absence: 1,
      Free: 0,
      'Over-committed': 2,
    });
    const top = ['Delivery', 'Overhead', 'Absence', 'Free', 'Over-committed'].reduce(
      (sum, key) => sum + Number(row[key]),
      0,
    );
    expect(top).toBe(14);
  });

  it('breaks each period down by category in store order, 0 where a category has no row', () => {
    const chart = computeDashboard(input()).allocationBreakdown;
    expect(chart?.series).toEqual([
      { key: 'BAU', color: '#6366f1' },
      { key: 'Project Work', color: '#06b6d4' },
      { key: 'Leave', color: '#f59e0b' },
      { key: 'Odd', color: '#64748b' },
    ]);
    expect(chart?.rows).toEqual([
      { period: 'Sprint 1', BAU: 1, 'Project Work': 0.5, Leave: 0.3, Odd: 0.3 },
      { period: 'Sprint 2', BAU: 0, 'Project Work': 0, Leave: 0, Odd: 0 },
      { period: 'Sprint 3', BAU: 0, 'Project Work': 0, Leave: 0, Odd: 0 },
    ]);
  });

  it('keeps equal names apart as chart keys', () => {
    const view = computeDashboard(
      input({
        periods: [periods[0], { ...periods[1], name: 'Sprint 1' }],
        categories: [category(1, 'period'), category(2, 'BAU')],
        totals: { periodTotals: [total(100, 'period', 1)], teamUtilization: [] },
      }),
    );
    expect(view.allocationBreakdown?.rows).toEqual([
      { period: 'Sprint 1', 'period (2)': 1, BAU: 0 },
      { period: 'Sprint 1 (2)', 'period (2)': 0, BAU: 0 },
    ]);
  });

  it('shows neither chart before totals arrive, and no capacity chart without periods', () => {
    const none = computeDashboard(input({ totals: { periodTotals: [], teamUtilization: [] } }));
    expect([none.effectiveCapacity, none.allocationBreakdown, none.empty]).toEqual([
      null,
      null,
      true,
    ]);
    const noPeriods = computeDashboard(input({ periods: [] }));
    expect(noPeriods.effectiveCapacity).toBeNull();
    expect(noPeriods.allocationBreakdown?.rows).toEqual([]);
  });
});

describe('project allocation', () => {
  const alpha = project(20, 'Alpha', 2);
  const beta = project(21, 'Beta', 2);
  const gamma = project(22, 'Gamma', 1);
  const open = project(23, 'Open');
  const current = 101;
  const projectAllocations = new Map([
    // Alpha: 1.0 + 0.5 = 1.5 FTE now
    [projectAllocationKey(a.id, current, alpha.id), 100],
    [projectAllocationKey(c.id, current, alpha.id), 100],
    // Beta: 2.5 FTE now
    [projectAllocationKey(a.id, current, beta.id), 100],
    [projectAllocationKey(b.id, current, beta.id), 100],
    [projectAllocationKey(c.id, current, beta.id), 100],
    // Gamma: exactly its target
    [projectAllocationKey(b.id, current, gamma.id), 100],
    // Open, earlier: 1.0 × 50 % + 0.5 × 50 % = 0.75, shown 0.8
    [projectAllocationKey(a.id, 100, open.id), 50],
    [projectAllocationKey(c.id, 100, open.id), 50],
  ]);
  const view = computeDashboard(
    input({ projects: [alpha, beta, gamma, open], projectAllocations }),
  );

  it('stacks each project’s FTE per period in project order and colour', () => {
    expect(view.projectAllocation?.rows).toEqual([
      { period: 'Sprint 1', Alpha: 0, Beta: 0, Gamma: 0, Open: 0.8 },
      { period: 'Sprint 2', Alpha: 1.5, Beta: 2.5, Gamma: 1, Open: 0 },
      { period: 'Sprint 3', Alpha: 0, Beta: 0, Gamma: 0, Open: 0 },
    ]);
    expect(view.projectAllocation?.series.map((s) => s.color)).toEqual([
      '#3b82f6',
      '#3b82f6',
      '#3b82f6',
      '#3b82f6',
    ]);
  });

  it('lists the targeted projects against the current period', () => {
    const targets = view.projectAllocation?.targets;
    expect(targets?.periodName).toBe('Sprint 2');
    expect(
      targets?.items.map(({ project: p, actual, delta }) => [
        p.name,
        actual,
        formatSignedOneDecimal(delta),
      ]),
    ).toEqual([
      ['Alpha', 1.5, '-0.5'],
      ['Beta', 2.5, '+0.5'],
      ['Gamma', 1, '0.0'],
    ]);
  });

  it('has no section without project allocations, targets or not', () => {
    expect(
      computeDashboard(input({ projects: [alpha, beta], projectAllocations: new Map() }))
        .projectAllocation,
    ).toBeNull();
  });

  it('has no targets list when no project has a target', () => {
    const untargeted = computeDashboard(input({ projects: [open], projectAllocations }));
    expect(untargeted.projectAllocation?.targets).toBeNull();
  });
});

describe('team labels and utilisation', () => {
  it.each([
    [
      'two teams of one name are told apart by department',
      [
        utilization(mobilePlatform, 'Mobile', 100, 0),
        utilization(webPlatform, 'Web', 100, 0),
        utilization({ id: 30, name: 'Data' }, 'Web', 100, 0),
      ],
      ['Platform (Mobile)', 'Platform (Web)', 'Data'],
    ],
    [
      'a team met again later is listed once',
      [
        utilization(webPlatform, 'Web', 100, 0),
        utilization({ id: 30, name: 'Data' }, 'Web', 100, 0),
        utilization(webPlatform, 'Web', 101, 0),
      ],
      ['Platform', 'Data'],
    ],
  ])('%s', (_case, rows, labels) => {
    expect(teamSeriesLabels(rows).map((entry) => entry.label)).toEqual(labels);
  });

  it('draws no line while there are no periods to draw it over', () => {
    const view = computeDashboard(
      input({
        periods: [],
        totals: { periodTotals: [], teamUtilization: [utilization(webPlatform, 'Web', 100, 80)] },
      }),
    );
    expect(view.teamUtilization).toBeNull();
  });

  it('draws one line per team over every period, rounded half up, 0 without a row', () => {
    const view = computeDashboard(
      input({
        totals: {
          periodTotals: [],
          teamUtilization: [
            utilization(mobilePlatform, 'Mobile', 100, 62.5),
            utilization(mobilePlatform, 'Mobile', 101, 0),
            utilization(webPlatform, 'Web', 100, 80.4),
            utilization(webPlatform, 'Web', 101, 100),
            utilization(webPlatform, 'Web', 102, 0.5),
          ],
        },
      }),
    );
    expect(view.teamUtilization).toEqual([
      {
        id: 'Platform (Mobile)',
        data: [
          { x: 'Sprint 1', y: 63 },
          { x: 'Sprint 2', y: 0 },
          { x: 'Sprint 3', y: 0 },
        ],
      },
      {
        id: 'Platform (Web)',
        data: [
          { x: 'Sprint 1', y: 80 },
          { x: 'Sprint 2', y: 100 },
          { x: 'Sprint 3', y: 1 },
        ],
      },
    ]);
  });
});

describe('skills coverage and heat map', () => {
  const members = [1, 2, 3, 4].map((n) => member(`Core ${n}`, { id: 40 + n }));
  const core = team('Core', members, { id: 50 });
  const tree = [department('Eng', [core])];
  const excel = skill(1, 'Excel', 'Misc');
  const git = skill(2, 'Git', '');
  const go = skill(3, 'Go', 'Backend');
  const java = skill(4, 'Java', 'Backend');
  const rust = skill(5, 'Rust', 'Backend');
  const react = skill(6, 'React', 'Frontend');
  const skills = [excel, git, go, java, rust, react];
  const skillCategories = [
    skillCategory(1, 'General', 999),
    skillCategory(2, 'Backend', 5),
    skillCategory(3, 'Frontend', 1000),
  ];
  const [m1, m2, m3, m4] = members;
  const ghost = { id: 60, name: 'Ghost' }; // in the matrix but no longer in the tree
  const matrix = [
    // six of twelve Backend slots
    matrixRow(core, 'Eng', m1, go, 3),
    matrixRow(core, 'Eng', m2, go, 4),
    matrixRow(core, 'Eng', m1, java, 2),
    matrixRow(core, 'Eng', m3, java, 2),
    matrixRow(core, 'Eng', m4, java, 3),
    matrixRow(core, 'Eng', m1, rust, 5),
    // one of four General slots, through the empty category text
    matrixRow(core, 'Eng', m2, git, 4),
    matrixRow(ghost, 'Eng', { id: 99, name: 'Gone' }, go, 1),
  ];
  const view = computeDashboard(input({ departments: tree, skills, skillCategories, matrix }));

  it('orders category columns by skill category, 999 for a text without one, stably', () => {
    expect(view.skillsCoverage?.[0].data.map((cell) => cell.x)).toEqual([
      'Backend',
      'Misc',
      'General',
      'Frontend',
    ]);
  });

  it('fills each cell with the share of skill slots held, none without slots', () => {
    expect(view.skillsCoverage).toEqual([
      {
        id: 'Core',
        data: [
          { x: 'Backend', y: 50 },
          { x: 'Misc', y: 0 },
          { x: 'General', y: 25 },
          { x: 'Frontend', y: 0 },
        ],
      },
      {
        id: 'Ghost',
        data: [
          { x: 'Backend', y: null },
          { x: 'Misc', y: null },
          { x: 'General', y: null },
          { x: 'Frontend', y: null },
        ],
      },
    ]);
  });

  it('averages the proficiency of the members who hold each skill', () => {
    expect(view.skillsHeatmap?.[0]).toEqual({
      id: 'Core',
      data: [
        { x: 'Excel', y: null },
        { x: 'Git', y: 4 },
        { x: 'Go', y: 3.5 },
        { x: 'Java', y: 2.3 },
        { x: 'Rust', y: 5 },
        { x: 'React', y: null },
      ],
    });
  });

  it('hides coverage without skill categories and both without skills', () => {
    const noCategories = computeDashboard(
      input({ departments: tree, skills, skillCategories: [], matrix }),
    );
    expect(noCategories.skillsCoverage).toBeNull();
    expect(noCategories.skillsHeatmap).toHaveLength(2);
    const noSkills = computeDashboard(
      input({ departments: tree, skills: [], skillCategories, matrix }),
    );
    expect([noSkills.skillsCoverage, noSkills.skillsHeatmap]).toEqual([null, null]);
  });

  it('is not empty with skill assignments alone', () => {
    const view = computeDashboard(
      input({
        departments: tree,
        skills,
        skillCategories,
        matrix,
        totals: { periodTotals: [], teamUtilization: [] },
      }),
    );
    expect(view.empty).toBe(false);
  });
});

describe('formats and sizes', () => {
  it.each([
    [12, '12.0', '+12.0'],
    [0.25, '0.3', '+0.3'],
    [0.35, '0.4', '+0.4'],
    [-0.25, '-0.2', '-0.2'],
    [-0.04, '0.0', '0.0'],
    [0, '0.0', '0.0'],
  ])('%d prints %s and signed %s', (value, plain, signed) => {
    expect(formatOneDecimal(value)).toBe(plain);
    expect(formatSignedOneDecimal(value)).toBe(signed);
  });

  it.each([
    [0, 200],
    [2, 200],
    [3, 230],
    [10, 580],
  ])('a heat map of %d rows is %d px high', (rows, height) => {
    expect(heatmapHeight(rows)).toBe(height);
  });

  it('numbers repeated keys in order', () => {
    expect(distinctKeys(['A', 'B', 'A', 'A (2)', 'A'], ['period'])).toEqual([
      'A',
      'B',
      'A (2)',
      'A (2) (2)',
      'A (3)',
    ]);
  });
});
