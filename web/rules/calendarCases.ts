// Calendar cases shared by the time-zone test files: each file switches the
// process to one zone and runs the same table, so a rule that slips into UTC
// or into hour arithmetic shows up as a shifted day in some zone.
import { afterAll, describe, expect, it, vi } from 'vitest';
import { holidaysFor } from '../absences/holidayCalendars';
import { generatePeriods } from './generatePeriods';
import { workingDays } from './leave';
import {
  addDaysToDay,
  currentPeriod,
  nextPeriod,
  parseDay,
  periodContainingToday,
  todayText,
  weeklyPeriodName,
} from './periods';
import type { NextPeriod } from '../model/types';

/** Day number and weekday of a date text, computed without any time zone. */
function utcDay(text: string): { day: number; weekday: number; month: number } {
  const [y, m, d] = text.split('-').map(Number);
  const ms = Date.UTC(y, m - 1, d);
  return { day: ms / 86_400_000, weekday: new Date(ms).getUTCDay(), month: m };
}

function lastDayOfMonthText(text: string): string {
  const [y, m] = text.split('-').map(Number);
  const last = new Date(Date.UTC(y, m, 0)).getUTCDate();
  return `${text.slice(0, 8)}${String(last).padStart(2, '0')}`;
}

const range = (p: NextPeriod) => [p.startDate, p.endDate];

/** Every start day of the given years, as date texts. */
function everyDayOf(...years: number[]): string[] {
  const days: string[] = [];
  for (const year of years) {
    for (let ms = Date.UTC(year, 0, 1); ms < Date.UTC(year + 1, 0, 1); ms += 86_400_000) {
      days.push(new Date(ms).toISOString().slice(0, 10));
    }
  }
  return days;
}

export interface ZoneFacts {
  zone: string;
  /** Minutes returned by getTimezoneOffset for 1 January 2026 local midnight. */
  januaryOffset: number;
  /** The local day of the instant 2026-06-30T23:30:00Z. */
  localDayOfLateJune30Utc: string;
}

/** Switches the process's zone for this test file and runs the calendar table in it. */
export function describeCalendarRulesIn(facts: ZoneFacts): void {
  const previous = process.env.TZ;
  process.env.TZ = facts.zone;
  afterAll(() => {
    if (previous === undefined) delete process.env.TZ;
    else process.env.TZ = previous;
  });

  describe(`calendar rules in ${facts.zone}`, () => {
    it('runs in that zone, and today is the local date', () => {
      expect(new Date(2026, 0, 1).getTimezoneOffset()).toBe(facts.januaryOffset);
      expect(todayText(new Date(Date.UTC(2026, 5, 30, 23, 30)))).toBe(
        facts.localDayOfLateJune30Utc,
      );
    });
    describeCalendarRules();
  });
}

