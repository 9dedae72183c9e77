import { describe, expect, it } from 'vitest';
import {
  computeEffectiveCapacity,
  loadLevel,
  memberCapacityPercent,
  projectFteInPeriod,
  roundTo1,
  teamAverageLoad,
  type PeriodTotalRow,
} from './capacity';

describe('memberCapacityPercent', () => {
  it.each([
    [1, 100],
    [0.5, 50],
    [0.75, 75],
    [1.15, 115],
    [0.005, 1],
    [0.004, 100],
    [0, 100],
    [2, 200],
    [null, 100],
    [undefined, 100],
    // halves of the decimal as written, whose binary products fall just below the half
    [0.575, 58],
    [0.145, 15],
    [1.005, 101],
    [1.255, 126],
    [57.5 / 100, 58],
    [1e-7, 100],
  ])('FTE %s gives %i', (fte, capacity) => {
    expect(memberCapacityPercent(fte)).toBe(capacity);
  });

  it('rounds every FTE from 0.000 to 2.000 in steps of 0.001 as its decimal, halves up', () => {
    const wrong: string[] = [];
    for (let thousandths = 1; thousandths <= 2000; thousandths++) {
      const written = Number((thousandths / 1000).toFixed(3));
      const expected = Math.floor((thousandths + 5) / 10) || 100;
      if (memberCapacityPercent(written) !== expected) wrong.push(`${written}`);
    }
    expect(wrong).toEqual([]);
  });
});

describe('loadLevel', () => {
  it.each([
    [0, 100, 'empty'],
    [1, 100, 'ok'],
    [80, 100, 'ok'],
    [80.5, 100, 'warn'],
    [81, 100, 'warn'],
    [100, 100, 'warn'],
    [101, 100, 'over'],
    [40, 50, 'ok'],
    [41, 50, 'warn'],
    [50, 50, 'warn'],
    [51, 50, 'over'],
    [60, 75, 'ok'],
    [61, 75, 'warn'],
    [75, 75, 'warn'],
    [76, 75, 'over'],
    [92, 115, 'ok'],
    [93, 115, 'warn'],
  ])('total %d against capacity %i is %s', (total, capacity, level) => {
    expect(loadLevel(total, capacity)).toBe(level);
  });
});

describe('roundTo1', () => {
  it.each([
    [0.25, 0.3],
    [-0.25, -0.2],
    [0.75, 0.8],
    [0.04, 0],
    [4.26, 4.3],
    [3, 3],
  ])('%d rounds to %d', (value, rounded) => {
    expect(roundTo1(value)).toBe(rounded);
  });
});

describe('teamAverageLoad', () => {
  const totals: Record<string, number> = { '1-9': 100, '2-9': 50, '3-9': 40 };
  const total = (memberId: number, periodId: number) => totals[`${memberId}-${periodId}`] ?? 0;

  it.each([
    [
      'weights each total by FTE',
      [
        { id: 1, fte: 1 },
        { id: 2, fte: 0.5 },
      ],
      250 / 3,
    ],
    [
      'counts members without allocations as 0',
      [
        { id: 1, fte: 1 },
        { id: 4, fte: 1 },
      ],
      50,
    ],
    [
      'is 0 when every FTE is 0',
      [
        { id: 1, fte: 0 },
        { id: 2, fte: 0 },
      ],
      0,
    ],
    ['is 0 for a team without members', [], 0],
    [
      'can lie between 0 and 1',
      [
        { id: 3, fte: 0.01 },
        { id: 4, fte: 0.99 },
      ],
      0.4,
    ],
  ])('%s', (_, members, expected) => {
    expect(teamAverageLoad(members, 9, total)).toBeCloseTo(expected, 10);
  });
});

describe('projectFteInPeriod', () => {
  const members = [
    { id: 1, fte: 1 },
    { id: 2, fte: 0.5 },
    { id: 3, fte: 1 },
  ];
  const allocations = new Map([
    ['1-9-5', 50],
    ['2-9-5', 50],
    ['3-8-5', 100],
    ['3-9-15', 100],
  ]);

  it('sums percentage / 100 × FTE over the members and rounds to one decimal', () => {
    // 0.5 + 0.25 = 0.75, rounded up to 0.8; other periods and project 15 do not count.
    expect(projectFteInPeriod(5, 9, members, allocations)).toBe(0.8);
  });

  it('gives 0 for a project without entries in the period', () => {
    expect(projectFteInPeriod(5, 10, members, allocations)).toBe(0);
  });
});

describe('computeEffectiveCapacity', () => {
  const categories = [
    { name: 'Feature Work', kind: 'delivery' },
    { name: 'Meetings', kind: 'overhead' },
    { name: 'Leave', kind: 'absence' },
    { name: 'Mystery', kind: 'strategic' },
    { name: 'Unkinded', kind: '' },
  ];
  const row = (periodId: number, category: string, fte: number): PeriodTotalRow => ({
    period_id: periodId,
    period_name: `P${periodId}`,
    category_name: category,
    category_color: '#6366f1',
    total_fte: fte,
  });

  it('sums each period by category kind, other kinds and unknown names counting as delivery', () => {
    const rows = [
      row(1, 'Feature Work', 1.24),
      row(1, 'Mystery', 0.5),
      row(1, 'Unkinded', 0.25),
      row(1, 'Gone Category', 0.1),
      row(1, 'Meetings', 0.75),
      row(1, 'Leave', 0.5),
      row(2, 'Leave', 1),
    ];
    const result = computeEffectiveCapacity(
      [
        { id: 2, name: 'Second' },
        { id: 1, name: 'First' },
        { id: 3, name: 'Empty' },
      ],
      rows,
      categories,
      4,
    );
    expect(result).toEqual([
      {
        periodId: 2,
        periodName: 'Second',
        capacity: 4,
        delivery: 0,
        overhead: 0,
        absence: 1,
        free: 3,
        overCommitted: 0,
      },
      {
        periodId: 1,
        periodName: 'First',
        capacity: 4,
        delivery: 2.1, // 1.24 + 0.5 + 0.25 + 0.1 = 2.09
        overhead: 0.8,
        absence: 0.5,
        free: 0.7, // 4 − 3.34 = 0.66, from the unrounded sums
        overCommitted: 0,
      },
      {
        periodId: 3,
        periodName: 'Empty',
        capacity: 4,
        delivery: 0,
        overhead: 0,
        absence: 0,
        free: 4,
        overCommitted: 0,
      },
    ]);
  });

  it('reports over-commitment from the unrounded sums', () => {
    const [period] = computeEffectiveCapacity(
      [{ id: 1, name: 'P1' }],
      [row(1, 'Feature Work', 3.01), row(1, 'Leave', 1.25)],
      categories,
      4,
    );
    expect(period).toMatchObject({ delivery: 3, absence: 1.3, free: 0, overCommitted: 0.3 });
  });
});
