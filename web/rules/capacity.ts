// Capacity, load and FTE figures. Two measures live side by side: the grid
// compares a member's total percentage with the member's capacity percentage,
// while the FTE figures count each percentage as percentage / 100 × FTE.
import { projectAllocationKey } from '../model/keys';
import {
  categoryKindOf,
  type AllocationCategory,
  type CategoryKind,
  type Period,
  type ProjectAllocationMap,
  type TeamMember,
} from '../model/types';

export type LoadLevel = 'empty' | 'ok' | 'warn' | 'over';

export type MemberFte = Pick<TeamMember, 'id' | 'fte'>;

/** One period's effective capacity in FTE, each figure to one decimal. */
export interface EffectiveCapacityRow {
  periodId: number;
  periodName: string;
  capacity: number;
  delivery: number;
  overhead: number;
  absence: number;
  free: number;
  overCommitted: number;
}

/** One category's FTE in one period, as the dashboard's totals query gives it. */
export interface PeriodTotalRow {
  period_id: number;
  period_name: string;
  category_name: string;
  category_color: string;
  total_fte: number;
}

/** Rounds to one decimal, halves toward positive infinity (0.25 → 0.3, −0.25 → −0.2). */
export function roundTo1(value: number): number {
  return Math.round(value * 10) / 10;
}

/** An FTE figure rounded by `roundTo1` and always printed with its decimal (12.0). */
export function formatOneDecimal(value: number): string {
  return roundTo1(value).toFixed(1);
}

/**
 * The total percentage at which a member counts as fully loaded: FTE × 100
 * rounded, halves up; 100 when that gives 0. A missing FTE counts as 1.
 */
export function memberCapacityPercent(fte: number | null | undefined): number {
  const value = typeof fte === 'number' && Number.isFinite(fte) ? fte : 1;
  const capacity = Math.round(hundredfold(value));
  return capacity === 0 ? 100 : capacity;
}

/**
 * The value × 100 of the decimal the number is written as: 0.575 is stored as
 * 0.57499999…, whose binary product would round to 57 instead of 58. Moving
 * the decimal point in its shortest text gives 57.5 exactly.
 */
function hundredfold(value: number): number {
  const text = String(value);
  return text.includes('e') ? value * 100 : Number(`${text}e2`);
}

/** The load level of a total against a capacity; each bound belongs to the lower level. */
export function loadLevel(total: number, capacityPercent: number): LoadLevel {
  if (total === 0) return 'empty';
  if (total <= 0.8 * capacityPercent) return 'ok';
  if (total <= capacityPercent) return 'warn';
  return 'over';
}

/**
 * The FTE-weighted mean of the members' totals in a period; 0 when the FTE
 * sum is 0 or less. `memberPeriodTotal` is the allocation store's total selector.
 */
export function teamAverageLoad(
  members: readonly MemberFte[],
  periodId: number,
  memberPeriodTotal: (memberId: number, periodId: number) => number,
): number {
  let weighted = 0;
  let fteSum = 0;
  for (const member of members) {
    weighted += memberPeriodTotal(member.id, periodId) * member.fte;
    fteSum += member.fte;
  }
  return fteSum > 0 ? weighted / fteSum : 0;
}

/** The FTE a project receives in a period from the planner's members, to one decimal. */
export function projectFteInPeriod(
  projectId: number,
  periodId: number,
  members: readonly MemberFte[],
  projectAllocations: ProjectAllocationMap,
): number {
  let fte = 0;
  for (const member of members) {
    const percentage =
      projectAllocations.get(projectAllocationKey(member.id, periodId, projectId)) ?? 0;
    fte += (percentage / 100) * member.fte;
  }
  return roundTo1(fte);
}

/**
 * One row per period, in period order: the FTE given to delivery, overhead
 * and absence categories against the planner's total FTE. Unknown kinds and
 * unknown category names count as delivery; free and over-committed come
 * from the unrounded sums.
 */
export function computeEffectiveCapacity(
  periods: readonly Pick<Period, 'id' | 'name'>[],
  periodTotals: readonly PeriodTotalRow[],
  categories: readonly Pick<AllocationCategory, 'name' | 'kind'>[],
  capacity: number,
): EffectiveCapacityRow[] {
  const kindByName = new Map<string, CategoryKind>();
  for (const category of categories) kindByName.set(category.name, categoryKindOf(category.kind));

  return periods.map((period) => {
    let delivery = 0;
    let overhead = 0;
    let absence = 0;
    for (const row of periodTotals) {
      if (row.period_id !== period.id) continue;
      const kind = kindByName.get(row.category_name);
      if (kind === 'absence') absence += row.total_fte;
      else if (kind === 'overhead') overhead += row.total_fte;
      else delivery += row.total_fte;
    }
    const used = delivery + overhead + absence;
    return {
      periodId: period.id,
      periodName: period.name,
      capacity: roundTo1(capacity),
      delivery: roundTo1(delivery),
      overhead: roundTo1(overhead),
      absence: roundTo1(absence),
      free: roundTo1(Math.max(0, capacity - used)),
      overCommitted: roundTo1(Math.max(0, used - capacity)),
    };
  });
}
