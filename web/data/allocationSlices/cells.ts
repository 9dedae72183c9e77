// The allocation map and the cell notes of the active planner: the load, the
// single-cell edits and the readers of one cell.
import { allocationKey, cellKey } from '../../model/keys';
import { CellMap, percentageValue } from '../../model/cellMap';
import {
  dbGetCellNote,
  dbListAllocationValues,
  dbListCellNotes,
  dbSetAllocation,
  dbSetCellNote,
} from '../allocations';
import { writeOptimistically } from '../optimisticWrite';
import { readInTurn } from '../plannerLoads';
import type { CellsSlice, GetAllocationState, SetAllocationState } from './state';
import { failures, logTitles, reportFailure } from './toasts';
import {
  activePlannerId,
  allocationWrites,
  loads,
  noteWrites,
  readAllocations,
  shownPlanner,
} from './writing';

/** A note as a cell-map value: an empty note is no key, as no row is stored for it. */
function noteValue(note: string | undefined): string | undefined {
  return note === '' ? undefined : note;
}

export function createCellsSlice(set: SetAllocationState, get: GetAllocationState): CellsSlice {
  return {
    allocations: CellMap.empty<number>(),
    cellNotes: CellMap.empty<string>(),
    loading: false,

    async loadAllocations(plannerId, reached) {
      const call = loads.start();
      set({ loading: true });
      // Writes of this planner made before the maps showed another planner
      // have left the screen; read what they stored instead.
      if (shownPlanner.plannerId !== plannerId) {
        await Promise.all([allocationWrites.settled(plannerId), noteWrites.settled(plannerId)]);
      }
      const allocationMark = allocationWrites.mark();
      const noteMark = noteWrites.mark();
      try {
        const read = await readInTurn(
          Promise.all([dbListAllocationValues(plannerId), dbListCellNotes(plannerId)]),
          reached,
        );
        if (!read) return;
        const [values, notes] = read.value;
        let allocations = CellMap.fromMembers(values);
        let cellNotes = CellMap.from(
          notes.map((row) => [cellKey(row.member_id, row.period_id), row.note] as const),
        );
        if (!loads.mayStore(call, plannerId)) return;
        // Values whose writes are open, or were written while this load ran,
        // keep what the screen shows; their writes decide what is stored.
        const shown = get();
        allocations = allocations.with(
          allocationWrites
            .changedSince(allocationMark, plannerId)
            .map((key) => [key, shown.allocations.get(key)] as const),
        );
        cellNotes = cellNotes.with(
          noteWrites
            .changedSince(noteMark, plannerId)
            .map((key) => [key, shown.cellNotes.get(key)] as const),
        );
        shownPlanner.plannerId = plannerId;
        set({ allocations, cellNotes });
      } catch (error) {
        reportFailure(failures.loadAllocations, error);
      } finally {
        allocationWrites.release(allocationMark);
        noteWrites.release(noteMark);
        if (loads.isNewest(call)) set({ loading: false });
      }
    },

    async setAllocation(memberId, periodId, categoryId, percentage) {
      await writeOptimistically({
        writes: allocationWrites,
        plannerId: activePlannerId(),
        key: allocationKey(memberId, periodId, categoryId),
        value: percentage,
        shownAs: percentageValue,
        none: 0,
        shown: () => get().allocations,
        show: (allocations) => set({ allocations }),
        send: (value) => dbSetAllocation(memberId, periodId, categoryId, value),
        read: readAllocations,
        failure: failures.saveAllocation,
        replacedFailure: logTitles.allocationReplaced,
        readFailure: logTitles.readBackAllocations,
      });
    },

    async setCellNote(memberId, periodId, note) {
      const key = cellKey(memberId, periodId);
      return writeOptimistically({
        writes: noteWrites,
        plannerId: activePlannerId(),
        key,
        value: note.trim(),
        shownAs: noteValue,
        none: '',
        shown: () => get().cellNotes,
        show: (cellNotes) => set({ cellNotes }),
        send: (value) => dbSetCellNote(memberId, periodId, value),
        read: async () => {
          const stored = await dbGetCellNote(memberId, periodId);
          return new Map(stored === null ? [] : [[key, stored]]);
        },
        failure: failures.saveNote,
        replacedFailure: logTitles.noteReplaced,
        readFailure: logTitles.readBackNote,
      });
    },

    getAllocation(memberId, periodId, categoryId) {
      return get().allocations.get(allocationKey(memberId, periodId, categoryId)) ?? 0;
    },

    getMemberPeriodTotal(memberId, periodId) {
      const { allocations, categories } = get();
      let total = 0;
      for (const c of categories)
        total += allocations.get(allocationKey(memberId, periodId, c.id)) ?? 0;
      return total;
    },

    getCellSnapshot(memberId, periodId) {
      const { allocations, categories } = get();
      return categories.map((c) => ({
        categoryId: c.id,
        percentage: allocations.get(allocationKey(memberId, periodId, c.id)) ?? 0,
      }));
    },

    getCellNote(memberId, periodId) {
      return get().cellNotes.get(cellKey(memberId, periodId)) ?? '';
    },
  };
}
