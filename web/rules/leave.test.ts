import { describe, expect, it } from 'vitest';
import { computeLeave } from './leave';

const period = (id: number, start: string, end: string) => ({
  id,
  start_date: start,
  end_date: end,
});
const off = (memberId: number, start: string, end: string) => ({
  member_id: memberId,
  start_date: start,
  end_date: end,
});
const holiday = (date: string) => ({ date });

// Two weeks from Monday 5 January 2026: 10 working days; Wednesday is the 7th.
const fortnight = period(1, '2026-01-05', '2026-01-18');

describe('computeLeave percentages', () => {
  it.each([
    ['1 of 10', period(1, '2026-01-05', '2026-01-18'), '2026-01-05', '2026-01-05', 10],
    ['1 of 3', period(1, '2026-01-05', '2026-01-07'), '2026-01-05', '2026-01-05', 33],
    ['2 of 3', period(1, '2026-01-05', '2026-01-07'), '2026-01-05', '2026-01-06', 67],
    [
      '1 of 8 (12.5 rounds up)',
      period(1, '2026-01-05', '2026-01-14'),
      '2026-01-05',
      '2026-01-05',
      13,
    ],
    ['3 of 8', period(1, '2026-01-05', '2026-01-14'), '2026-01-05', '2026-01-07', 38],
    // 23 / 40 × 100 lies just below 57.5 in double precision.
    ['23 of 40', period(1, '2026-01-05', '2026-02-27'), '2026-01-05', '2026-02-04', 57],
    ['all of 10', period(1, '2026-01-05', '2026-01-18'), '2026-01-01', '2026-01-31', 100],
  ])('%s working days off', (_, p, start, end, percentage) => {
    expect(computeLeave([p], [7], [off(7, start, end)], [])).toEqual([
      { memberId: 7, periodId: 1, percentage },
    ]);
  });
});

describe('computeLeave by kind of member and period', () => {
  it('gives every member the holiday share and adds time off on top', () => {
    const entries = computeLeave(
      [fortnight],
      [1, 2],
      [off(2, '2026-01-08', '2026-01-09')],
      [holiday('2026-01-07')],
    );
    expect(entries).toEqual([
      { memberId: 1, periodId: 1, percentage: 10 },
      { memberId: 2, periodId: 1, percentage: 30 },
    ]);
  });

  it('ignores holidays and time off on weekends', () => {
    const entries = computeLeave(
      [fortnight],
      [1, 2],
      [off(2, '2026-01-10', '2026-01-11')],
      [holiday('2026-01-10')],
    );
    // Member 1 has nothing to derive; member 2 has time off, so 0 is written.
    expect(entries).toEqual([{ memberId: 2, periodId: 1, percentage: 0 }]);
  });

  it('counts a day covered by a holiday and several records once', () => {
    const entries = computeLeave(
      [fortnight],
      [1],
      [off(1, '2026-01-06', '2026-01-08'), off(1, '2026-01-07', '2026-01-07')],
      [holiday('2026-01-07')],
    );
    expect(entries).toEqual([{ memberId: 1, periodId: 1, percentage: 30 }]);
  });

  it('splits time off across period edges', () => {
    const second = period(2, '2026-01-19', '2026-02-01');
    const entries = computeLeave(
      [fortnight, second],
      [1],
      [off(1, '2026-01-15', '2026-01-21')],
      [],
    );
    expect(entries).toEqual([
      { memberId: 1, periodId: 1, percentage: 20 },
      { memberId: 1, periodId: 2, percentage: 30 },
    ]);
  });

  it('writes 0 in every other period for a member with time off in one period only', () => {
    const march = period(3, '2026-03-02', '2026-03-15');
    const entries = computeLeave(
      [fortnight, march],
      [1, 2],
      [off(1, '2026-03-02', '2026-03-06')],
      [],
    );
    expect(entries).toEqual([
      { memberId: 1, periodId: 1, percentage: 0 },
      { memberId: 1, periodId: 3, percentage: 50 },
    ]);
  });

  it('counts time off of any type and ignores members that are not listed', () => {
    const sick = { ...off(1, '2026-01-05', '2026-01-05'), type: 'sick' };
    const entries = computeLeave([fortnight], [1], [sick, off(99, '2026-01-05', '2026-01-09')], []);
    expect(entries).toEqual([{ memberId: 1, periodId: 1, percentage: 10 }]);
  });

  it('derives forced members without time off, 0 included', () => {
    const entries = computeLeave([fortnight], [1, 2, 3], [], [], new Set([1, 3]));
    expect(entries).toEqual([
      { memberId: 1, periodId: 1, percentage: 0 },
      { memberId: 3, periodId: 1, percentage: 0 },
    ]);
  });

  it('leaves periods without working days alone, even for forced members', () => {
    const weekend = period(4, '2026-01-10', '2026-01-11');
    const unreadable = period(5, '', '2026-01-11');
    const entries = computeLeave(
      [weekend, unreadable],
      [1],
      [off(1, '2026-01-01', '2026-01-31')],
      [holiday('2026-01-10')],
      new Set([1]),
    );
    expect(entries).toEqual([]);
  });

  it('orders entries period by period, then by the given member order', () => {
    const second = period(2, '2026-01-19', '2026-02-01');
    const entries = computeLeave(
      [second, fortnight],
      [3, 1],
      [off(1, '2026-01-05', '2026-01-05')],
      [holiday('2026-01-20'), holiday('2026-01-07')],
    );
    expect(entries.map((e) => [e.periodId, e.memberId, e.percentage])).toEqual([
      [2, 3, 10],
      [2, 1, 10],
      [1, 3, 10],
      [1, 1, 20],
    ]);
  });
});
