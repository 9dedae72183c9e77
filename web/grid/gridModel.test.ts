import { describe, expect, it } from 'vitest';
import type { Department } from '../model/types';
import { membersInRowOrder } from '../rules/memberOrder';
import {
  autoFillStates,
  holidayNamesByPeriod,
  menuPosition,
  overSpareLists,
  timeOffPeriods,
  visibleTeams,
} from './gridModel';

const periods = [
  { id: 1, start_date: '2026-03-02', end_date: '2026-03-15' },
  { id: 2, start_date: '2026-03-16', end_date: '2026-03-29' },
  { id: 3, start_date: '2026-03-30', end_date: '2026-04-12' },
];

describe('grid model', () => {
  it('orders rows department by department, team by team, and hides teams without members', () => {
    const departments = [
      {
        id: 1,
        teams: [
          { id: 10, members: [{ id: 100 }, { id: 101 }] },
          { id: 11, members: [] },
        ],
      },
      { id: 2, teams: [{ id: 20, members: [{ id: 200 }] }] },
      { id: 3, teams: [] },
    ] as unknown as Department[];
    expect(membersInRowOrder(departments).map((m) => m.id)).toEqual([100, 101, 200]);
    expect(visibleTeams(departments).map((t) => t.id)).toEqual([10, 20]);
  });

  it('marks every period a time-off range overlaps, both ends inclusive', () => {
    const marks = timeOffPeriods(
      [
        { member_id: 7, start_date: '2026-03-15', end_date: '2026-03-16' }, // last day, first day
        { member_id: 8, start_date: '2026-04-13', end_date: '2026-04-20' }, // after all
        { member_id: 9, start_date: '2026-03-30', end_date: '2026-03-30' },
      ],
      periods,
    );
    expect([...marks.entries()].map(([m, s]) => [m, [...s]])).toEqual([
      [7, [1, 2]],
      [9, [3]],
    ]);
  });

  it('names the holidays inside each period in the order given', () => {
    const names = holidayNamesByPeriod(periods, [
      { date: '2026-03-16', name: 'B' },
      { date: '2026-03-29', name: 'A' },
      { date: '2026-05-01', name: 'Later' },
    ]);
    expect([...names.entries()]).toEqual([[2, ['B', 'A']]]);
  });

  it.each([
    [1, 1, true],
    [0, 1, false],
    [-1, 1, true],
    [-1, 0, false],
    [1, 0, true],
    [7, 1, true],
  ])('auto-fill of a member with setting %i and planner default %i is %s', (setting, def, on) => {
    expect(autoFillStates([{ id: 1, auto_fill_periods: setting }], def).get(1)).toBe(on);
  });

  it('lists members over and under capacity by delta, ties in row order', () => {
    const members = [
      { id: 1, name: 'A', fte: 1 },
      { id: 2, name: 'B', fte: 0.5 },
      { id: 3, name: 'C', fte: 1 },
      { id: 4, name: 'D', fte: 1 },
      { id: 5, name: 'E', fte: 1 },
    ];
    const totals: Record<number, number> = { 1: 110, 2: 60, 3: 100, 4: 0, 5: 90 };
    const { over, spare } = overSpareLists(members, (id) => totals[id]);
    expect(over.map((d) => [d.name, d.delta])).toEqual([
      ['A', 10],
      ['B', 10],
    ]);
    expect(spare.map((d) => [d.name, d.delta])).toEqual([
      ['D', 100],
      ['E', 10],
    ]);
  });

  it('keeps a menu inside the window', () => {
    expect(menuPosition(100, 100, 1280, 800, 264, 80)).toEqual({ left: 100, top: 100 });
    expect(menuPosition(1270, 790, 1280, 800, 264, 80)).toEqual({ left: 1016, top: 720 });
    expect(menuPosition(2, 3, 200, 50, 264, 80)).toEqual({ left: 8, top: 8 });
  });
});
