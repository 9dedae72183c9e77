// The active planner's periods, allocation map and cell notes, the shared
// allocation categories, and the undo list of the last bulk change.
import { toast } from 'sonner';
import { create } from 'zustand';
import { autoFillChanges } from '../rules/autoFill';
import {
  dbApplyAllocations,
  dbCopyPeriodAllocations,
  dbGetAllocation,
  dbGetCellNote,
  dbListAllocationValues,
  dbListCellNotes,
  dbSetAllocation,
  dbSetCellNote,
} from './allocations';
import {
  dbDeleteCategory,
  dbInsertCategory,
  dbListCategories,
  dbUpdateCategory,
} from './categories';
import { dbListAutoFillMembers } from './autoFillMembers';
import { reportError } from './errors';
import { revertAndReadBack, type FailedWrite } from './failedWrites';
import { allocationKey, cellKey, parseAllocationKey } from '../model/keys';
import { CellMap, percentageValue, withChanges } from '../model/cellMap';
import { KeyedWrites } from './keyedWrites';
import { writeOptimistically } from './optimisticWrite';
import {
  dbDeletePeriod,
  dbDeletePlannerPeriods,
  dbInsertPeriod,
  dbInsertPeriods,
  dbListPeriods,
  dbUpdatePeriod,
} from './periods';
import { PlannerLoads, readInTurn } from './plannerLoads';
import { isActivePlanner, usePlannerStore } from './plannerStore';
import type {
  AllocationCategory,
  AllocationChange,
  AllocationMap,
  CategoryKind,
  CategoryValue,
  CellNoteMap,
  CellRef,
  NextPeriod,
  Period,
} from '../model/types';

export interface AllocationStoreState {
  periods: Period[];
  categories: AllocationCategory[];
  allocations: AllocationMap;
  cellNotes: CellNoteMap;
  loading: boolean;
  lastBulkUndo: AllocationChange[] | null;

  /** `reached`: see `readInTurn`; the load chain's reads go out before their turn. */
  loadPeriods(plannerId: number, reached?: Promise<boolean>): Promise<void>;
  loadCategories(): Promise<void>;
  loadAllocations(plannerId: number, reached?: Promise<boolean>): Promise<void>;

  createCategory(name: string, color: string, kind: CategoryKind): Promise<boolean>;
  updateCategory(
    categoryId: number,
    name: string,
    color: string,
    kind: CategoryKind,
  ): Promise<boolean>;
  deleteCategory(categoryId: number, plannerId: number | null): Promise<void>;

  setAllocation(
    memberId: number,
    periodId: number,
    categoryId: number,
    percentage: number,
  ): Promise<void>;
  bulkSetAllocations(cells: readonly CellRef[], values: readonly CategoryValue[]): Promise<void>;
  undoLastBulk(): Promise<boolean>;
  /** False when storing the note failed (reported and reverted); a later text decides otherwise. */
  setCellNote(memberId: number, periodId: number, note: string): Promise<boolean>;
  /**
   * Stores changes computed elsewhere from what is stored (derived Leave), in
   * one transaction and in order with the cell edits, then shows them where no
   * later edit has taken over the cell; rejects on failure, having stored and
   * shown nothing.
   */
  applyAllocationChanges(plannerId: number, changes: readonly AllocationChange[]): Promise<void>;

  copyPeriod(sourcePeriodId: number, targetPeriodId: number): Promise<boolean>;
  regeneratePeriods(plannerId: number, periods: readonly NextPeriod[]): Promise<void>;
  /**
   * Resolves true once the period is stored and pre-filled, false when its
   * pre-fill failed (reported, and nothing of it stored); a failed insert rejects.
   */
  addPeriod(plannerId: number, name: string, startDate: string, endDate: string): Promise<boolean>;
  updatePeriod(
    periodId: number,
    name: string,
    startDate: string,
    endDate: string,
    note: string,
  ): Promise<boolean>;
  removePeriod(plannerId: number, periodId: number): Promise<void>;

  getAllocation(memberId: number, periodId: number, categoryId: number): number;
  getMemberPeriodTotal(memberId: number, periodId: number): number;
  getCellSnapshot(memberId: number, periodId: number): CategoryValue[];
  getCellNote(memberId: number, periodId: number): string;
}

