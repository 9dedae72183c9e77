// The grid's commands, declared once: what the About box lists, the key that
// runs each one, where the cell menu shows it and what it does. The key
// handler (gridKeyboard.ts), the cell menu (CellContextMenu.tsx) and the
// About box's shortcut list all read this table, so a binding is one entry.
import {
  ChevronsRight,
  ClipboardPaste,
  Columns2,
  Copy,
  Trash2,
  type LucideIcon,
} from 'lucide-react';
import type { CellRef } from '../model/types';
import { clearCell, copyCell, fillAllPeriods, fillRight, pasteIntoCell } from './cellActions';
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

/** A key press on the grid, with the grid's order and its focused cell as shown. */
export interface KeyContext {
  event: GridKeyEvent;
  order: GridOrder;
  focused: CellRef | null;
}

/** A command run on one cell, from its key or from the cell menu. */
export interface CellCommandContext {
  cell: CellRef;
  /** The periods in column order. */
  periodIds: readonly number[];
  via: 'keyboard' | 'menu';
}

/** What the cell menu knows of its cell. */
export interface MenuState {
  hasClipboard: boolean;
  /** The cell's total percentage. */
  total: number;
}

export type ShortcutGroupName = 'Navigation' | 'Editing' | 'Other';

export interface GridCommand {
  id: string;
  /** The About box's line; absent for a command only the cell menu offers. */
  shortcut?: { group: ShortcutGroupName; description: string };
  /** The keys as written, "Mod" for Command or Control; absent where no key runs it. */
  keys?: readonly string[];
  /** Each of the keys runs the command on its own (the arrows); otherwise they are pressed together. */
  anyOfKeys?: true;
  /**
   * Whether a key press is this command's. Absent where the grid does not
   * handle the key itself (Enter and Space press the cell's own button).
   */
  matchesKey?: (event: GridKeyEvent) => boolean;
  /** What the key does, for a command that is not a cell command. */
  onKey?: (context: KeyContext) => void;
  /** Whether the key acts on the focused cell now; otherwise the key passes. */
  keyActs?: (state: { hasClipboard: boolean }) => boolean;
  /** Where the cell menu shows it: sections are parted by separators. */
  menu?: { label: string; icon: LucideIcon; section: number; destructive?: boolean };
  /** Whether the menu offers it for its cell; greyed out otherwise. */
  menuEnabled?: (state: MenuState) => boolean;
  /** What it does to a cell (a cell command). */
  perform?: (context: CellCommandContext) => void;
}

const isMod = (event: GridKeyEvent) => event.metaKey || event.ctrlKey;

const ARROWS: Readonly<Record<string, FocusDirection>> = {
  ArrowUp: 'up',
  ArrowDown: 'down',
  ArrowLeft: 'left',
  ArrowRight: 'right',
};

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

/** Tab and Shift+Tab: the next or previous cell, or out of the grid past either end. */
function tab({ event, order, focused }: KeyContext): void {
  if (!focused) return;
  const grid = useGridStore.getState();
  const target = tabTarget(focused, event.shiftKey, order);
  if (target) {
    event.preventDefault();
    grid.setFocusedCell(target);
  } else {
    grid.setFocusedCell(null);
  }
}

export const gridCommands: readonly GridCommand[] = [
  {
    id: 'move',
    shortcut: { group: 'Navigation', description: 'Move between cells' },
    keys: ['←', '→', '↑', '↓'],
    anyOfKeys: true,
    matchesKey: (event) => event.key in ARROWS,
    onKey: ({ event, order }) => {
      event.preventDefault();
      useGridStore.getState().moveFocus(ARROWS[event.key], order.rowOrder, order.columnOrder);
    },
  },
  {
    id: 'nextCell',
    shortcut: { group: 'Navigation', description: 'Next cell' },
    keys: ['Tab'],
    matchesKey: (event) => event.key === 'Tab' && !event.shiftKey,
    onKey: tab,
  },
  {
    id: 'previousCell',
    shortcut: { group: 'Navigation', description: 'Previous cell' },
    keys: ['Shift', 'Tab'],
    matchesKey: (event) => event.key === 'Tab' && event.shiftKey,
    onKey: tab,
  },
  {
    id: 'open',
    shortcut: { group: 'Navigation', description: 'Open allocation popover' },
    keys: ['Enter / Space'],
  },
  {
    id: 'escape',
    shortcut: { group: 'Navigation', description: 'Close popover / deselect' },
    keys: ['Esc'],
    matchesKey: (event) => event.key === 'Escape',
    onKey: ({ event }) => {
      event.preventDefault();
      const grid = useGridStore.getState();
      grid.setFocusedCell(null);
      grid.setContextMenu(null);
    },
  },
  {
    id: 'copy',
    shortcut: { group: 'Editing', description: 'Copy cell allocation' },
    keys: ['Mod', 'C'],
    matchesKey: (event) => isMod(event) && event.key === 'c',
    menu: { label: 'Copy', icon: Copy, section: 0 },
    perform: ({ cell }) => copyCell(cell),
  },
  {
    id: 'paste',
    shortcut: { group: 'Editing', description: 'Paste allocation' },
    keys: ['Mod', 'V'],
    matchesKey: (event) => isMod(event) && event.key === 'v',
    keyActs: ({ hasClipboard }) => hasClipboard,
    menu: { label: 'Paste', icon: ClipboardPaste, section: 0 },
    menuEnabled: ({ hasClipboard }) => hasClipboard,
    perform: ({ cell }) => void pasteIntoCell(cell),
  },
  {
    id: 'fillRight',
    shortcut: { group: 'Editing', description: 'Fill right (to end of row)' },
    keys: ['Mod', 'Shift', 'R'],
    matchesKey: (event) => isMod(event) && event.shiftKey && event.key === 'R',
    menu: { label: 'Fill Right', icon: ChevronsRight, section: 1 },
    menuEnabled: ({ total }) => total > 0,
    perform: ({ cell, periodIds, via }) => void fillRight(cell, periodIds, via),
  },
  {
    id: 'fillAll',
    menu: { label: 'Fill All Periods', icon: Columns2, section: 1 },
    menuEnabled: ({ total }) => total > 0,
    perform: ({ cell, periodIds }) => void fillAllPeriods(cell, periodIds),
  },
  {
    id: 'clear',
    menu: { label: 'Clear Allocation', icon: Trash2, section: 2, destructive: true },
    menuEnabled: ({ total }) => total > 0,
    perform: ({ cell }) => clearCell(cell),
  },
  {
    id: 'contextMenu',
    shortcut: { group: 'Other', description: 'Context menu (copy, paste, fill, clear)' },
    keys: ['Right-click'],
  },
];

/** The command a key press on the grid belongs to, if any. */
export function commandForKey(event: GridKeyEvent): GridCommand | undefined {
  return gridCommands.find((command) => command.matchesKey?.(event));
}

/** The commands the cell menu shows, section by section. */
export function menuSections(): GridCommand[][] {
  const sections: GridCommand[][] = [];
  for (const command of gridCommands) {
    if (!command.menu) continue;
    (sections[command.menu.section] ??= []).push(command);
  }
  return sections.filter((section) => section.length > 0);
}
