// What the cell's context menu, its popover and the grid's keys do to cells:
// copy, paste, fills and clear. Each bulk change writes one snapshot (every
// category, zeros included) into a set of cells and offers its undo.
import { toast } from 'sonner';
import { useAllocationStore } from '../data/allocationStore';
import type { CellRef } from '../model/types';
import { showBulkUndoToast } from './bulkUndoToast';
import { useGridStore } from './gridStore';
import { cellActionTexts as texts } from '../texts/grid';

export function copyCell(cell: CellRef): void {
  const allocations = useAllocationStore.getState().getCellSnapshot(cell.memberId, cell.periodId);
  useGridStore.getState().setClipboard({ allocations }, cell);
  toast.success(texts.copied);
}

/** Pastes the clipboard into the cell; false when the clipboard is empty. */
export function pasteIntoCell(cell: CellRef): boolean {
  const clipboard = useGridStore.getState().clipboard;
  if (!clipboard) return false;
  void useAllocationStore.getState().bulkSetAllocations([cell], clipboard.allocations);
  showBulkUndoToast(texts.pasted);
  return true;
}

function cellsOf(memberId: number, periodIds: readonly number[]): CellRef[] {
  return periodIds.map((periodId) => ({ memberId, periodId }));
}

/** The cell's snapshot into the member's cells of `periodIds`. */
function spread(cell: CellRef, periodIds: readonly number[]): void {
  const store = useAllocationStore.getState();
  const snapshot = store.getCellSnapshot(cell.memberId, cell.periodId);
  void store.bulkSetAllocations(cellsOf(cell.memberId, periodIds), snapshot);
}

/** The periods after the cell's period in column order; undefined when the period is not there. */
export function periodsAfter(
  periodId: number,
  columnOrder: readonly number[],
): number[] | undefined {
  const index = columnOrder.indexOf(periodId);
  return index < 0 ? undefined : columnOrder.slice(index + 1);
}

export type FillRightWording = 'menu' | 'keyboard' | 'popover';

/**
 * Copies the cell into the member's later periods. Returns whether anything
 * was filled: with no later period it says so and changes nothing.
 */
export function fillRight(
  cell: CellRef,
  columnOrder: readonly number[],
  wording: FillRightWording,
): boolean {
  const later = periodsAfter(cell.periodId, columnOrder);
  if (!later) return false;
  if (later.length === 0) {
    toast.info(texts.noPeriodsRight);
    return false;
  }
  spread(cell, later);
  showBulkUndoToast(texts.filledRight(later.length, wording));
  return true;
}

/** Copies the cell into every other period of the member; false when there is none. */
export function fillAllPeriods(cell: CellRef, columnOrder: readonly number[]): boolean {
  const others = columnOrder.filter((id) => id !== cell.periodId);
  if (others.length === 0) return false;
  spread(cell, others);
  showBulkUndoToast(texts.filledAll(others.length + 1));
  return true;
}

export function clearCell(cell: CellRef): void {
  const store = useAllocationStore.getState();
  const zeros = store.categories.map((c) => ({ categoryId: c.id, percentage: 0 }));
  void store.bulkSetAllocations([cell], zeros);
  showBulkUndoToast(texts.cleared);
}
