// Seven national holiday calendars computed by rule: fixed dates, Easter-based
// feasts, "nth weekday of the month" and weekend substitutes. Days are
// "yyyy-MM-dd" texts moved by whole local calendar days, as everywhere else.
import type { HolidayEntry } from '../model/types';
import { addDaysToDay, calendarDay, weekdayOf } from '../rules/periods';

export type { HolidayEntry };

const SUNDAY = 0;
const MONDAY = 1;
const THURSDAY = 4;
const FRIDAY = 5;
const SATURDAY = 6;

/** The nth (1-based) given weekday of a month. */
export function nthWeekdayOfMonth(year: number, month: number, weekday: number, n: number): string {
  const first = calendarDay(year, month, 1);
  return addDaysToDay(first, ((weekday - weekdayOf(first) + 7) % 7) + (n - 1) * 7);
}

/** The last given weekday of a month. */
export function lastWeekdayOfMonth(year: number, month: number, weekday: number): string {
  const last = addDaysToDay(calendarDay(year, month + 1, 1), -1);
  return addDaysToDay(last, -((weekdayOf(last) - weekday + 7) % 7));
}

/** Saturday and Sunday move on to the Monday; other days stay. */
export function nextMondayIfWeekend(day: string): string {
  const weekday = weekdayOf(day);
  if (weekday === SATURDAY) return addDaysToDay(day, 2);
  if (weekday === SUNDAY) return addDaysToDay(day, 1);
  return day;
}

/** Saturday moves back to the Friday, Sunday on to the Monday; other days stay. */
export function nearestWeekdayIfWeekend(day: string): string {
  const weekday = weekdayOf(day);
  if (weekday === SATURDAY) return addDaysToDay(day, -1);
  if (weekday === SUNDAY) return addDaysToDay(day, 1);
  return day;
}

/** Easter Sunday of the Gregorian calendar (the anonymous algorithm; integer division throughout). */
export function easterSunday(year: number): string {
  const a = year % 19;
  const b = Math.floor(year / 100);
  const c = year % 100;
  const d = Math.floor(b / 4);
  const e = b % 4;
  const f = Math.floor((b + 8) / 25);
  const g = Math.floor((b - f + 1) / 3);
  const h = (19 * a + b - d - g + 15) % 30;
  const i = Math.floor(c / 4);
  const k = c % 4;
  const l = (32 + 2 * e + 2 * i - h - k) % 7;
  const m = Math.floor((a + 11 * h + 22 * l) / 451);
  const n = h + l - 7 * m + 114;
  return calendarDay(year, Math.floor(n / 31), (n % 31) + 1);
}

/** An entry; when the unmoved day is given and differs, the name says it is a substitute day. */
export function holidayEntry(day: string, name: string, unmoved?: string): HolidayEntry {
  const moved = unmoved !== undefined && unmoved !== day;
  return { date: day, name: moved ? `${name} (substitute day)` : name };
}

/** Christmas and the day after, both moved off the weekend without landing on one day. */
export function christmasPair(year: number, firstName: string, secondName: string): HolidayEntry[] {
  const christmasUnmoved = calendarDay(year, 12, 25);
  const secondUnmoved = calendarDay(year, 12, 26);
  const christmas = nextMondayIfWeekend(christmasUnmoved);
  let second = nextMondayIfWeekend(secondUnmoved);
  while (second <= christmas || weekdayOf(second) === SATURDAY || weekdayOf(second) === SUNDAY) {
    second = addDaysToDay(second, 1);
  }
  return [
    holidayEntry(christmas, firstName, christmasUnmoved),
    holidayEntry(second, secondName, secondUnmoved),
  ];
}

/** A fixed date moved to the Monday when it falls on a weekend. */
function moved(year: number, month: number, day: number, name: string): HolidayEntry {
  const unmoved = calendarDay(year, month, day);
  return holidayEntry(nextMondayIfWeekend(unmoved), name, unmoved);
}

/** A fixed date observed on the nearest weekday when it falls on a weekend. */
function observed(year: number, month: number, day: number, name: string): HolidayEntry {
  const unmoved = calendarDay(year, month, day);
  return holidayEntry(nearestWeekdayIfWeekend(unmoved), name, unmoved);
}

