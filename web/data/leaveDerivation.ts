// The leave derivation as an action: Leave is derived from what the database
// holds (periods, members, time off, holidays, stored Leave), and the values
// that differ are written in one transaction and shown.
// Derivations run one at a time: one asked for while another runs starts
// after it has ended, from what is stored then, so the last one always leaves
// the Leave that the rule gives for the stored data.
import { toast } from 'sonner';
import { computeLeave, findLeaveCategory, leaveChanges } from '../rules/leave';
import { dbReadLeaveInputs } from './absences';
import { useAllocationStore } from './allocationStore';
import { dbListCategories } from './categories';
import { reportError } from './errors';
import { cellKey } from '../model/keys';
import { isActivePlanner } from './plannerStore';
import type { ApplyLeaveOptions } from '../model/types';
import { absenceStoreTexts as texts } from '../texts/absences';

let running: Promise<void> = Promise.resolve();

/**
 * Derives Leave for the planner and writes what differs from the stored
 * values, after any derivation already running. Reports its own failures;
 * a failed write stores nothing.
 */
export function applyLeave(plannerId: number, options: ApplyLeaveOptions = {}): Promise<void> {
  const derivation = running.then(() => deriveLeave(plannerId, options));
  running = derivation;
  return derivation;
}

async function deriveLeave(plannerId: number, options: ApplyLeaveOptions): Promise<void> {
  const { periods } = useAllocationStore.getState();
  if (periods.length === 0 || periods[0].planner_id !== plannerId) return;
  try {
    const { categories } = useAllocationStore.getState();
    const leave = findLeaveCategory(categories.length > 0 ? categories : await dbListCategories());
    if (!leave) return;
    const stored = await dbReadLeaveInputs(plannerId, leave.id);
    if (stored.memberIds.length === 0) return;
    // Only the active planner is shown; another one is derived when it is loaded.
    if (!isActivePlanner(plannerId)) return;

    const entries = computeLeave(
      stored.periods,
      stored.memberIds,
      stored.timeOff,
      stored.holidays,
      new Set(options.forceMemberIds ?? []),
    );
    const changes = leaveChanges(
      entries,
      leave.id,
      (memberId, periodId) => stored.leave.get(cellKey(memberId, periodId)) ?? 0,
    );
    if (changes.length === 0) return;

    await useAllocationStore.getState().applyAllocationChanges(plannerId, changes);
    if (options.announce) {
      const count = new Set(changes.map((change) => change.memberId)).size;
      toast.success(texts.leaveRecalculated(count));
    }
  } catch (error) {
    reportError(texts.leaveFailed, error);
  }
}
