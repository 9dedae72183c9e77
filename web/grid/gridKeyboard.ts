// The grid's key handler: arrows and Tab move the focused cell, Mod+C / Mod+V /
// Mod+Shift+R copy, paste and fill, Escape lets go. Mod is Command or Control.
import type { CellRef } from '../model/types';
import { copyCell, fillRight, pasteIntoCell } from './cellActions';
import { useGridStore, type FocusDirection } from './gridStore';

export interface GridKeyEvent {
  key: string;
  shiftKey: boolean;
  metaKey: boolean;
  ctrlKey: boolean;
  preventDefault(): void;
}

export interface GridOrder {
  /** Member ids, department by department, team by team. */
  rowOrder: readonly number[];
  /** Period ids in sort order. */
  columnOrder: readonly number[];
}

const ARROWS: Readonly<Record<string, FocusDirection>> = {
  ArrowUp: 'up',
  ArrowDown: 'down',
  ArrowLeft: 'left',
  ArrowRight: 'right',
};

/** The stored focused cell while the grid still shows its member and period. */
function shownFocusedCell(order: GridOrder): CellRef | null {
  const cell = useGridStore.getState().focusedCell;
  if (!cell) return null;
  if (!order.rowOrder.includes(cell.memberId) || !order.columnOrder.includes(cell.periodId)) {
    return null;
  }
  return cell;
}

/** The cell a Tab (or Shift+Tab) goes to; null past the first or last cell. */
function tabTarget(cell: CellRef, backwards: boolean, order: GridOrder): CellRef | null {
  const { rowOrder, columnOrder } = order;
  const row = rowOrder.indexOf(cell.memberId);
  const column = columnOrder.indexOf(cell.periodId);
  if (!backwards) {
    if (column < columnOrder.length - 1) return { ...cell, periodId: columnOrder[column + 1] };
    if (row < rowOrder.length - 1) return { memberId: rowOrder[row + 1], periodId: columnOrder[0] };
    return null;
  }
  if (column > 0) return { ...cell, periodId: columnOrder[column - 1] };
  if (row > 0) return { memberId: rowOrder[row - 1], periodId: columnOrder.at(-1)! };
  return null;
}

export function handleGridKeyDown(event: GridKeyEvent, order: GridOrder): void {
  const grid = useGridStore.getState();
  const mod = event.metaKey || event.ctrlKey;
  const focused = shownFocusedCell(order);

  if (mod && event.key === 'c' && focused) {
    event.preventDefault();
    copyCell(focused);
    return;
  }
  if (mod && event.key === 'v' && focused && grid.clipboard) {
    event.preventDefault();
    pasteIntoCell(focused);
    return;
  }
  if (mod && event.shiftKey && event.key === 'R' && focused) {
    event.preventDefault();
    fillRight(focused, order.columnOrder, 'keyboard');
    return;
  }

  const direction = ARROWS[event.key];
  if (direction) {
    event.preventDefault();
    grid.moveFocus(direction, order.rowOrder, order.columnOrder);
    return;
  }
  if (event.key === 'Tab') {
    if (!focused) return;
    const target = tabTarget(focused, event.shiftKey, order);
    if (target) {
      event.preventDefault();
      grid.setFocusedCell(target);
    } else {
      grid.setFocusedCell(null);
    }
    return;
  }
  if (event.key === 'Escape') {
    event.preventDefault();
    grid.setFocusedCell(null);
    grid.setContextMenu(null);
  }
}

/**
 * Whether a key press belongs to the grid itself. The popover, the menus and
 * the dialogs are drawn outside the grid's element (in layers above the page)
 * but their key presses still bubble to the grid's handler; they, and the
 * text fields, keep their keys: arrows move the caret, Tab goes to the next
 * field, copy and paste work on text, and Escape closes the layer.
 */
export function isGridKeyTarget(target: EventTarget | null, gridElement: Element | null): boolean {
  if (!gridElement || !(target instanceof Element)) return false;
  if (!gridElement.contains(target)) return false;
  return !target.closest('input, textarea, select, [contenteditable=""], [contenteditable="true"]');
}