function fixed(year: number, month: number, day: number, name: string): HolidayEntry {
  return holidayEntry(calendarDay(year, month, day), name);
}

function easter(year: number, offset: number, name: string): HolidayEntry {
  return holidayEntry(addDaysToDay(easterSunday(year), offset), name);
}

const GOOD_FRIDAY = -2;
const EASTER_MONDAY = 1;
const ASCENSION = 39;
const WHIT_MONDAY = 50;

export type HolidayCalendar = (year: number) => HolidayEntry[];

function englandAndWales(year: number): HolidayEntry[] {
  return [
    moved(year, 1, 1, "New Year's Day"),
    easter(year, GOOD_FRIDAY, 'Good Friday'),
    easter(year, EASTER_MONDAY, 'Easter Monday'),
    holidayEntry(nthWeekdayOfMonth(year, 5, MONDAY, 1), 'Early May Bank Holiday'),
    holidayEntry(lastWeekdayOfMonth(year, 5, MONDAY), 'Spring Bank Holiday'),
    holidayEntry(lastWeekdayOfMonth(year, 8, MONDAY), 'Summer Bank Holiday'),
    ...christmasPair(year, 'Christmas Day', 'Boxing Day'),
  ];
}

/**
 * New Year's Day of a year, when its observed day falls in that year. One on a
 * Saturday is observed on Friday 31 December and goes into the year before.
 */
function usNewYearsDayObservedIn(year: number, ofYear: number): HolidayEntry[] {
  const entry = observed(ofYear, 1, 1, "New Year's Day");
  return Number(entry.date.slice(0, 4)) === year ? [entry] : [];
}

function unitedStates(year: number): HolidayEntry[] {
  return [
    ...usNewYearsDayObservedIn(year, year),
    holidayEntry(nthWeekdayOfMonth(year, 1, MONDAY, 3), 'Martin Luther King Jr. Day'),
    holidayEntry(nthWeekdayOfMonth(year, 2, MONDAY, 3), "Washington's Birthday"),
    holidayEntry(lastWeekdayOfMonth(year, 5, MONDAY), 'Memorial Day'),
    observed(year, 6, 19, 'Juneteenth'),
    observed(year, 7, 4, 'Independence Day'),
    holidayEntry(nthWeekdayOfMonth(year, 9, MONDAY, 1), 'Labor Day'),
    holidayEntry(nthWeekdayOfMonth(year, 10, MONDAY, 2), 'Columbus Day'),
    observed(year, 11, 11, 'Veterans Day'),
    holidayEntry(nthWeekdayOfMonth(year, 11, THURSDAY, 4), 'Thanksgiving Day'),
    observed(year, 12, 25, 'Christmas Day'),
    ...usNewYearsDayObservedIn(year, year + 1),
  ];
}

function ireland(year: number): HolidayEntry[] {
  const firstOfFebruary = calendarDay(year, 2, 1);
  const stBrigid =
    weekdayOf(firstOfFebruary) === FRIDAY ? firstOfFebruary : nthWeekdayOfMonth(year, 2, MONDAY, 1);
  return [
    moved(year, 1, 1, "New Year's Day"),
    holidayEntry(stBrigid, "St Brigid's Day"),
    moved(year, 3, 17, "St Patrick's Day"),
    easter(year, EASTER_MONDAY, 'Easter Monday'),
    holidayEntry(nthWeekdayOfMonth(year, 5, MONDAY, 1), 'May Bank Holiday'),
    holidayEntry(nthWeekdayOfMonth(year, 6, MONDAY, 1), 'June Bank Holiday'),
    holidayEntry(nthWeekdayOfMonth(year, 8, MONDAY, 1), 'August Bank Holiday'),
    holidayEntry(lastWeekdayOfMonth(year, 10, MONDAY), 'October Bank Holiday'),
    ...christmasPair(year, 'Christmas Day', "St Stephen's Day"),
  ];
}

