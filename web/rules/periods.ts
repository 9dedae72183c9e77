// Periods and local calendar days. A date is a "yyyy-MM-dd" text naming a
// local calendar day; texts compare chronologically, and all arithmetic moves
// by local days, weeks and months so a daylight-saving change never shifts a
// boundary.
import {
  addDays,
  format,
  getDay,
  getWeek,
  isValid,
  lastDayOfMonth,
  parse,
  startOfMonth,
  startOfWeek,
} from 'date-fns';
import { freeName } from './freeName';
import type { NextPeriod, Period, ViewType } from '../model/types';

export const viewTypeLabels: Readonly<Record<ViewType, string>> = {
  sprint: 'Sprint',
  weekly: 'Weekly',
  monthly: 'Monthly',
};

export const DEFAULT_SPRINT_LENGTH_DAYS = 14;

const MONTH_ABBREVIATIONS = [
  'Jan',
  'Feb',
  'Mar',
  'Apr',
  'May',
  'Jun',
  'Jul',
  'Aug',
  'Sep',
  'Oct',
  'Nov',
  'Dec',
] as const;

const DAY_TEXT = /^\d{4}-\d{2}-\d{2}$/;
const DAY_FORMAT = 'yyyy-MM-dd';

/** The local day of a "yyyy-MM-dd" text, or undefined when it names no day. */
export function tryParseDay(text: string): Date | undefined {
  if (typeof text !== 'string' || !DAY_TEXT.test(text)) return undefined;
  const day = parse(text, DAY_FORMAT, new Date(2000, 0, 1));
  return isValid(day) ? day : undefined;
}

/** The local day of a "yyyy-MM-dd" text; throws when the text names no day. */
export function parseDay(text: string): Date {
  const day = tryParseDay(text);
  if (!day) throw new Error(`Invalid date "${String(text)}": expected yyyy-MM-dd`);
  return day;
}

/** A date's local calendar day as "yyyy-MM-dd". */
export function formatDay(date: Date): string {
  return format(date, DAY_FORMAT);
}

/** Today's local date as "yyyy-MM-dd". */
export function todayText(now: Date = new Date()): string {
  return formatDay(now);
}

/** The day `days` calendar days after (or before, when negative) a day. */
export function addDaysToDay(day: string, days: number): string {
  return formatDay(addDays(parseDay(day), days));
}

/** The day of a year, month (1-12; 13 is January of the next year) and day of the month. */
export function calendarDay(year: number, month: number, dayOfMonth: number): string {
  return formatDay(new Date(year, month - 1, dayOfMonth));
}

/** The day's weekday: 0 Sunday to 6 Saturday. */
export function weekdayOf(day: string): number {
  return getDay(parseDay(day));
}

/** The Monday of the Monday-to-Sunday week holding the date. */
function mondayOf(date: Date): Date {
  return startOfWeek(date, { weekStartsOn: 1 });
}

/**
 * The Sunday-based week number used in weekly period names (not ISO): weeks
 * run Sunday to Saturday and week 1 is the one holding 1 January. The options
 * are spelled out so a changed global date-fns default cannot move them.
 */
function sundayWeekNumber(date: Date): number {
  return getWeek(date, { weekStartsOn: 0, firstWeekContainsDate: 1 });
}

function monthDayLabel(date: Date): string {
  return `${MONTH_ABBREVIATIONS[date.getMonth()]} ${date.getDate()}`;
}

/** The name of the weekly period that starts on the given Monday, e.g. "W05 Jan 26". */
export function weeklyPeriodName(monday: Date): string {
  const week = String(sundayWeekNumber(monday)).padStart(2, '0');
  return `W${week} ${monthDayLabel(monday)}`;
}

/** The name of the monthly period of the given month, e.g. "Jan 2026". */
function monthlyPeriodName(dayInMonth: Date): string {
  const year = String(dayInMonth.getFullYear()).padStart(4, '0');
  return `${MONTH_ABBREVIATIONS[dayInMonth.getMonth()]} ${year}`;
}

/** Throws unless the sprint length is a whole number of days of at least 1. */
export function checkSprintLength(sprintLengthDays: number): void {
  if (!Number.isInteger(sprintLengthDays) || sprintLengthDays < 1) {
    throw new Error(
      `Invalid sprint length ${String(sprintLengthDays)}: expected a whole number of days of at least 1`,
    );
  }
}

/** The sprint starting on a day; throws on a sprint length below one whole day. */
export function sprintPeriod(start: Date, sprintLengthDays: number, number: number): NextPeriod {
  checkSprintLength(sprintLengthDays);
  return {
    name: `Sprint ${number}`,
    startDate: formatDay(start),
    endDate: formatDay(addDays(start, sprintLengthDays - 1)),
  };
}

/** The Monday-to-Sunday week holding a day. */
export function weekPeriod(day: Date): NextPeriod {
  const monday = mondayOf(day);
  return {
    name: weeklyPeriodName(monday),
    startDate: formatDay(monday),
    endDate: formatDay(addDays(monday, 6)),
  };
}

/** The calendar month holding a day, first to last day. */
export function monthPeriod(day: Date): NextPeriod {
  const first = startOfMonth(day);
  return {
    name: monthlyPeriodName(first),
    startDate: formatDay(first),
    endDate: formatDay(lastDayOfMonth(first)),
  };
}

/**
 * The period that follows the last one: it starts from the day after the last
 * period's end. Its name is none of the taken names (letter case aside), since
 * the planner file refers to periods by name: a sprint takes the next free
 * number from the count on, a week or month whose name is taken (its dates or
 * an earlier name were edited) gets " (2)", " (3)", … appended. Undefined for
 * a view type other than the three; throws when the end date is not a valid day.
 */
export function nextPeriod(
  lastPeriod: Pick<Period, 'end_date'>,
  viewType: string,
  sprintLengthDays: number,
  periodCount: number,
  takenNames: readonly string[] = [],
): NextPeriod | undefined {
  if (viewType !== 'sprint' && viewType !== 'weekly' && viewType !== 'monthly') return undefined;
  const dayAfter = addDays(parseDay(lastPeriod.end_date), 1);
  const taken = new Set(takenNames.map((name) => name.toLowerCase()));
  const isFree = (name: string) => !taken.has(name.toLowerCase());
  if (viewType === 'sprint') {
    // Numbered from the count, not from the last name: names may have been edited.
    let number = periodCount + 1;
    while (!isFree(`Sprint ${number}`)) number++;
    return sprintPeriod(dayAfter, sprintLengthDays, number);
  }
  const next = viewType === 'weekly' ? weekPeriod(dayAfter) : monthPeriod(dayAfter);
  return { ...next, name: freeName(next.name, takenNames) };
}

type DateRange = Pick<Period, 'start_date' | 'end_date'>;

/** The first period, in list order, whose inclusive range holds today; undefined if none. */
export function periodContainingToday<T extends DateRange>(
  periods: readonly T[],
  today: string = todayText(),
): T | undefined {
  return periods.find((period) => period.start_date <= today && today <= period.end_date);
}

/**
 * The period holding today, else the first that starts after today, else the
 * last; undefined for an empty list. Overlaps go to the earlier in list order.
 */
export function currentPeriod<T extends DateRange>(
  periods: readonly T[],
  today: string = todayText(),
): T | undefined {
  return (
    periodContainingToday(periods, today) ??
    periods.find((period) => period.start_date > today) ??
    periods[periods.length - 1]
  );
}
