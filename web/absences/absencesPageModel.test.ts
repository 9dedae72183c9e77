import { describe, expect, it } from 'vitest';
import type { Department } from '../model/types';
import {
  canAddHoliday,
  canAddTimeOff,
  importYears,
  memberChoices,
  memberNameOf,
} from './absencesPageModel';
import {
  absenceRange,
  formatAbsenceDate,
  formatHolidayPreviewDate,
  holidayDeleteDescription,
  importButtonLabel,
  timeOffDeleteDescription,
} from '../texts/absences';

describe('absence dates', () => {
  it.each([
    ['2025-01-06', 'Mon 6 Jan 2025', 'Mon 6 Jan'],
    ['2026-12-25', 'Fri 25 Dec 2026', 'Fri 25 Dec'],
    ['2024-02-29', 'Thu 29 Feb 2024', 'Thu 29 Feb'],
    ['not a date', 'not a date', 'not a date'],
  ])('%s reads %s (preview %s)', (day, long, short) => {
    expect(formatAbsenceDate(day)).toBe(long);
    expect(formatHolidayPreviewDate(day)).toBe(short);
  });

  it('writes one day once and a range with a dash', () => {
    expect(absenceRange('2026-03-02', '2026-03-02')).toBe('Mon 2 Mar 2026');
    expect(absenceRange('2026-03-02', '2026-03-06')).toBe('Mon 2 Mar 2026 – Fri 6 Mar 2026');
  });
});

describe('confirmation texts', () => {
  it.each([
    [
      { start_date: '2026-03-02', end_date: '2026-03-02' },
      "Delete Ada's time off (Mon 2 Mar 2026)? Their Leave allocation will be recalculated.",
    ],
    [
      { start_date: '2026-03-02', end_date: '2026-03-04' },
      "Delete Ada's time off (Mon 2 Mar 2026 – Wed 4 Mar 2026)? Their Leave allocation will be recalculated.",
    ],
  ])('time off %o', (range, text) => {
    expect(timeOffDeleteDescription('Ada', range)).toBe(text);
  });

  it('quotes the holiday name', () => {
    expect(holidayDeleteDescription({ name: 'Boxing Day', date: '2026-12-28' })).toBe(
      'Delete "Boxing Day" (Mon 28 Dec 2026)? Everyone\'s Leave allocation will be recalculated.',
    );
  });
});

describe('members of the tree', () => {
  const member = (id: number, name: string) => ({ id, name }) as never;
  const tree = [
    {
      teams: [
        { name: 'Platform', members: [member(3, 'Cy'), member(1, 'Ann')] },
        { name: 'Web', members: [] },
      ],
    },
    { teams: [{ name: 'Data', members: [member(2, 'Bo')] }] },
  ] as unknown as Department[];

  it('lists department, team and member order with team names', () => {
    expect(memberChoices(tree)).toEqual([
      { id: 3, name: 'Cy', teamName: 'Platform' },
      { id: 1, name: 'Ann', teamName: 'Platform' },
      { id: 2, name: 'Bo', teamName: 'Data' },
    ]);
  });

  it('names a member outside the tree "Unknown member"', () => {
    const members = memberChoices(tree);
    expect(memberNameOf(members, 2)).toBe('Bo');
    expect(memberNameOf(members, 99)).toBe('Unknown member');
  });
});

describe('dialog input', () => {
  it.each([
    [1, '2026-03-02', '2026-03-02', true], // one day
    [1, '2026-03-02', '2026-03-09', true],
    [1, '2026-03-09', '2026-03-02', false], // last before first
    [null, '2026-03-02', '2026-03-02', false],
    [1, '', '2026-03-02', false],
    [1, '2026-03-02', '', false],
  ])('time off for %s from %j to %j may be added: %s', (memberId, start, end, ok) => {
    expect(canAddTimeOff(memberId, start, end)).toBe(ok);
  });

  it.each([
    ['2026-05-25', 'Spring Bank Holiday', true],
    ['2026-05-25', '   ', false],
    ['', 'Spring Bank Holiday', false],
  ])('holiday on %j named %j may be added: %s', (date, name, ok) => {
    expect(canAddHoliday(date, name)).toBe(ok);
  });

  it.each([
    [0, 'Add 0 Holidays'],
    [1, 'Add 1 Holiday'],
    [11, 'Add 11 Holidays'],
  ])('import button for %i reads %s', (count, label) => {
    expect(importButtonLabel(count)).toBe(label);
  });

  it('offers last year, this year and three more by the local clock', () => {
    expect(importYears(new Date(2026, 0, 1, 0, 30))).toEqual([2025, 2026, 2027, 2028, 2029]);
  });
});
