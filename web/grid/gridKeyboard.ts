// The grid's key handler: the key of a command in the grid's command table
// (gridCommands.ts) runs it; a cell command acts on the focused cell.
import type { CellRef } from '../model/types';
import { commandForKey, type GridKeyEvent, type GridOrder } from './gridCommands';
import { useGridStore } from './gridStore';

export type { GridKeyEvent, GridOrder } from './gridCommands';

/** The stored focused cell while the grid still shows its member and period. */
function shownFocusedCell(order: GridOrder): CellRef | null {
  const cell = useGridStore.getState().focusedCell;
  if (!cell) return null;
  if (!order.rowOrder.includes(cell.memberId) || !order.columnOrder.includes(cell.periodId)) {
    return null;
  }
  return cell;
}

export function handleGridKeyDown(event: GridKeyEvent, order: GridOrder): void {
  const command = commandForKey(event);
  if (!command) return;
  const focused = shownFocusedCell(order);
  if (command.perform) {
    const hasClipboard = useGridStore.getState().clipboard !== null;
    if (!focused || (command.keyActs && !command.keyActs({ hasClipboard }))) return;
    event.preventDefault();
    command.perform({ cell: focused, periodIds: order.columnOrder, via: 'keyboard' });
    return;
  }
  command.onKey?.({ event, order, focused });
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
