// The allocation store's state, one interface per slice; the store is their sum.
import type { StoreApi } from 'zustand';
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
} from '../../model/types';
import type { PlannerSettings } from '../planners';

export interface PeriodsSlice {
  periods: Period[];
  /** `reached`: see `readInTurn`; the load chain's reads go out before their turn. */
  loadPeriods(plannerId: number, reached?: Promise<boolean>): Promise<void>;
  copyPeriod(sourcePeriodId: number, targetPeriodId: number): Promise<boolean>;
  /**
   * Replaces the planner's periods, and with `settings` stores those in the
   * same transaction; rejects, having stored nothing, on failure.
   */
  regeneratePeriods(
    plannerId: number,
    periods: readonly NextPeriod[],
    settings?: PlannerSettings,
  ): Promise<void>;
  /**
   * Resolves, once the period is stored and pre-filled, with the number of members that
   * received values; null when its pre-fill failed (reported, and nothing of it stored). A
   * failed insert rejects.
   */
  addPeriod(
    plannerId: number,
    name: string,
    startDate: string,
    endDate: string,
  ): Promise<number | null>;
  updatePeriod(
    periodId: number,
    name: string,
    startDate: string,
    endDate: string,
    note: string,
  ): Promise<boolean>;
  removePeriod(plannerId: number, periodId: number): Promise<void>;
}

export interface CategoriesSlice {
  categories: AllocationCategory[];
  loadCategories(): Promise<void>;
  createCategory(name: string, color: string, kind: CategoryKind): Promise<boolean>;
  updateCategory(
    categoryId: number,
    name: string,
    color: string,
    kind: CategoryKind,
  ): Promise<boolean>;
  deleteCategory(categoryId: number, plannerId: number | null): Promise<void>;
}

export interface CellsSlice {
  allocations: AllocationMap;
  cellNotes: CellNoteMap;
  loading: boolean;
  /** `reached`: see `readInTurn`; the load chain's reads go out before their turn. */
  loadAllocations(plannerId: number, reached?: Promise<boolean>): Promise<void>;
  setAllocation(
    memberId: number,
    periodId: number,
    categoryId: number,
    percentage: number,
  ): Promise<void>;
  /** False when storing the note failed (reported and reverted); a later text decides otherwise. */
  setCellNote(memberId: number, periodId: number, note: string): Promise<boolean>;
  getAllocation(memberId: number, periodId: number, categoryId: number): number;
  getMemberPeriodTotal(memberId: number, periodId: number): number;
  getCellSnapshot(memberId: number, periodId: number): CategoryValue[];
  getCellNote(memberId: number, periodId: number): string;
}

/** What an undo stored: the changes put back, and those whose member, period or category is gone. */
export interface UndoOutcome {
  restored: number;
  skipped: number;
}

export interface BulkSlice {
  lastBulkUndo: AllocationChange[] | null;
  bulkSetAllocations(cells: readonly CellRef[], values: readonly CategoryValue[]): Promise<void>;
  /** False when there was nothing to undo or storing it failed (reported). */
  undoLastBulk(): Promise<UndoOutcome | false>;
  /**
   * Stores changes computed elsewhere from what is stored (derived Leave), in
   * one transaction and in order with the cell edits, then shows them where no
   * later edit has taken over the cell; rejects on failure, having stored and
   * shown nothing.
   */
  applyAllocationChanges(plannerId: number, changes: readonly AllocationChange[]): Promise<void>;
}

export type AllocationStoreState = PeriodsSlice & CategoriesSlice & CellsSlice & BulkSlice;

export type SetAllocationState = StoreApi<AllocationStoreState>['setState'];
export type GetAllocationState = () => AllocationStoreState;
