import { describe, expect, it } from 'vitest';
import {
  christmasPair,
  easterSunday,
  holidayRegions,
  holidaysFor,
  lastWeekdayOfMonth,
  nearestWeekdayIfWeekend,
  nextMondayIfWeekend,
  nthWeekdayOfMonth,
} from './holidayCalendars';
import { calendarDay } from '../rules/periods';

/** The weekday of a day text, worked out apart from the code under test. */
const utcWeekday = (day: string) => new Date(`${day}T00:00:00Z`).getUTCDay();

/** "yyyy-MM-dd name" lines, the way calendars publish them. */
function lines(region: string, year: number): string[] {
  return holidaysFor(region, year).map((h) => `${h.date} ${h.name}`);
}

describe('date helpers', () => {
  it('reads month 13 as January of the next year and pads dates', () => {
    expect(calendarDay(2026, 13, 1)).toBe('2027-01-01');
    expect(calendarDay(987, 3, 5)).toBe('0987-03-05');
  });

  it.each([
    // year, month, weekday, n, date
    [2026, 1, 1, 3, '2026-01-19'], // MLK Day: the 1st is a Thursday
    [2024, 9, 1, 1, '2024-09-02'],
    [2025, 9, 1, 1, '2025-09-01'], // the 1st is itself the weekday
    [2026, 11, 4, 4, '2026-11-26'],
  ])('nthWeekdayOfMonth(%i, %i, %i, %i) is %s', (year, month, weekday, n, date) => {
    expect(nthWeekdayOfMonth(year, month, weekday, n)).toBe(date);
  });

  it.each([
    [2026, 5, 1, '2026-05-25'],
    [2027, 5, 1, '2027-05-31'], // the last day is itself a Monday
    [2024, 2, 4, '2024-02-29'], // leap day
    [2026, 12, 1, '2026-12-28'], // month 12 reaches into month 13
  ])('lastWeekdayOfMonth(%i, %i, %i) is %s', (year, month, weekday, date) => {
    expect(lastWeekdayOfMonth(year, month, weekday)).toBe(date);
  });

  it.each([
    // day, next Monday if weekend, nearest weekday if weekend
    ['2026-07-03', '2026-07-03', '2026-07-03'], // Friday
    ['2026-07-04', '2026-07-06', '2026-07-03'], // Saturday
    ['2027-07-04', '2027-07-05', '2027-07-05'], // Sunday
  ])('weekend moves of %s', (day, monday, nearest) => {
    expect(nextMondayIfWeekend(day)).toBe(monday);
    expect(nearestWeekdayIfWeekend(day)).toBe(nearest);
  });
});

describe('easterSunday', () => {
  // Published Easter dates, including the earliest (22 March) and latest (25 April) possible.
  it.each([
    [1818, '1818-03-22'],
    [1943, '1943-04-25'],
    [2000, '2000-04-23'],
    [2008, '2008-03-23'],
    [2011, '2011-04-24'],
    [2019, '2019-04-21'],
    [2024, '2024-03-31'],
    [2025, '2025-04-20'],
    [2026, '2026-04-05'],
    [2027, '2027-03-28'],
    [2038, '2038-04-25'],
    [2100, '2100-03-28'],
    [2285, '2285-03-22'],
  ])('%i is %s', (year, date) => {
    const easter = easterSunday(year);
    expect(easter).toBe(date);
    expect(utcWeekday(easter)).toBe(0);
  });
});

describe('christmasPair', () => {
  it.each([
    // year (weekday of 25 December), the two entries
    [2026, ['2026-12-25 Christmas Day', '2026-12-28 Boxing Day (substitute day)']], // Friday
    [2027, ['2027-12-27 Christmas Day (substitute day)', '2027-12-28 Boxing Day (substitute day)']], // Saturday
    [2022, ['2022-12-26 Christmas Day (substitute day)', '2022-12-27 Boxing Day (substitute day)']], // Sunday
    [2024, ['2024-12-25 Christmas Day', '2024-12-26 Boxing Day']], // Wednesday
    [2028, ['2028-12-25 Christmas Day', '2028-12-26 Boxing Day']], // Monday
  ])('%i', (year, expected) => {
    expect(
      christmasPair(year, 'Christmas Day', 'Boxing Day').map((h) => `${h.date} ${h.name}`),
    ).toEqual(expected);
  });
});