export function describeCalendarRules(): void {
  describe('date texts', () => {
    it.each([
      // Days whose local midnight is skipped in some zone still read as that day.
      ['2018-11-04', 0, '2018-11-04'],
      ['2018-11-03', 1, '2018-11-04'],
      ['2026-03-29', 1, '2026-03-30'],
      ['2026-09-27', -1, '2026-09-26'],
      // Days after which clocks go back (London, Auckland, Sao Paulo in 2019).
      ['2026-10-25', 1, '2026-10-26'],
      ['2026-04-05', 1, '2026-04-06'],
      ['2019-02-16', 1, '2019-02-17'],
      ['2026-10-26', -1, '2026-10-25'],
      ['2024-02-28', 1, '2024-02-29'],
      ['2023-02-28', 1, '2023-03-01'],
      ['2026-12-31', 1, '2027-01-01'],
    ])('%s plus %i days is %s', (day, days, expected) => {
      expect(addDaysToDay(day, days)).toBe(expected);
    });

    it.each(['', '2026-02-30', '2026-1-5', '2026-13-01', '05/01/2026', 'soon'])(
      'refuses %j',
      (text) => {
        expect(() => parseDay(text)).toThrow(/Invalid date/);
      },
    );
  });

  describe('generatePeriods', () => {
    it('builds 14-day sprints from the start date', () => {
      const periods = generatePeriods('2026-01-05', 'sprint', 14);
      expect(periods).toHaveLength(12);
      expect(periods[0]).toEqual({
        name: 'Sprint 1',
        startDate: '2026-01-05',
        endDate: '2026-01-18',
      });
      expect(periods[1]).toEqual({
        name: 'Sprint 2',
        startDate: '2026-01-19',
        endDate: '2026-02-01',
      });
      expect(periods[11]).toEqual({
        name: 'Sprint 12',
        startDate: '2026-06-08',
        endDate: '2026-06-21',
      });
    });

    it.each([
      ['2026-01-01', ['W01 Dec 29', '2025-12-29', '2026-01-04'], ['W02 Jan 5', '2026-01-05']],
      ['2026-12-28', ['W01 Dec 28', '2026-12-28', '2027-01-03'], ['W02 Jan 4', '2027-01-04']],
      ['2026-01-26', ['W05 Jan 26', '2026-01-26', '2026-02-01'], ['W06 Feb 2', '2026-02-02']],
      ['2026-01-25', ['W04 Jan 19', '2026-01-19', '2026-01-25'], ['W05 Jan 26', '2026-01-26']],
    ])('weekly from %s starts on the Monday on or before it', (start, first, second) => {
      const periods = generatePeriods(start, 'weekly', 14);
      expect(periods).toHaveLength(12);
      expect([periods[0].name, periods[0].startDate, periods[0].endDate]).toEqual(first);
      expect([periods[1].name, periods[1].startDate]).toEqual(second);
    });

    it('monthly from the 31st runs whole months, February included', () => {
      const periods = generatePeriods('2026-01-31', 'monthly', 14);
      expect(periods.map((p) => [p.name, ...range(p)])).toEqual([
        ['Jan 2026', '2026-01-01', '2026-01-31'],
        ['Feb 2026', '2026-02-01', '2026-02-28'],
        ['Mar 2026', '2026-03-01', '2026-03-31'],
        ['Apr 2026', '2026-04-01', '2026-04-30'],
        ['May 2026', '2026-05-01', '2026-05-31'],
        ['Jun 2026', '2026-06-01', '2026-06-30'],
        ['Jul 2026', '2026-07-01', '2026-07-31'],
        ['Aug 2026', '2026-08-01', '2026-08-31'],
        ['Sep 2026', '2026-09-01', '2026-09-30'],
        ['Oct 2026', '2026-10-01', '2026-10-31'],
        ['Nov 2026', '2026-11-01', '2026-11-30'],
        ['Dec 2026', '2026-12-01', '2026-12-31'],
      ]);
    });

    it('writes four-digit years in monthly names', () => {
      expect(generatePeriods('0999-12-05', 'monthly', 14).slice(0, 2)).toEqual([
        { name: 'Dec 0999', startDate: '0999-12-01', endDate: '0999-12-31' },
        { name: 'Jan 1000', startDate: '1000-01-01', endDate: '1000-01-31' },
      ]);
    });

    it('monthly in a leap year and across the year end', () => {
      const periods = generatePeriods('2024-02-15', 'monthly', 14);
      expect(periods[0]).toEqual({
        name: 'Feb 2024',
        startDate: '2024-02-01',
        endDate: '2024-02-29',
      });
      expect(periods[10]).toEqual({
        name: 'Dec 2024',
        startDate: '2024-12-01',
        endDate: '2024-12-31',
      });
      expect(periods[11]).toEqual({
        name: 'Jan 2025',
        startDate: '2025-01-01',
        endDate: '2025-01-31',
      });
    });

    it('keeps whole calendar days for every start day of a year with daylight-saving changes', () => {
      const faults: string[] = [];
      for (const start of everyDayOf(2018)) {
        for (const length of [1, 10]) {
          const sprints = generatePeriods(start, 'sprint', length);
          sprints.forEach((p, k) => {
            const from = utcDay(p.startDate).day;
            if (
              from !== utcDay(start).day + k * length ||
              utcDay(p.endDate).day !== from + length - 1
            )
              faults.push(`sprint ${length} from ${start}: ${p.name} ${p.startDate}..${p.endDate}`);
          });
        }
        const weeks = generatePeriods(start, 'weekly', 14);
        weeks.forEach((p, k) => {
          const from = utcDay(p.startDate);
          const offset = utcDay(start).day + 7 * k - from.day;
          if (
            from.weekday !== 1 ||
            utcDay(p.endDate).day !== from.day + 6 ||
            offset < 0 ||
            offset > 6
          )
            faults.push(`weekly from ${start}: ${p.startDate}..${p.endDate}`);
          if (!p.name.startsWith('W') || !p.name.endsWith(` ${Number(p.startDate.slice(8))}`))
            faults.push(`weekly name ${p.name} for ${p.startDate}`);
        });
        const months = generatePeriods(start, 'monthly', 14);
        months.forEach((p, k) => {
          const expectedMonth = ((utcDay(start).month - 1 + k) % 12) + 1;
          if (
            !p.startDate.endsWith('-01') ||
            utcDay(p.startDate).month !== expectedMonth ||
            p.endDate !== lastDayOfMonthText(p.startDate)
          )
            faults.push(`monthly from ${start}: ${p.startDate}..${p.endDate}`);
        });
      }
      expect(faults.slice(0, 5)).toEqual([]);
    });

    it.each([
      ['', 'sprint', 14, /Invalid date/],
      ['2026-02-30', 'weekly', 14, /Invalid date/],
      ['2026-01-05', 'quarterly', 14, /Unknown view type/],
      ['2026-01-05', 'sprint', 0, /Invalid sprint length/],
      ['2026-01-05', 'sprint', 1.5, /Invalid sprint length/],
    ])('fails for start %j, view %s, sprint length %d', (start, view, length, message) => {
      expect(() => generatePeriods(start, view, length)).toThrow(message);
    });

    it('ignores the sprint length outside sprint planners', () => {
      expect(generatePeriods('2026-01-05', 'weekly', 0)).toHaveLength(12);
    });
  });

  describe('week numbers of weekly names (Sunday-based, not ISO)', () => {
    it.each([
      ['2026-01-26', 'W05 Jan 26'],
      ['2025-12-29', 'W01 Dec 29'],
      ['2026-12-28', 'W01 Dec 28'], // ISO week 53
      ['2027-01-04', 'W02 Jan 4'], // ISO week 1
      ['2021-12-27', 'W01 Dec 27'],
      ['2022-12-26', 'W53 Dec 26'],
      ['2016-12-26', 'W53 Dec 26'],
      ['2024-01-01', 'W01 Jan 1'],
      ['2024-12-30', 'W01 Dec 30'],
      ['2026-03-09', 'W11 Mar 9'],
    ])('the week of Monday %s is %s', (monday, name) => {
      expect(weeklyPeriodName(parseDay(monday))).toBe(name);
    });
  });

  describe('nextPeriod', () => {
    it.each([
      ['sprint', '2026-01-18', 14, 1, ['Sprint 2', '2026-01-19', '2026-02-01']],
      // The number follows the count of periods, not the last name.
      ['sprint', '2026-06-07', 14, 11, ['Sprint 12', '2026-06-08', '2026-06-21']],
      ['sprint', '2026-03-11', 14, 4, ['Sprint 5', '2026-03-12', '2026-03-25']],
      ['sprint', '2026-12-25', 10, 3, ['Sprint 4', '2026-12-26', '2027-01-04']],
      ['sprint', '2024-02-27', 3, 0, ['Sprint 1', '2024-02-28', '2024-03-01']],
      ['weekly', '2026-01-04', 14, 1, ['W02 Jan 5', '2026-01-05', '2026-01-11']],
      ['weekly', '2026-12-27', 14, 5, ['W01 Dec 28', '2026-12-28', '2027-01-03']],
      // An edited last period ending mid-week: the week holding the next day.
      ['weekly', '2026-03-11', 14, 9, ['W11 Mar 9', '2026-03-09', '2026-03-15']],
      ['weekly', '2026-03-29', 14, 9, ['W14 Mar 30', '2026-03-30', '2026-04-05']],
      ['monthly', '2026-01-31', 14, 1, ['Feb 2026', '2026-02-01', '2026-02-28']],
      ['monthly', '2024-01-31', 14, 1, ['Feb 2024', '2024-02-01', '2024-02-29']],
      ['monthly', '2026-12-31', 14, 12, ['Jan 2027', '2027-01-01', '2027-01-31']],
      ['monthly', '2026-03-10', 14, 3, ['Mar 2026', '2026-03-01', '2026-03-31']],
    ])(
      '%s after a period ending %s (length %d, %d periods)',
      (view, end, length, count, expected) => {
        const next = nextPeriod({ end_date: end }, view, length, count);
        expect(next && [next.name, next.startDate, next.endDate]).toEqual(expected);
      },
    );

    it.each([
      // A renamed period holds the number the count gives: the next free one.
      ['sprint', '2026-06-07', 11, ['Sprint 12'], 'Sprint 13'],
      ['sprint', '2026-06-07', 2, ['Sprint 1', 'sprint 3', 'Sprint 4'], 'Sprint 5'],
      ['sprint', '2026-06-07', 1, ['Sprint 1'], 'Sprint 2'],
      // An edited last period: the week or month holding the next day is taken.
      ['weekly', '2026-03-11', 9, ['W11 Mar 9'], 'W11 Mar 9 (2)'],
      ['weekly', '2026-03-11', 9, ['W11 Mar 9', 'w11 mar 9 (2)'], 'W11 Mar 9 (3)'],
      ['monthly', '2026-03-10', 3, ['Jan 2026', 'Mar 2026'], 'Mar 2026 (2)'],
      ['monthly', '2026-03-31', 3, ['Mar 2026'], 'Apr 2026'],
    ])('%s after %s with %d periods, named %j, is %s', (view, end, count, taken, expected) => {
      expect(nextPeriod({ end_date: end }, view, 14, count, taken)?.name).toBe(expected);
    });

    it('yields nothing for an unknown view type', () => {
      expect(nextPeriod({ end_date: '2026-01-18' }, 'daily', 14, 1)).toBeUndefined();
    });

    it.each(['', '2026-02-30', 'tomorrow'])('fails for a last end date %j', (end) => {
      expect(() => nextPeriod({ end_date: end }, 'weekly', 14, 1)).toThrow(/Invalid date/);
    });
  });

  describe('currentPeriod and periodContainingToday', () => {
    const a = { id: 1, start_date: '2026-01-05', end_date: '2026-01-18' };
    const b = { id: 2, start_date: '2026-01-19', end_date: '2026-02-01' };
    const c = { id: 3, start_date: '2026-02-09', end_date: '2026-02-22' };
    const periods = [a, b, c];

    it.each([
      ['on a start day', '2026-01-05', a, a],
      ['on an end day', '2026-01-18', a, a],
      ['on the next start day', '2026-01-19', b, b],
      ['between periods', '2026-02-05', undefined, c],
      ['before every period', '2025-12-01', undefined, a],
      ['after every period', '2026-03-01', undefined, c],
    ])('today %s (%s)', (_, today, containing, current) => {
      expect(periodContainingToday(periods, today)).toBe(containing);
      expect(currentPeriod(periods, today)).toBe(current);
    });

    it('gives nothing for no periods', () => {
      expect(periodContainingToday([], '2026-01-10')).toBeUndefined();
      expect(currentPeriod([], '2026-01-10')).toBeUndefined();
    });

    it('prefers the earlier of overlapping periods and keeps list order', () => {
      const early = { id: 4, start_date: '2026-01-01', end_date: '2026-01-31' };
      const late = { id: 5, start_date: '2026-01-15', end_date: '2026-02-15' };
      expect(currentPeriod([early, late], '2026-01-20')).toBe(early);
      expect(currentPeriod([late, early], '2025-12-01')).toBe(late);
    });

    it('takes today as the local date by default', () => {
      vi.useFakeTimers();
      try {
        vi.setSystemTime(new Date(2026, 0, 18, 23, 59));
        expect(periodContainingToday(periods)).toBe(a);
        vi.setSystemTime(new Date(2026, 0, 19, 0, 1));
        expect(currentPeriod(periods)).toBe(b);
      } finally {
        vi.useRealTimers();
      }
    });
  });

  describe('workingDays', () => {
    it.each([
      ['two weeks from a Monday', '2026-01-05', '2026-01-18', 10],
      ['a Saturday and Sunday', '2026-01-10', '2026-01-11', 0],
      ['one Monday', '2026-01-05', '2026-01-05', 1],
      ['an end before the start', '2026-01-18', '2026-01-05', 0],
      ['an unreadable date', '2026-01-05', '', 0],
    ])('%s', (_, start, end, count) => {
      expect(workingDays(start, end)).toHaveLength(count);
    });

    it.each([
      // Daylight-saving changes in London, Auckland and (2018) Sao Paulo.
      ['2026-03-27', '2026-03-31', ['2026-03-27', '2026-03-30', '2026-03-31']],
      ['2026-10-23', '2026-10-27', ['2026-10-23', '2026-10-26', '2026-10-27']],
      ['2026-04-03', '2026-04-07', ['2026-04-03', '2026-04-06', '2026-04-07']],
      ['2026-09-25', '2026-09-29', ['2026-09-25', '2026-09-28', '2026-09-29']],
      ['2018-11-02', '2018-11-06', ['2018-11-02', '2018-11-05', '2018-11-06']],
      ['2019-02-15', '2019-02-19', ['2019-02-15', '2019-02-18', '2019-02-19']],
      ['2024-02-28', '2024-03-01', ['2024-02-28', '2024-02-29', '2024-03-01']],
      ['2026-12-31', '2027-01-04', ['2026-12-31', '2027-01-01', '2027-01-04']],
    ])('from %s to %s', (start, end, days) => {
      expect(workingDays(start, end)).toEqual(days);
    });
  });

  describe('holiday calendars', () => {
    it.each([
      // Easter Monday follows the night Auckland's clocks go back (5 April).
      [
        'uk-ew',
        2026,
        [
          '2026-01-01',
          '2026-04-03',
          '2026-04-06',
          '2026-05-04',
          '2026-05-25',
          '2026-08-31',
          '2026-12-25',
          '2026-12-28',
        ],
      ],
      // November's rules step over Sao Paulo's skipped midnight of 4 November.
      [
        'us',
        2018,
        [
          '2018-01-01',
          '2018-01-15',
          '2018-02-19',
          '2018-05-28',
          '2018-06-19',
          '2018-07-04',
          '2018-09-03',
          '2018-10-08',
          '2018-11-12',
          '2018-11-22',
          '2018-12-25',
        ],
      ],
    ])('%s %i falls on the same days', (region, year, days) => {
      expect(holidaysFor(region, year).map((h) => h.date)).toEqual(days);
    });
  });
}
