// The active planner's periods: load, add (with its auto-fill), edit, copy,
// regenerate and remove.
import { autoFillChanges } from '../../rules/autoFill';
import { allocationKey, parseAllocationKey } from '../../model/keys';
import type {
  AllocationCategory,
  AllocationChange,
  AllocationMap,
  Period,
} from '../../model/types';
import { dbCopyPeriodAllocations } from '../allocations';
import { dbListAutoFillMembers } from '../autoFillMembers';
import {
  dbDeletePeriod,
  dbInsertPeriod,
  dbListPeriods,
  dbReplacePlannerPeriods,
  dbUpdatePeriod,
} from '../periods';
import { dbSavePlannerSettings } from '../planners';
import { readInTurn } from '../plannerLoads';
import { isActivePlanner } from '../plannerStore';
import type { GetAllocationState, PeriodsSlice, SetAllocationState } from './state';
import { failures, reportFailure } from './toasts';
import { allocationWrites, undoOwner, type ApplyOptimistically } from './writing';

export function createPeriodsSlice(
  set: SetAllocationState,
  get: GetAllocationState,
  applyOptimistically: ApplyOptimistically,
): PeriodsSlice {
  /**
   * Copies the previous period's values of the members whose auto-fill is on
   * into the new period, from the map as it was when the period was asked
   * for; answers how many members received values, or null when that failed
   * (nothing of it is then stored).
   */
  const autoFillNewPeriod = async (
    plannerId: number,
    previousPeriodId: number,
    newPeriodId: number,
    categories: readonly AllocationCategory[],
    allocations: AllocationMap,
  ): Promise<number | null> => {
    let changes: AllocationChange[];
    try {
      const memberIds = await dbListAutoFillMembers(plannerId);
      changes = autoFillChanges({
        memberIds,
        categoryIds: categories.map((c) => c.id),
        previousPeriodId,
        newPeriodId,
        valueOf: (memberId, periodId, categoryId) =>
          allocations.get(allocationKey(memberId, periodId, categoryId)),
      });
    } catch (error) {
      reportFailure(failures.autoFill, error);
      return null;
    }
    if (changes.length === 0) return 0;
    const stored = await applyOptimistically(plannerId, changes, failures.autoFillReverted);
    return stored ? new Set(changes.map((change) => change.memberId)).size : null;
  };

  return {
    periods: [],

    async loadPeriods(plannerId, reached) {
      const read = await readInTurn(dbListPeriods(plannerId), reached);
      if (read && isActivePlanner(plannerId)) set({ periods: read.value });
    },

    async copyPeriod(sourcePeriodId, targetPeriodId) {
      const current = get().allocations;
      const undo: AllocationChange[] = [];
      const recorded = new Set<string>();
      const record = (memberId: number, categoryId: number) => {
        const key = allocationKey(memberId, targetPeriodId, categoryId);
        if (recorded.has(key)) return;
        recorded.add(key);
        undo.push({
          memberId,
          periodId: targetPeriodId,
          categoryId,
          percentage: current.get(key) ?? 0,
        });
      };
      for (const key of current.keys()) {
        const { memberId, periodId, categoryId } = parseAllocationKey(key);
        if (periodId === targetPeriodId || periodId === sourcePeriodId)
          record(memberId, categoryId);
      }
      try {
        // After every earlier cell write, so none of them lands inside the copy.
        await allocationWrites.exclusive(() =>
          dbCopyPeriodAllocations(sourcePeriodId, targetPeriodId),
        );
      } catch (error) {
        reportFailure(failures.copyPeriod, error);
        return false;
      }
      const { periods } = get();
      undoOwner.plannerId = periods[0]?.planner_id ?? null;
      set({ lastBulkUndo: undo });
      if (periods.length > 0) await get().loadAllocations(periods[0].planner_id);
      return true;
    },

    async regeneratePeriods(plannerId, periods, settings) {
      // After every earlier cell write: none of them may land on a period that goes.
      await allocationWrites.exclusive(() =>
        settings
          ? dbSavePlannerSettings(plannerId, settings, periods)
          : dbReplacePlannerPeriods(plannerId, periods),
      );
      await get().loadPeriods(plannerId);
    },

    async addPeriod(plannerId, name, startDate, endDate) {
      const { periods, categories, allocations } = get();
      const sortOrder = periods.length;
      const previousPeriod = periods.at(-1);
      const id = await dbInsertPeriod(plannerId, name, startDate, endDate, sortOrder);
      const period: Period = {
        id,
        planner_id: plannerId,
        name,
        start_date: startDate,
        end_date: endDate,
        sort_order: sortOrder,
        note: '',
      };
      // Another planner's list must not receive it; its pre-fill is stored all the same.
      if (isActivePlanner(plannerId)) set((s) => ({ periods: [...s.periods, period] }));
      if (!previousPeriod) return 0;
      return autoFillNewPeriod(plannerId, previousPeriod.id, id, categories, allocations);
    },

    async updatePeriod(periodId, name, startDate, endDate, note) {
      try {
        await dbUpdatePeriod(periodId, name, startDate, endDate, note);
      } catch (error) {
        reportFailure(failures.updatePeriod, error);
        return false;
      }
      set((s) => ({
        periods: s.periods.map((p) =>
          p.id === periodId ? { ...p, name, start_date: startDate, end_date: endDate, note } : p,
        ),
      }));
      return true;
    },

    async removePeriod(_plannerId, periodId) {
      await allocationWrites.exclusive(() => dbDeletePeriod(periodId));
      set((s) => ({ periods: s.periods.filter((p) => p.id !== periodId) }));
    },
  };
}