function canada(year: number): HolidayEntry[] {
  const may24 = calendarDay(year, 5, 24);
  const victoriaDay = addDaysToDay(may24, -((weekdayOf(may24) - MONDAY + 7) % 7));
  return [
    moved(year, 1, 1, "New Year's Day"),
    easter(year, GOOD_FRIDAY, 'Good Friday'),
    holidayEntry(victoriaDay, 'Victoria Day'),
    moved(year, 7, 1, 'Canada Day'),
    holidayEntry(nthWeekdayOfMonth(year, 9, MONDAY, 1), 'Labour Day'),
    moved(year, 9, 30, 'National Day for Truth and Reconciliation'),
    holidayEntry(nthWeekdayOfMonth(year, 10, MONDAY, 2), 'Thanksgiving'),
    moved(year, 11, 11, 'Remembrance Day'),
    ...christmasPair(year, 'Christmas Day', 'Boxing Day'),
  ];
}

function australia(year: number): HolidayEntry[] {
  return [
    moved(year, 1, 1, "New Year's Day"),
    moved(year, 1, 26, 'Australia Day'),
    easter(year, GOOD_FRIDAY, 'Good Friday'),
    easter(year, EASTER_MONDAY, 'Easter Monday'),
    fixed(year, 4, 25, 'Anzac Day'),
    ...christmasPair(year, 'Christmas Day', 'Boxing Day'),
  ];
}

function germany(year: number): HolidayEntry[] {
  return [
    fixed(year, 1, 1, 'Neujahr'),
    easter(year, GOOD_FRIDAY, 'Karfreitag'),
    easter(year, EASTER_MONDAY, 'Ostermontag'),
    fixed(year, 5, 1, 'Tag der Arbeit'),
    easter(year, ASCENSION, 'Christi Himmelfahrt'),
    easter(year, WHIT_MONDAY, 'Pfingstmontag'),
    fixed(year, 10, 3, 'Tag der Deutschen Einheit'),
    fixed(year, 12, 25, '1. Weihnachtstag'),
    fixed(year, 12, 26, '2. Weihnachtstag'),
  ];
}

function france(year: number): HolidayEntry[] {
  return [
    fixed(year, 1, 1, "Jour de l'an"),
    easter(year, EASTER_MONDAY, 'Lundi de Pâques'),
    fixed(year, 5, 1, 'Fête du Travail'),
    fixed(year, 5, 8, 'Victoire 1945'),
    easter(year, ASCENSION, 'Ascension'),
    easter(year, WHIT_MONDAY, 'Lundi de Pentecôte'),
    fixed(year, 7, 14, 'Fête nationale'),
    fixed(year, 8, 15, 'Assomption'),
    fixed(year, 11, 1, 'Toussaint'),
    fixed(year, 11, 11, 'Armistice 1918'),
    fixed(year, 12, 25, 'Noël'),
  ];
}

export type HolidayRegionId = 'uk-ew' | 'us' | 'ie' | 'ca' | 'au' | 'de' | 'fr';

/** The built-in calendars, in the order of the country list. */
export const holidayRegions: readonly { id: HolidayRegionId; label: string }[] = [
  { id: 'uk-ew', label: 'United Kingdom (England & Wales)' },
  { id: 'us', label: 'United States (Federal)' },
  { id: 'ie', label: 'Ireland' },
  { id: 'ca', label: 'Canada (Federal)' },
  { id: 'au', label: 'Australia (National)' },
  { id: 'de', label: 'Germany (National)' },
  { id: 'fr', label: 'France' },
];

export const holidayCalendars: Readonly<Record<HolidayRegionId, HolidayCalendar>> = {
  'uk-ew': englandAndWales,
  us: unitedStates,
  ie: ireland,
  ca: canada,
  au: australia,
  de: germany,
  fr: france,
};

function isRegionId(id: string): id is HolidayRegionId {
  return Object.prototype.hasOwnProperty.call(holidayCalendars, id);
}

/** A region's holidays of one year by date (entries of one date keep their rule order); [] for an unknown region. */
export function holidaysFor(regionId: string, year: number): HolidayEntry[] {
  if (!isRegionId(regionId)) return [];
  return holidayCalendars[regionId](year).sort((a, b) =>
    a.date < b.date ? -1 : a.date > b.date ? 1 : 0,
  );
}