/** Writes of allocation cells and of cell notes, each ordered per key. */
const allocationWrites = new KeyedWrites();
const noteWrites = new KeyedWrites();

const loads = new PlannerLoads();

/**
 * The planner whose values the maps hold: the one of the last load stored.
 * After a switch the maps keep the previous planner's values until the new
 * planner's load stores, so a load must not take values from them then.
 */
let shownPlannerId: number | null = null;

function activePlannerId(): number | null {
  return usePlannerStore.getState().activePlannerId;
}

function changeKey(change: AllocationChange): string {
  return allocationKey(change.memberId, change.periodId, change.categoryId);
}

/** A note as a cell-map value: an empty note is no key, as no row is stored for it. */
function noteValue(note: string | undefined): string | undefined {
  return note === '' ? undefined : note;
}

function isDuplicateName(
  categories: readonly AllocationCategory[],
  name: string,
  exceptId?: number,
): boolean {
  const wanted = name.toLowerCase();
  return categories.some((c) => c.id !== exceptId && c.name.toLowerCase() === wanted);
}

export const useAllocationStore = create<AllocationStoreState>()((set, get) => {
  /** One read for one key; for several, the planner's rows. */
  const readAllocations = async (keys: readonly string[], plannerId: number) => {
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
  };

  const revertAllocations = (plannerId: number | null, entries: readonly FailedWrite<number>[]) =>
    revertAndReadBack({
      writes: allocationWrites,
      plannerId,
      shown: () => get().allocations,
      show: (allocations) => set({ allocations }),
      entries,
      read: readAllocations,
      readFailure: 'Failed to read back allocations:',
    });

  /** Writes a list of changes in order with the cell edits of the same keys. */
  const writeChanges = (changes: readonly AllocationChange[], plannerId: number | null) =>
    allocationWrites.run(changes.map(changeKey), () => dbApplyAllocations(changes), plannerId);

  /**
   * Shows `changes` at once (unless another planner is active) and stores them
   * in one transaction; on failure reports, reverts and reads back what is
   * stored. `undo` replaces the undo list, and a failure drops it; without
   * `undo` the list is left alone.
   */
  const applyOptimistically = async (
    plannerId: number | null,
    changes: readonly AllocationChange[],
    failureTitle: string,
    undo?: AllocationChange[] | null,
  ): Promise<boolean> => {
    const previous = get().allocations;
    const shows = plannerId === null || isActivePlanner(plannerId);
    const next = shows
      ? withChanges(
          previous,
          changes.map((c) => [changeKey(c), percentageValue(c.percentage)] as const),
        )
      : previous;
    if (undo !== undefined) set({ allocations: next, lastBulkUndo: undo });
    else if (shows) set({ allocations: next });
    const outcome = await writeChanges(changes, plannerId);
    if (outcome.ok) return true;
    if (undo !== undefined) set({ lastBulkUndo: null });
    reportError(failureTitle, outcome.error);
    if (!shows) return false;
    const open = [...new Set(changes.map(changeKey))].filter((key) => !outcome.superseded(key));
    await revertAllocations(
      plannerId,
      open.map((key) => ({ key, failed: next.get(key), previous: previous.get(key) })),
    );
    return false;
  };

  /**
   * Copies the previous period's values of the members whose auto-fill is on
   * into the new period, from the map as it was when the period was asked
   * for. False when that failed; nothing of it is then stored.
   */
  const autoFillNewPeriod = async (
    plannerId: number,
    previousPeriodId: number,
    newPeriodId: number,
    categories: readonly AllocationCategory[],
    allocations: AllocationMap,
  ): Promise<boolean> => {
    const failure = 'Failed to auto-fill the new period';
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
      reportError(failure, error);
      return false;
    }
    if (changes.length === 0) return true;
    return applyOptimistically(plannerId, changes, `${failure} — changes reverted`);
  };

  return {
    periods: [],
    categories: [],
    allocations: CellMap.empty<number>(),
    cellNotes: CellMap.empty<string>(),
    loading: false,
    lastBulkUndo: null,

    async loadPeriods(plannerId, reached) {
      const read = await readInTurn(dbListPeriods(plannerId), reached);
      if (read && isActivePlanner(plannerId)) set({ periods: read.value });
    },

    async loadCategories() {
      set({ categories: await dbListCategories() });
    },

    async loadAllocations(plannerId, reached) {
      const call = loads.start();
      set({ loading: true });
      // Writes of this planner made before the maps showed another planner
      // have left the screen; read what they stored instead.
      if (shownPlannerId !== plannerId) {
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
        shownPlannerId = plannerId;
        set({ allocations, cellNotes });
      } catch (error) {
        reportError('Failed to load allocations', error);
      } finally {
        allocationWrites.release(allocationMark);
        noteWrites.release(noteMark);
        if (loads.isNewest(call)) set({ loading: false });
      }
    },

    async createCategory(name, color, kind) {
      if (isDuplicateName(get().categories, name)) {
        toast.error(`A category named "${name}" already exists`);
        return false;
      }
      try {
        await dbInsertCategory(name, color, kind);
        await get().loadCategories();
        return true;
      } catch (error) {
        reportError('Failed to create category', error);
        return false;
      }
    },

    async updateCategory(categoryId, name, color, kind) {
      if (isDuplicateName(get().categories, name, categoryId)) {
        toast.error(`A category named "${name}" already exists`);
        return false;
      }
      try {
        await dbUpdateCategory(categoryId, name, color, kind);
        await get().loadCategories();
        return true;
      } catch (error) {
        reportError('Failed to update category', error);
        return false;
      }
    },

    async deleteCategory(categoryId, plannerId) {
      try {
        // Earlier cell writes of the category land before its rows go.
        await allocationWrites.exclusive(() => dbDeleteCategory(categoryId));
        await get().loadCategories();
        if (plannerId !== null) await get().loadAllocations(plannerId);
      } catch (error) {
        reportError('Failed to delete category', error);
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
        failure: 'Failed to save allocation — change reverted',
        replacedFailure: 'Failed to save allocation (a later value follows):',
        readFailure: 'Failed to read back allocations:',
      });
    },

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
      await applyOptimistically(
        activePlannerId(),
        changes,
        'Failed to save allocations — changes reverted',
        undo,
      );
    },

    async undoLastBulk() {
      const undo = get().lastBulkUndo;
      if (!undo || undo.length === 0) return false;
      return applyOptimistically(
        activePlannerId(),
        undo,
        'Failed to undo — changes reverted',
        null,
      );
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
        failure: 'Failed to save note — change reverted',
        replacedFailure: 'Failed to save note (a later text follows):',
        readFailure: 'Failed to read back note:',
      });
    },

    async applyAllocationChanges(plannerId, changes) {
      const writing = writeChanges(changes, plannerId);
      const issued = allocationWrites.now();
      const outcome = await writing;
      if (!outcome.ok) throw outcome.error;
      // Stored as a whole: the screen can show the changes without reading
      // the planner's allocations back.
      if (!isActivePlanner(plannerId) || shownPlannerId !== plannerId) return;
      const shown = changes.filter((c) => !allocationWrites.issuedSince(changeKey(c), issued));
      set({
        allocations: withChanges(
          get().allocations,
          shown.map((c) => [changeKey(c), percentageValue(c.percentage)] as const),
        ),
      });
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
        reportError('Failed to copy period allocations', error);
        return false;
      }
      set({ lastBulkUndo: undo });
      const { periods } = get();
      if (periods.length > 0) await get().loadAllocations(periods[0].planner_id);
      return true;
    },

    async regeneratePeriods(plannerId, periods) {
      await allocationWrites.exclusive(async () => {
        await dbDeletePlannerPeriods(plannerId);
        await dbInsertPeriods(
          periods.map((p, sortOrder) => ({
            plannerId,
            name: p.name,
            startDate: p.startDate,
            endDate: p.endDate,
            sortOrder,
          })),
        );
      });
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
      if (!previousPeriod) return true;
      return autoFillNewPeriod(plannerId, previousPeriod.id, id, categories, allocations);
    },

    async updatePeriod(periodId, name, startDate, endDate, note) {
      try {
        await dbUpdatePeriod(periodId, name, startDate, endDate, note);
      } catch (error) {
        reportError('Failed to update period', error);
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
});
