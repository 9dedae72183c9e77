// What the slices share: the ordered writes of cells and notes, the load
// ordering, the planner the maps show, and the optimistic bulk write.
import { allocationKey, parseAllocationKey } from '../../model/keys';
import { CellMap, percentageValue, withChanges } from '../../model/cellMap';
import type { AllocationChange } from '../../model/types';
import { dbApplyAllocations, dbGetAllocation, dbListAllocationValues } from '../allocations';
import { failureTitle, revertAndReadBack, type FailedWrite } from '../failedWrites';
import { KeyedWrites } from '../keyedWrites';
import { PlannerLoads } from '../plannerLoads';
import { isActivePlanner, usePlannerStore } from '../plannerStore';
import type { GetAllocationState, SetAllocationState } from './state';
import { logTitles, reportFailure } from './toasts';

/** Writes of allocation cells and of cell notes, each ordered per key. */
export const allocationWrites = new KeyedWrites();
export const noteWrites = new KeyedWrites();

export const loads = new PlannerLoads();

/**
 * The planner whose values the maps hold: the one of the last load stored.
 * After a switch the maps keep the previous planner's values until the new
 * planner's load stores, so a load must not take values from them then.
 */
export const shownPlanner = { plannerId: null as number | null };

export function activePlannerId(): number | null {
  return usePlannerStore.getState().activePlannerId;
}

export function changeKey(change: AllocationChange): string {
  return allocationKey(change.memberId, change.periodId, change.categoryId);
}

/** One read for one key; for several, the planner's rows. */
export async function readAllocations(keys: readonly string[], plannerId: number) {
  const stored = new Map<string, number>();
  if (keys.length === 1) {
    const { memberId, periodId, categoryId } = parseAllocationKey(keys[0]);
    const value = await dbGetAllocation(memberId, periodId, categoryId);
    if (value !== null) stored.set(keys[0], value);
  } else {
    const all = CellMap.fromMembers(await dbListAllocationValues(plannerId));
    for (const key of keys) {
      const value = all.get(key);
      if (value !== undefined) stored.set(key, value);
    }
  }
  return stored;
}

/**
 * The planner the undo list was made in: its undo writes under that planner
 * even when another one is shown by then, so that planner's next load waits
 * for it and shows what it stored.
 */
export const undoOwner = { plannerId: null as number | null };

/** Sends a list of changes; `dbApplyAllocations` unless said otherwise. */
export type SendChanges = (changes: readonly AllocationChange[]) => Promise<void>;

/** Writes a list of changes in order with the cell edits of the same keys. */
export function writeChanges(
  changes: readonly AllocationChange[],
  plannerId: number | null,
  send: SendChanges = dbApplyAllocations,
) {
  return allocationWrites.run(changes.map(changeKey), () => send(changes), plannerId);
}

export type ApplyOptimistically = (
  plannerId: number | null,
  changes: readonly AllocationChange[],
  failureTitle: string,
  undo?: AllocationChange[] | null,
  send?: SendChanges,
) => Promise<boolean>;

/**
 * Shows `changes` at once (unless another planner is active) and stores them
 * in one transaction; on failure reports, reverts and reads back what is
 * stored. `undo` replaces the undo list, and a failure drops it; without
 * `undo` the list is left alone.
 */
export function optimisticChanges(
  set: SetAllocationState,
  get: GetAllocationState,
): ApplyOptimistically {
  const revertAllocations = (plannerId: number | null, entries: readonly FailedWrite<number>[]) =>
    revertAndReadBack({
      writes: allocationWrites,
      plannerId,
      shown: () => get().allocations,
      show: (allocations) => set({ allocations }),
      entries,
      read: readAllocations,
      readFailure: logTitles.readBackAllocations,
    });

  return async (plannerId, changes, title, undo, send) => {
    const previous = get().allocations;
    const shows = plannerId === null || isActivePlanner(plannerId);
    const next = shows
      ? withChanges(
          previous,
          changes.map((c) => [changeKey(c), percentageValue(c.percentage)] as const),
        )
      : previous;
    if (undo !== undefined) {
      undoOwner.plannerId = plannerId;
      set({ allocations: next, lastBulkUndo: undo });
    } else if (shows) set({ allocations: next });
    const outcome = await writeChanges(changes, plannerId, send);
    if (outcome.ok) return true;
    if (undo !== undefined) set({ lastBulkUndo: null });
    const open = [...new Set(changes.map(changeKey))].filter((key) => !outcome.superseded(key));
    // Another planner's values are not on screen: what it held before is not known there.
    const written = new Map(changes.map((c) => [changeKey(c), percentageValue(c.percentage)]));
    const stored = await revertAllocations(
      plannerId,
      open.map((key) =>
        shows
          ? { key, failed: next.get(key), previous: previous.get(key) }
          : { key, failed: written.get(key), previous: undefined, previousKnown: false },
      ),
    );
    reportFailure(failureTitle(title, stored), outcome.error);
    return false;
  };
}
