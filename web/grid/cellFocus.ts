// Keyboard focus of cells. The header row and the first column stay in place
// while the table scrolls, so a focused cell is scrolled clear of them rather
// than merely into the scrolling area, where it could hide beneath them.
import { cellKey } from '../model/keys';
import type { CellRef } from '../model/types';
import { inKeptView } from '../ui';
import { useGridStore } from './gridStore';

export const GRID_REGION_ATTRIBUTE = 'data-grid-region';

export function cellButton(cell: CellRef): HTMLButtonElement | null {
  return document.querySelector<HTMLButtonElement>(
    `[data-cell="${cellKey(cell.memberId, cell.periodId)}"]`,
  );
}

/** Scrolls the table as little as needed to show the cell beside the sticky header and column. */
export function scrollCellIntoView(cell: HTMLElement): void {
  const viewport = cell.closest<HTMLElement>('[data-radix-scroll-area-viewport]');
  if (!viewport) return;
  const area = viewport.getBoundingClientRect();
  const box = cell.getBoundingClientRect();
  const header = viewport.querySelector('[data-grid-header]')?.getBoundingClientRect().height ?? 0;
  const firstColumn =
    viewport.querySelector('[data-grid-corner]')?.getBoundingClientRect().width ?? 0;
  const top = area.top + header;
  const left = area.left + firstColumn;
  const bottom = area.top + viewport.clientHeight;
  const right = area.left + viewport.clientWidth;
  if (box.top < top) viewport.scrollTop -= top - box.top;
  else if (box.bottom > bottom) viewport.scrollTop += box.bottom - bottom;
  if (box.left < left) viewport.scrollLeft -= left - box.left;
  else if (box.right > right) viewport.scrollLeft += box.right - right;
}

export function focusCell(button: HTMLElement): void {
  // A kept grid takes the focus back only when it is shown again (its own `useShownAgain`).
  if (inKeptView(button)) return;
  button.focus({ preventScroll: true });
  scrollCellIntoView(button);
}

/** Gives the keyboard focus back to the focused cell, when it is drawn; says whether it did. */
export function refocusCell(): boolean {
  const focused = useGridStore.getState().focusedCell;
  const button = focused ? cellButton(focused) : null;
  if (button) focusCell(button);
  return button !== null;
}

/**
 * Gives the keyboard focus back to the grid after a menu or dialog closes:
 * to the focused cell when it is shown, else to the grid area.
 */
export function refocusGrid(): void {
  if (refocusCell()) return;
  const region = document.querySelector<HTMLElement>(`[${GRID_REGION_ATTRIBUTE}]`);
  if (region && !inKeptView(region)) region.focus();
}

/**
 * After a toast's button (Undo, an action, close): back to the grid's focused cell when the
 * focus was in the grid or nowhere, since the cell keeps its focus ring all the while.
 */
export function returnFocusFromToast(previous: HTMLElement | null): boolean {
  const grid = document.querySelector<HTMLElement>(`[${GRID_REGION_ATTRIBUTE}]`);
  if (!grid || inKeptView(grid) || (previous && !grid.contains(previous))) return false;
  refocusGrid();
  return true;
}
