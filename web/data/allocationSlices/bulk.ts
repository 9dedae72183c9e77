// Changes of many cells at once: fills and paste, their one-step undo, and
// changes computed elsewhere (derived Leave).
import { allocationKey } from '../../model/keys';
import { percentageValue, withChanges } from '../../model/cellMap';
import type { AllocationChange } from '../../model/types';
import { dbRestoreAllocations } from '../allocations';
import { isActivePlanner } from '../plannerStore';
import type { BulkSlice, GetAllocationState, SetAllocationState } from './state';
import { failures } from './toasts';
import {
  activePlannerId,
  allocationWrites,
  changeKey,
  shownPlanner,
  undoOwner,
  writeChanges,
  type ApplyOptimistically,
} from './writing';

export function createBulkSlice(
  set: SetAllocationState,
  get: GetAllocationState,
  applyOptimistically: ApplyOptimistically,
): BulkSlice {
  return {
    lastBulkUndo: null,

    async bulkSetAllocations(cells, values) {
      const previous = get().allocations;
      const undo: AllocationChange[] = [];
      const changes: AllocationChange[] = [];
      for (const { memberId, periodId } of cells) {
        for (const { categoryId, percentage } of values) {
          const key = allocationKey(memberId, periodId, categoryId);
          undo.push({ memberId, periodId, categoryId, percentage: previous.get(key) ?? 0 });
          changes.push({ memberId, periodId, categoryId, percentage });
        }
      }
      await applyOptimistically(activePlannerId(), changes, failures.saveAllocations, undo);
    },

    async undoLastBulk() {
      const undo = get().lastBulkUndo;
      if (!undo || undo.length === 0) return false;
      // Under the planner it was made in, whichever is shown now; what was
      // removed since (a period, member or category) is skipped and counted.
      let skipped = 0;
      const undone = await applyOptimistically(
        undoOwner.plannerId ?? activePlannerId(),
        undo,
        failures.undo,
        null,
        async (changes) => {
          skipped = await dbRestoreAllocations(changes);
        },
      );
      if (!undone) return false;
      return { restored: new Set(undo.map(changeKey)).size - skipped, skipped };
    },

    async applyAllocationChanges(plannerId, changes) {
      const writing = writeChanges(changes, plannerId);
      const issued = allocationWrites.now();
      const outcome = await writing;
      if (!outcome.ok) throw outcome.error;
      // Stored as a whole: the screen can show the changes without reading
      // the planner's allocations back.
      if (!isActivePlanner(plannerId) || shownPlanner.plannerId !== plannerId) return;
      const shown = changes.filter((c) => !allocationWrites.issuedSince(changeKey(c), issued));
      set({
        allocations: withChanges(
          get().allocations,
          shown.map((c) => [changeKey(c), percentageValue(c.percentage)] as const),
        ),
      });
    },
  };
}
