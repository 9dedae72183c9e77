// Pure pieces of the absences page: the member list and what makes each
// dialog's input complete.
import type { Department, PublicHoliday } from '../model/types';
import { UNKNOWN_MEMBER } from '../texts/absences';

/** The holiday of the planner already on that day, which a second one may not join. */
export function holidayOnDay(
  holidays: readonly Pick<PublicHoliday, 'date' | 'name'>[],
  day: string,
): Pick<PublicHoliday, 'date' | 'name'> | undefined {
  return holidays.find((h) => h.date === day);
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

export function memberNameOf(members: readonly MemberChoice[], memberId: number): string {
  return members.find((m) => m.id === memberId)?.name ?? UNKNOWN_MEMBER;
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

/** The import dialog's years: last year, this year and the three after (by the local clock). */
export function importYears(now: Date = new Date()): number[] {
  const year = now.getFullYear();
  return [year - 1, year, year + 1, year + 2, year + 3];
}
