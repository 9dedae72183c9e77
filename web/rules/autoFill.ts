// Whether a member's new periods are pre-filled from the previous period.

/**
 * A member's own setting wins when it is 1 (on) or 0 (off); any other value
 * follows the planner's default, which is on only when it equals 1.
 */
export function effectiveAutoFill(memberSetting: number, plannerDefault: number): boolean {
  if (memberSetting === 1) return true;
  if (memberSetting === 0) return false;
  return plannerDefault === 1;
}

// Stand-in for the auto-fill copy until it lands here; replace freely.
import type { AllocationCategory, AllocationMap, Period } from '../data/types';
export interface AutoFillCopyInput {
  plannerId: number;
  previousPeriod: Period;
  newPeriodId: number;
  /** The categories and allocation map as they were when the period was added. */
  categories: readonly AllocationCategory[];
  allocations: AllocationMap;
}
export async function autoFillNewPeriod(_input: AutoFillCopyInput): Promise<void> {}
