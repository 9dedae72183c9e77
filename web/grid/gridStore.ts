// The grid's interaction state: the focused cell, the grid clipboard and where
// it came from, and the open cell context menu. It holds no planning data and
// lives as long as the page: changing planner or view leaves it as it is.
import { create } from 'zustand';
import type { CategoryValue, CellRef } from '../model/types';

export type FocusDirection = 'up' | 'down' | 'left' | 'right';

export interface GridClipboard {
  allocations: CategoryValue[];
}

export interface CellContextMenuState {
  x: number;
  y: number;
  memberId: number;
  periodId: number;
}

export interface GridStoreState {
  focusedCell: CellRef | null;
  clipboard: GridClipboard | null;
  clipboardSource: CellRef | null;
  contextMenu: CellContextMenuState | null;
  setFocusedCell(cell: CellRef | null): void;
  setClipboard(clipboard: GridClipboard, source: CellRef): void;
  setContextMenu(menu: CellContextMenuState | null): void;
  /** Any direction other than the four keeps the cell. */
  moveFocus(direction: string, rowOrder: readonly number[], columnOrder: readonly number[]): void;
}

/**
 * Where the focus goes from `focused` one step in `direction`; `undefined`
 * means nothing changes. Without a focused cell the first member's first
 * period takes the focus; edges keep the cell where it is.
 */
export function focusAfterMove(
  focused: CellRef | null,
  direction: string,
  rowOrder: readonly number[],
  columnOrder: readonly number[],
): CellRef | undefined {
  if (rowOrder.length === 0 || columnOrder.length === 0) return undefined;
  if (!focused) return { memberId: rowOrder[0], periodId: columnOrder[0] };
  let row = rowOrder.indexOf(focused.memberId);
  let column = columnOrder.indexOf(focused.periodId);
  if (row < 0 || column < 0) return undefined;
  if (direction === 'up') row = Math.max(0, row - 1);
  else if (direction === 'down') row = Math.min(rowOrder.length - 1, row + 1);
  else if (direction === 'left') column = Math.max(0, column - 1);
  else if (direction === 'right') column = Math.min(columnOrder.length - 1, column + 1);
  return { memberId: rowOrder[row], periodId: columnOrder[column] };
}

export function sameCell(a: CellRef | null | undefined, b: CellRef | null | undefined): boolean {
  return !!a && !!b && a.memberId === b.memberId && a.periodId === b.periodId;
}

export const useGridStore = create<GridStoreState>()((set, get) => ({
  focusedCell: null,
  clipboard: null,
  clipboardSource: null,
  contextMenu: null,

  setFocusedCell(cell) {
    if (cell === get().focusedCell) return;
    set({ focusedCell: cell });
  },

  setClipboard(clipboard, source) {
    set({ clipboard, clipboardSource: source });
  },

  setContextMenu(menu) {
    set({ contextMenu: menu });
  },

  moveFocus(direction, rowOrder, columnOrder) {
    const next = focusAfterMove(get().focusedCell, direction, rowOrder, columnOrder);
    // At an edge the cell stays the same, but as a new record: the cell takes the keyboard focus again.
    if (next) set({ focusedCell: next });
  },
}));