// Published calendars of the national (federal) holidays, year by year. Years
// with one-off holidays (jubilees, state funerals) are left out: the rules
// cover the recurring holidays only.
const published: [region: string, year: number, holidays: string[]][] = [
  [
    'uk-ew',
    2024,
    [
      "2024-01-01 New Year's Day",
      '2024-03-29 Good Friday',
      '2024-04-01 Easter Monday',
      '2024-05-06 Early May Bank Holiday',
      '2024-05-27 Spring Bank Holiday',
      '2024-08-26 Summer Bank Holiday',
      '2024-12-25 Christmas Day',
      '2024-12-26 Boxing Day',
    ],
  ],
  [
    'uk-ew',
    2026,
    [
      "2026-01-01 New Year's Day",
      '2026-04-03 Good Friday',
      '2026-04-06 Easter Monday',
      '2026-05-04 Early May Bank Holiday',
      '2026-05-25 Spring Bank Holiday',
      '2026-08-31 Summer Bank Holiday',
      '2026-12-25 Christmas Day',
      '2026-12-28 Boxing Day (substitute day)',
    ],
  ],
  [
    'uk-ew',
    2027,
    [
      "2027-01-01 New Year's Day",
      '2027-03-26 Good Friday',
      '2027-03-29 Easter Monday',
      '2027-05-03 Early May Bank Holiday',
      '2027-05-31 Spring Bank Holiday',
      '2027-08-30 Summer Bank Holiday',
      '2027-12-27 Christmas Day (substitute day)',
      '2027-12-28 Boxing Day (substitute day)',
    ],
  ],
  [
    'us',
    2022,
    [
      // 1 January 2022 is a Saturday: its day off, 31 December 2021, is in the 2021 list.
      '2022-01-17 Martin Luther King Jr. Day',
      "2022-02-21 Washington's Birthday",
      '2022-05-30 Memorial Day',
      '2022-06-20 Juneteenth (substitute day)',
      '2022-07-04 Independence Day',
      '2022-09-05 Labor Day',
      '2022-10-10 Columbus Day',
      '2022-11-11 Veterans Day',
      '2022-11-24 Thanksgiving Day',
      '2022-12-26 Christmas Day (substitute day)',
    ],
  ],
  [
    'us',
    2025,
    [
      "2025-01-01 New Year's Day",
      '2025-01-20 Martin Luther King Jr. Day',
      "2025-02-17 Washington's Birthday",
      '2025-05-26 Memorial Day',
      '2025-06-19 Juneteenth',
      '2025-07-04 Independence Day',
      '2025-09-01 Labor Day',
      '2025-10-13 Columbus Day',
      '2025-11-11 Veterans Day',
      '2025-11-27 Thanksgiving Day',
      '2025-12-25 Christmas Day',
    ],
  ],
  [
    'us',
    2026,
    [
      "2026-01-01 New Year's Day",
      '2026-01-19 Martin Luther King Jr. Day',
      "2026-02-16 Washington's Birthday",
      '2026-05-25 Memorial Day',
      '2026-06-19 Juneteenth',
      '2026-07-03 Independence Day (substitute day)',
      '2026-09-07 Labor Day',
      '2026-10-12 Columbus Day',
      '2026-11-11 Veterans Day',
      '2026-11-26 Thanksgiving Day',
      '2026-12-25 Christmas Day',
    ],
  ],
  [
    'us',
    2027,
    [
      "2027-01-01 New Year's Day",
      '2027-01-18 Martin Luther King Jr. Day',
      "2027-02-15 Washington's Birthday",
      '2027-05-31 Memorial Day',
      '2027-06-18 Juneteenth (substitute day)',
      '2027-07-05 Independence Day (substitute day)',
      '2027-09-06 Labor Day',
      '2027-10-11 Columbus Day',
      '2027-11-11 Veterans Day',
      '2027-11-25 Thanksgiving Day',
      '2027-12-24 Christmas Day (substitute day)',
      // 1 January 2028 is a Saturday, observed on Friday 31 December 2027.
      "2027-12-31 New Year's Day (substitute day)",
    ],
  ],
  [
    'ie',
    2024,
    [
      "2024-01-01 New Year's Day",
      "2024-02-05 St Brigid's Day",
      "2024-03-18 St Patrick's Day (substitute day)",
      '2024-04-01 Easter Monday',
      '2024-05-06 May Bank Holiday',
      '2024-06-03 June Bank Holiday',
      '2024-08-05 August Bank Holiday',
      '2024-10-28 October Bank Holiday',
      '2024-12-25 Christmas Day',
      "2024-12-26 St Stephen's Day",
    ],
  ],
  [
    'ie',
    2025,
    [
      "2025-01-01 New Year's Day",
      "2025-02-03 St Brigid's Day",
      "2025-03-17 St Patrick's Day",
      '2025-04-21 Easter Monday',
      '2025-05-05 May Bank Holiday',
      '2025-06-02 June Bank Holiday',
      '2025-08-04 August Bank Holiday',
      '2025-10-27 October Bank Holiday',
      '2025-12-25 Christmas Day',
      "2025-12-26 St Stephen's Day",
    ],
  ],
  [
    'ie',
    2026,
    [
      "2026-01-01 New Year's Day",
      "2026-02-02 St Brigid's Day",
      "2026-03-17 St Patrick's Day",
      '2026-04-06 Easter Monday',
      '2026-05-04 May Bank Holiday',
      '2026-06-01 June Bank Holiday',
      '2026-08-03 August Bank Holiday',
      '2026-10-26 October Bank Holiday',
      '2026-12-25 Christmas Day',
      "2026-12-28 St Stephen's Day (substitute day)",
    ],
  ],
  [
    'ca',
    2023,
    [
      "2023-01-02 New Year's Day (substitute day)",
      '2023-04-07 Good Friday',
      '2023-05-22 Victoria Day',
      '2023-07-03 Canada Day (substitute day)',
      '2023-09-04 Labour Day',
      '2023-10-02 National Day for Truth and Reconciliation (substitute day)',
      '2023-10-09 Thanksgiving',
      '2023-11-13 Remembrance Day (substitute day)',
      '2023-12-25 Christmas Day',
      '2023-12-26 Boxing Day',
    ],
  ],
  [
    'ca',
    2025,
    [
      "2025-01-01 New Year's Day",
      '2025-04-18 Good Friday',
      '2025-05-19 Victoria Day',
      '2025-07-01 Canada Day',
      '2025-09-01 Labour Day',
      '2025-09-30 National Day for Truth and Reconciliation',
      '2025-10-13 Thanksgiving',
      '2025-11-11 Remembrance Day',
      '2025-12-25 Christmas Day',
      '2025-12-26 Boxing Day',
    ],
  ],
  [
    'ca',
    2027,
    [
      "2027-01-01 New Year's Day",
      '2027-03-26 Good Friday',
      '2027-05-24 Victoria Day',
      '2027-07-01 Canada Day',
      '2027-09-06 Labour Day',
      '2027-09-30 National Day for Truth and Reconciliation',
      '2027-10-11 Thanksgiving',
      '2027-11-11 Remembrance Day',
      '2027-12-27 Christmas Day (substitute day)',
      '2027-12-28 Boxing Day (substitute day)',
    ],
  ],
  [
    'au',
    2024,
    [
      "2024-01-01 New Year's Day",
      '2024-01-26 Australia Day',
      '2024-03-29 Good Friday',
      '2024-04-01 Easter Monday',
      '2024-04-25 Anzac Day',
      '2024-12-25 Christmas Day',
      '2024-12-26 Boxing Day',
    ],
  ],
  [
    'au',
    2025,
    [
      "2025-01-01 New Year's Day",
      '2025-01-27 Australia Day (substitute day)',
      '2025-04-18 Good Friday',
      '2025-04-21 Easter Monday',
      '2025-04-25 Anzac Day',
      '2025-12-25 Christmas Day',
      '2025-12-26 Boxing Day',
    ],
  ],
  [
    'au',
    2026,
    [
      "2026-01-01 New Year's Day",
      '2026-01-26 Australia Day',
      '2026-04-03 Good Friday',
      '2026-04-06 Easter Monday',
      '2026-04-25 Anzac Day',
      '2026-12-25 Christmas Day',
      '2026-12-28 Boxing Day (substitute day)',
    ],
  ],
  [
    'de',
    2025,
    [
      '2025-01-01 Neujahr',
      '2025-04-18 Karfreitag',
      '2025-04-21 Ostermontag',
      '2025-05-01 Tag der Arbeit',
      '2025-05-29 Christi Himmelfahrt',
      '2025-06-09 Pfingstmontag',
      '2025-10-03 Tag der Deutschen Einheit',
      '2025-12-25 1. Weihnachtstag',
      '2025-12-26 2. Weihnachtstag',
    ],
  ],
  [
    'de',
    2026,
    [
      '2026-01-01 Neujahr',
      '2026-04-03 Karfreitag',
      '2026-04-06 Ostermontag',
      '2026-05-01 Tag der Arbeit',
      '2026-05-14 Christi Himmelfahrt',
      '2026-05-25 Pfingstmontag',
      '2026-10-03 Tag der Deutschen Einheit',
      '2026-12-25 1. Weihnachtstag',
      '2026-12-26 2. Weihnachtstag',
    ],
  ],
  [
    'fr',
    2024,
    [
      "2024-01-01 Jour de l'an",
      '2024-04-01 Lundi de Pâques',
      '2024-05-01 Fête du Travail',
      '2024-05-08 Victoire 1945',
      '2024-05-09 Ascension',
      '2024-05-20 Lundi de Pentecôte',
      '2024-07-14 Fête nationale',
      '2024-08-15 Assomption',
      '2024-11-01 Toussaint',
      '2024-11-11 Armistice 1918',
      '2024-12-25 Noël',
    ],
  ],
  [
    'fr',
    2026,
    [
      "2026-01-01 Jour de l'an",
      '2026-04-06 Lundi de Pâques',
      '2026-05-01 Fête du Travail',
      '2026-05-08 Victoire 1945',
      '2026-05-14 Ascension',
      '2026-05-25 Lundi de Pentecôte',
      '2026-07-14 Fête nationale',
      '2026-08-15 Assomption',
      '2026-11-01 Toussaint',
      '2026-11-11 Armistice 1918',
      '2026-12-25 Noël',
    ],
  ],
];

