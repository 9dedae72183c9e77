import { describe, expect, it } from 'vitest';
import { memberCapacityPercent } from '../rules/capacity';
import { department, member, team } from '../test-support/records';
import { capacityNote, findMemberPlace, periodBar, timeOffDates } from './memberSheetModel';

describe('periodBar', () => {
  it.each([
    // FTE 0.5: capacity 50
    { fte: 0.5, total: 40, fill: 80, tone: 'ok' },
    { fte: 0.5, total: 45, fill: 90, tone: 'warn' },
    { fte: 0.5, total: 50, fill: 100, tone: 'warn' },
    { fte: 0.5, total: 60, fill: 100, tone: 'over' },
    // an empty period counts as green with no fill
    { fte: 1, total: 0, fill: 0, tone: 'ok' },
    { fte: 1, total: 80, fill: 80, tone: 'ok' },
    { fte: 1, total: 81, fill: 81, tone: 'warn' },
    { fte: 1, total: 101, fill: 100, tone: 'over' },
    // FTE 0 counts as full capacity
    { fte: 0, total: 50, fill: 50, tone: 'ok' },
    // FTE 0.005: capacity 1
    { fte: 0.005, total: 1, fill: 100, tone: 'warn' },
  ])('FTE $fte, total $total: $fill % $tone', ({ fte, total, fill, tone }) => {
    expect(periodBar(total, memberCapacityPercent(fte))).toEqual({ fill, tone });
  });
});

describe('capacityNote', () => {
  it.each([
    { fte: 0.5, note: 'Capacity 50% (0.5 FTE) — bars are relative to it.' },
    { fte: 0.75, note: 'Capacity 75% (0.75 FTE) — bars are relative to it.' },
    { fte: 1.2, note: 'Capacity 120% (1.2 FTE) — bars are relative to it.' },
    { fte: 1, note: null },
    { fte: 0, note: null },
  ])('FTE $fte', ({ fte, note }) => {
    expect(capacityNote(fte)).toBe(note);
  });
});

describe('timeOffDates', () => {
  it.each([
    { start: '2026-03-03', end: '2026-03-03', text: '3 Mar' },
    { start: '2026-03-03', end: '2026-03-07', text: '3 Mar – 7 Mar 2026' },
    { start: '2025-12-29', end: '2026-01-02', text: '29 Dec – 2 Jan 2026' },
    { start: 'not a date', end: '2026-01-02', text: 'not a date – 2 Jan 2026' },
  ])('$start to $end', ({ start, end, text }) => {
    expect(timeOffDates(start, end)).toBe(text);
  });
});

describe('findMemberPlace', () => {
  const departments = [
    department(
      'Eng',
      [
        team('A', [], { id: 5 }),
        team('B', [member('M7', { id: 7 }), member('M8', { id: 8 })], { id: 6 }),
      ],
      1,
    ),
  ];

  it('finds the member with its team and department', () => {
    const place = findMemberPlace(departments, 8);
    expect([place?.member.name, place?.team.name, place?.department.name]).toEqual([
      'M8',
      'B',
      'Eng',
    ]);
  });

  it.each([{ id: 9 }, { id: null }])('finds nothing for $id', ({ id }) => {
    expect(findMemberPlace(departments, id)).toBeUndefined();
  });
});
