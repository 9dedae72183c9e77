// Pure pieces of the absences page: date texts, the member list, the
// confirmation texts and what makes each dialog's input complete.
import { format } from 'date-fns';
import type { Department, PublicHoliday, TimeOff } from '../model/types';
import { tryParseDay } from '../rules/periods';
import { plural } from '../rules/plural';

/** A "yyyy-MM-dd" day as "Mon 6 Jan 2025"; text that names no day shows as it stands. */
export function formatAbsenceDate(day: string): string {
  const date = tryParseDay(day);
  return date ? format(date, 'EEE d MMM yyyy') : day;
}

/** The holiday of the planner already on that day, which a second one may not join. */
export function holidayOnDay(
  holidays: readonly Pick<PublicHoliday, 'date' | 'name'>[],
  day: string,
): Pick<PublicHoliday, 'date' | 'name'> | undefined {
  return holidays.find((h) => h.date === day);
}

/** Why a holiday cannot be added on a day that has one. */
export function holidayTakenText(holiday: Pick<PublicHoliday, 'date' | 'name'>): string {
  return `There is already a public holiday on ${formatAbsenceDate(holiday.date)}: "${holiday.name}"`;
}

/** A "yyyy-MM-dd" day as "Fri 25 Dec", for the import preview. */
export function formatHolidayPreviewDate(day: string): string {
  const date = tryParseDay(day);
  return date ? format(date, 'EEE d MMM') : day;
}

export interface MemberChoice {
  id: number;
  name: string;
  teamName: string;
}

/** Every member of the tree in department, team and member order. */
export function memberChoices(departments: readonly Department[]): MemberChoice[] {
  return departments.flatMap((department) =>
    department.teams.flatMap((team) =>
      team.members.map((member) => ({ id: member.id, name: member.name, teamName: team.name })),
    ),
  );
}

export const UNKNOWN_MEMBER = 'Unknown member';

export function memberNameOf(members: readonly MemberChoice[], memberId: number): string {
  return members.find((m) => m.id === memberId)?.name ?? UNKNOWN_MEMBER;
}

/** The first day, and " – " and the last day when they differ. */
export function absenceRange(startDate: string, endDate: string): string {
  const first = formatAbsenceDate(startDate);
  return startDate === endDate ? first : `${first} – ${formatAbsenceDate(endDate)}`;
}

export function timeOffDeleteDescription(
  memberName: string,
  timeOff: Pick<TimeOff, 'start_date' | 'end_date'>,
): string {
  return `Delete ${memberName}'s time off (${absenceRange(timeOff.start_date, timeOff.end_date)})? Their Leave allocation will be recalculated.`;
}

export function holidayDeleteDescription(holiday: { name: string; date: string }): string {
  return `Delete "${holiday.name}" (${formatAbsenceDate(holiday.date)})? Everyone's Leave allocation will be recalculated.`;
}

/** Whether the time-off dialog may add: a member, both days, and the last not before the first. */
export function canAddTimeOff(
  memberId: number | null,
  startDate: string,
  endDate: string,
): boolean {
  return memberId !== null && startDate !== '' && endDate !== '' && endDate >= startDate;
}

export function canAddHoliday(date: string, name: string): boolean {
  return date !== '' && name.trim() !== '';
}

/** "Add 1 Holiday", "Add 11 Holidays". */
export function importButtonLabel(count: number): string {
  return `Add ${plural(count, 'Holiday')}`;
}

/** The import dialog's years: last year, this year and the three after (by the local clock). */
export function importYears(now: Date = new Date()): number[] {
  const year = now.getFullYear();
  return [year - 1, year, year + 1, year + 2, year + 3];
}