describe('holidaysFor', () => {
  it.each(published)('%s %i matches the published calendar', (region, year, holidays) => {
    expect(lines(region, year)).toEqual(holidays);
  });

  it.each([
    // region, year, a line the list holds
    ['uk-ew', 2022, "2022-01-03 New Year's Day (substitute day)"],
    ['ie', 2030, "2030-02-01 St Brigid's Day"], // 1 February is a Friday
    ['ie', 2030, "2030-03-18 St Patrick's Day (substitute day)"],
    ['ie', 2023, "2023-02-06 St Brigid's Day"],
    ['ca', 2026, '2026-05-18 Victoria Day'], // 24 May is a Sunday
  ])('%s %i holds %s', (region, year, line) => {
    expect(lines(region, year)).toContain(line);
  });

  it('lists every US day off, New Year’s Day observed on 31 December included, in the year it falls in', () => {
    const listed: string[] = [];
    for (let year = 2000; year <= 2060; year++) {
      const list = holidaysFor('us', year);
      expect(
        list.every((h) => h.date.startsWith(`${year}-`)),
        `us ${year}`,
      ).toBe(true);
      listed.push(...list.filter((h) => h.name.startsWith("New Year's Day")).map((h) => h.date));
    }
    // Each observed New Year's Day in exactly one year's list.
    expect(new Set(listed).size).toBe(listed.length);
    // 1 January 2000 and 2061 are Saturdays: the one is observed in 1999, the other in 2060.
    expect(listed).toHaveLength(61);
    expect(listed.at(-1)).toBe('2060-12-31');
    expect(lines('us', 2021).at(-1)).toBe("2021-12-31 New Year's Day (substitute day)");
    expect(lines('us', 2022).some((l) => l.includes('New Year'))).toBe(false);
    expect(lines('us', 2023)[0]).toBe("2023-01-02 New Year's Day (substitute day)");
  });

  it('keeps both holidays of one date, in rule order', () => {
    expect(lines('au', 2011).filter((l) => l.startsWith('2011-04-25'))).toEqual([
      '2011-04-25 Easter Monday',
      '2011-04-25 Anzac Day',
    ]);
    expect(lines('fr', 2008).filter((l) => l.startsWith('2008-05-01'))).toEqual([
      '2008-05-01 Fête du Travail',
      '2008-05-01 Ascension',
    ]);
  });

  it('sorts every calendar by date and moves nothing onto a weekend', () => {
    for (const { id } of holidayRegions) {
      for (let year = 2020; year <= 2040; year++) {
        const list = holidaysFor(id, year);
        const dates = list.map((h) => h.date);
        expect(dates).toEqual([...dates].sort());
        for (const h of list) {
          if (!h.name.endsWith('(substitute day)')) continue;
          expect(utcWeekday(h.date), `${id} ${h.date}`).toBeGreaterThan(0);
          expect(utcWeekday(h.date), `${id} ${h.date}`).toBeLessThan(6);
        }
      }
    }
  });

  it('gives nothing for an unknown region, also for names of the object prototype', () => {
    expect(holidaysFor('xx', 2026)).toEqual([]);
    expect(holidaysFor('constructor', 2026)).toEqual([]);
    expect(holidaysFor('toString', 2026)).toEqual([]);
  });

  it('offers the seven regions in country-list order', () => {
    expect(holidayRegions.map((r) => r.id)).toEqual(['uk-ew', 'us', 'ie', 'ca', 'au', 'de', 'fr']);
  });
});
