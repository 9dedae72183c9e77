// What the member sheet draws about one member: where it sits in the tree, its
// load per period against its capacity, and its time-off dates.
import { format } from 'date-fns';
import type { Department, Team, TeamMember } from '../model/types';
import { loadLevel, memberCapacityPercent } from '../rules/capacity';
import { tryParseDay } from '../rules/periods';
import { memberSheetTexts } from '../texts/organisation';

export interface MemberPlace {
  member: TeamMember;
  team: Team;
  department: Department;
}

/** Searches departments, then their teams, then the teams' members. */
export function findMemberPlace(
  departments: readonly Department[],
  memberId: number | null,
): MemberPlace | undefined {
  if (memberId === null) return undefined;
  for (const department of departments) {
    for (const team of department.teams) {
      const member = team.members.find((m) => m.id === memberId);
      if (member) return { member, team, department };
    }
  }
  return undefined;
}

export type BarTone = 'ok' | 'warn' | 'over';

export interface PeriodBar {
  /** Share of the track filled, 0 to 100. */
  fill: number;
  tone: BarTone;
}

/** A period's bar: filled in proportion to the capacity, never past the track. */
export function periodBar(total: number, capacity: number): PeriodBar {
  const level = loadLevel(total, capacity);
  return {
    fill: Math.max(0, Math.min(100, (total / Math.max(capacity, 1)) * 100)),
    tone: level === 'empty' ? 'ok' : level,
  };
}

/** The note under the bars of a member whose capacity is not 100, else null. */
export function capacityNote(fte: number): string | null {
  const capacity = memberCapacityPercent(fte);
  return capacity === 100 ? null : memberSheetTexts.capacityNote(capacity, fte);
}

/** "3 Mar" for one day, "3 Mar – 7 Mar 2026" for a range; a date that cannot be read shows as stored. */
export function timeOffDates(startDate: string, endDate: string): string {
  const start = tryParseDay(startDate);
  const first = start ? format(start, 'd MMM') : startDate;
  if (endDate === startDate) return first;
  const end = tryParseDay(endDate);
  return `${first} – ${end ? format(end, 'd MMM yyyy') : endDate}`;
}
