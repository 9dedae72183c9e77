// What the grid derives from the stores: row and column order, the visible
// teams, time-off marks, holiday names per period, auto-fill states and the
// over/spare lists of the current period. Pure functions of their inputs.
import type { Department, Period, PublicHoliday, Team, TeamMember, TimeOff } from '../model/types';
import { effectiveAutoFill } from '../rules/autoFill';
import { memberCapacityPercent } from '../rules/capacity';

/** The teams that have members, department by department; departments have no row. */
export function visibleTeams(departments: readonly Department[]): Team[] {
  return departments.flatMap((department) => department.teams.filter((t) => t.members.length > 0));
}

/**
 * For each member with time off, the ids of the periods that a time-off row
 * overlaps (dates compare as text, both ranges inclusive).
 */
export function timeOffPeriods(
  timeOff: readonly Pick<TimeOff, 'member_id' | 'start_date' | 'end_date'>[],
  periods: readonly Pick<Period, 'id' | 'start_date' | 'end_date'>[],
): Map<number, Set<number>> {
  const marks = new Map<number, Set<number>>();
  for (const record of timeOff) {
    for (const period of periods) {
      if (record.start_date <= period.end_date && record.end_date >= period.start_date) {
        let set = marks.get(record.member_id);
        if (!set) marks.set(record.member_id, (set = new Set()));
        set.add(period.id);
      }
    }
  }
  return marks;
}

/** Names of the public holidays inside each period, in the order of `holidays`. */
export function holidayNamesByPeriod(
  periods: readonly Pick<Period, 'id' | 'start_date' | 'end_date'>[],
  holidays: readonly Pick<PublicHoliday, 'date' | 'name'>[],
): Map<number, string[]> {
  const names = new Map<number, string[]>();
  for (const period of periods) {
    const inside = holidays
      .filter((h) => h.date >= period.start_date && h.date <= period.end_date)
      .map((h) => h.name);
    if (inside.length > 0) names.set(period.id, inside);
  }
  return names;
}

/** Whether new periods are pre-filled, per member. */
export function autoFillStates(
  members: readonly Pick<TeamMember, 'id' | 'auto_fill_periods'>[],
  plannerDefault: number,
): Map<number, boolean> {
  return new Map(
    members.map((m) => [m.id, effectiveAutoFill(m.auto_fill_periods, plannerDefault)]),
  );
}

export interface LoadDelta {
  memberId: number;
  name: string;
  delta: number;
}

export interface OverSpare {
  over: LoadDelta[];
  spare: LoadDelta[];
}

/**
 * Members above and below their capacity in a period, each list by delta,
 * largest first; equal deltas keep row order (the sort is stable).
 */
export function overSpareLists(
  members: readonly Pick<TeamMember, 'id' | 'name' | 'fte'>[],
  total: (memberId: number) => number,
): OverSpare {
  const over: LoadDelta[] = [];
  const spare: LoadDelta[] = [];
  for (const member of members) {
    const capacity = memberCapacityPercent(member.fte);
    const sum = total(member.id);
    if (sum > capacity)
      over.push({ memberId: member.id, name: member.name, delta: sum - capacity });
    else if (sum < capacity) {
      spare.push({ memberId: member.id, name: member.name, delta: capacity - sum });
    }
  }
  const byDelta = (a: LoadDelta, b: LoadDelta) => b.delta - a.delta;
  return { over: over.sort(byDelta), spare: spare.sort(byDelta) };
}

/** The period's start date without its year, as it stands in the text ("03-14"). */
export function startWithoutYear(startDate: string): string {
  return startDate.slice(5);
}

/** The period menu's place: inside the window, 8 px from its edges. */
export function menuPosition(
  x: number,
  y: number,
  windowWidth: number,
  windowHeight: number,
  menuWidth: number,
  menuHeight: number,
): { left: number; top: number } {
  return {
    left: Math.max(8, Math.min(x, windowWidth - menuWidth)),
    top: Math.max(8, Math.min(y, windowHeight - menuHeight)),
  };
}
