// Whether a member's new periods are pre-filled from the previous period,
// and which values the pre-fill copies.
import type { AllocationChange } from '../model/types';

/**
 * A member's own setting wins when it is 1 (on) or 0 (off); any other value
 * follows the planner's default, which is on only when it equals 1.
 */
export function effectiveAutoFill(memberSetting: number, plannerDefault: number): boolean {
  if (memberSetting === 1) return true;
  if (memberSetting === 0) return false;
  return plannerDefault === 1;
}

export interface AutoFillInput {
  /** The members whose auto-fill is on, in the order to copy them. */
  memberIds: readonly number[];
  /** Every category, in category order. */
  categoryIds: readonly number[];
  /** The last period before the new one. */
  previousPeriodId: number;
  newPeriodId: number;
  /** A value of the previous period as it was when the period was added; undefined when none. */
  valueOf: (memberId: number, periodId: number, categoryId: number) => number | undefined;
}

/**
 * The changes that give the new period each member's values above 0 of the
 * previous period, member by member and, within a member, in category order.
 */
export function autoFillChanges(input: AutoFillInput): AllocationChange[] {
  const { memberIds, categoryIds, previousPeriodId, newPeriodId, valueOf } = input;
  const changes: AllocationChange[] = [];
  for (const memberId of memberIds) {
    for (const categoryId of categoryIds) {
      const value = valueOf(memberId, previousPeriodId, categoryId);
      if (value === undefined || !(value > 0)) continue;
      changes.push({ memberId, periodId: newPeriodId, categoryId, percentage: value });
    }
  }
  return changes;
}
