// Period management from the grid's header: add a period after the last one,
// remove the last one, edit one, copy the previous period's allocations.
import { toast } from 'sonner';
import { useAbsenceStore } from '../data/absenceStore';
import { useAllocationStore } from '../data/allocationStore';
import { reportError } from '../data/errors';
import { usePlannerStore } from '../data/plannerStore';
import type { Period, TeamMember } from '../model/types';
import { nextPeriod } from '../rules/periods';
import { showBulkUndoToast } from './bulkUndoToast';
import { periodActionTexts as texts } from '../texts/grid';

/**
 * Stores the period after the last one (pre-filled for the members whose
  let filled: number | null;
  try {
    filled = await allocations.addPeriod(planner.id, next.name, next.startDate, next.endDate);
  } catch (error) {
    // Nothing was shown before the period was stored.
    reportError(texts.addFailed, error);
    return;
  }
 */
export async function addNextPeriod(): Promise<void> {
  const planner = usePlannerStore.getState().getActivePlanner();
  const allocations = useAllocationStore.getState();
  const { periods } = allocations;
  const last = periods.at(-1);
  if (!planner || !last) return;
  const next = nextPeriod(
    last,
    planner.view_type,
    planner.sprint_length_days,
    periods.length,
    periods.map((p) => p.name),
  );
  if (!next) throw new Error(texts.cannotAdd(planner.view_type));
  let filled: number | null;
  try {
    filled = await allocations.addPeriod(planner.id, next.name, next.startDate, next.endDate);
  } catch (error) {
    // Nothing was shown before the period was stored.
    reportError(texts.addFailed, error);
    return;
  }
  await useAbsenceStore.getState().applyLeave(planner.id);

  // Only the members that received values count; a failed pre-fill has reported itself.
  if (filled) {
    toast.success(texts.added(next.name), {
      description: texts.autoFilled(filled),
    });
  } else {
    toast.success(texts.added(next.name));
  }
}

/** The members (in row order) with a total above 0 in the period. */
export function membersWithAllocations(
  periodId: number,
  members: readonly Pick<TeamMember, 'id'>[],
): number {
  const store = useAllocationStore.getState();
  return members.filter((m) => store.getMemberPeriodTotal(m.id, periodId) > 0).length;
}

export async function removePeriodNow(plannerId: number, period: Period): Promise<void> {
  try {
    await useAllocationStore.getState().removePeriod(plannerId, period.id);
  } catch (error) {
    // The period leaves the grid only once its delete is stored.
    reportError(texts.removeFailed, error);
    return;
  }
  toast.success(texts.removed(period.name));
}

export function removeConfirmationText(count: number): string {
  return texts.removeConfirmation(count);
}

export interface PeriodEdit {
  name: string;
  startDate: string;
  endDate: string;
  note: string;
}

/** A period name already used by another period of the planner, letter case aside. */
export function isDuplicatePeriodName(
  name: string,
  periodId: number,
  periods: readonly Pick<Period, 'id' | 'name'>[],
): boolean {
  const wanted = name.toLowerCase();
  return periods.some((p) => p.id !== periodId && p.name.toLowerCase() === wanted);
}

/** Stores an edit; a change of dates derives Leave again before the toast. */
export async function savePeriodEdit(original: Period, edit: PeriodEdit): Promise<void> {
  const datesChanged = edit.startDate !== original.start_date || edit.endDate !== original.end_date;
  const saved = await useAllocationStore
    .getState()
    .updatePeriod(original.id, edit.name, edit.startDate, edit.endDate, edit.note);
  if (!saved) return;
  if (datesChanged) await useAbsenceStore.getState().applyLeave(original.planner_id);
  toast.success(texts.updated(edit.name));
}

/** Replaces the period's allocations with those of the period before it. */
export async function copyFromPreviousPeriod(periodId: number): Promise<void> {
  const store = useAllocationStore.getState();
  const { periods } = store;
  const index = periods.findIndex((p) => p.id === periodId);
  if (index <= 0) return;
  const previous = periods[index - 1];
  const target = periods[index];
  if (await store.copyPeriod(previous.id, target.id)) {
    showBulkUndoToast(texts.copied(previous.name, target.name));
  }
}
