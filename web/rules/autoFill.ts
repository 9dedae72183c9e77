// Whether a member's new periods are pre-filled from the previous period,
// and the copy that pre-fills them.
import { useAllocationStore } from '../data/allocationStore';
import { dbListAutoFillMembers } from '../data/autoFillMembers';
import { withChanges } from '../data/cellMap';
import { allocationKey } from '../data/keys';
import { isActivePlanner } from '../data/plannerStore';
import type { AllocationCategory, AllocationChange, AllocationMap, Period } from '../data/types';

/**
 * A member's own setting wins when it is 1 (on) or 0 (off); any other value
 * follows the planner's default, which is on only when it equals 1.
 */
export function effectiveAutoFill(memberSetting: number, plannerDefault: number): boolean {
  if (memberSetting === 1) return true;
  if (memberSetting === 0) return false;
  return plannerDefault === 1;
}

export interface AutoFillCopyInput {
  plannerId: number;
  /** The last period before the new one. */
  previousPeriod: Period;
  newPeriodId: number;
  /** The categories and allocation map as they were when the period was added. */
  categories: readonly AllocationCategory[];
  allocations: AllocationMap;
}

/**
 * Copies the previous period's non-zero values of every auto-filled member
 * into the new period: shown at once, then stored. Failures are ignored: the
 * new period stays, and values already shown stay until the next load.
 */
export async function autoFillNewPeriod(input: AutoFillCopyInput): Promise<void> {
  const { plannerId, previousPeriod, newPeriodId, categories, allocations } = input;
  try {
    const memberIds = await dbListAutoFillMembers(plannerId);
    if (memberIds.length === 0) return;
    const store = useAllocationStore.getState();
    const changes: AllocationChange[] = [];
    const shown: Array<readonly [string, number]> = [];
    for (const memberId of memberIds) {
      for (const category of categories) {
        const value = allocations.get(allocationKey(memberId, previousPeriod.id, category.id));
        if (value === undefined || !(value > 0)) continue;
        changes.push({
          memberId,
          periodId: newPeriodId,
          categoryId: category.id,
          percentage: value,
        });
        shown.push([allocationKey(memberId, newPeriodId, category.id), value]);
      }
    }
    if (changes.length === 0) return;
    // Another planner's map must not receive this planner's keys.
    if (isActivePlanner(plannerId)) {
      useAllocationStore.setState({ allocations: withChanges(store.allocations, shown) });
    }
    await store.applyAllocationChanges(changes);
  } catch (error) {
    console.error('Auto-fill of the new period failed:', error);
  }
}
