import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { toast } from 'sonner';
import { useAllocationStore, type UndoOutcome } from '../data/allocationStore';
import type { CategoryValue, CellRef } from '../model/types';
import { handleGridKeyDown, isGridKeyTarget } from './gridKeyboard';
import { useGridStore, type CellContextMenuState } from './gridStore';

const order = { rowOrder: [1, 2, 3], columnOrder: [10, 20, 30] };
const snapshot: CategoryValue[] = [
  { categoryId: 1, percentage: 60 },
  { categoryId: 2, percentage: 0 },
];
const clip = { allocations: [{ categoryId: 1, percentage: 25 }] };

interface Setup {
  focused?: CellRef | null;
  clipboard?: typeof clip | null;
  menu?: CellContextMenuState | null;
}

interface Expected {
  prevented: boolean;
  focused?: CellRef | null;
  /** The cells and values of the one bulk change, if any. */
  bulk?: [CellRef[], CategoryValue[]];
  success?: string;
  info?: string;
  copied?: boolean;
  menuClosed?: boolean;
}

type Keys = { key: string; shift?: boolean; ctrl?: boolean; meta?: boolean };

const bulkSetAllocations = vi.fn(() => Promise.resolve());

beforeEach(() => {
  useAllocationStore.setState({
    getCellSnapshot: () => snapshot.map((v) => ({ ...v })),
    bulkSetAllocations,
  });
  vi.spyOn(toast, 'success');
  vi.spyOn(toast, 'info');
});

afterEach(() => {
  vi.restoreAllMocks();
  bulkSetAllocations.mockClear();
});

function press(keys: Keys, setup: Setup) {
  const menu = { x: 1, y: 2, memberId: 1, periodId: 10 };
  useGridStore.setState({
    focusedCell: setup.focused ?? null,
    clipboard: setup.clipboard ?? null,
    clipboardSource: null,
    contextMenu: setup.menu === undefined ? menu : setup.menu,
  });
  const event = {
    key: keys.key,
    shiftKey: !!keys.shift,
    ctrlKey: !!keys.ctrl,
    metaKey: !!keys.meta,
    preventDefault: vi.fn(),
  };
  handleGridKeyDown(event, order);
  return event.preventDefault.mock.calls.length > 0;
}

const at = (memberId: number, periodId: number): CellRef => ({ memberId, periodId });
const stale = at(99, 10);

const cases: Array<[string, Keys, Setup, Expected]> = [
  // 1. copy
  [
    'Ctrl+C copies the focused cell',
    { key: 'c', ctrl: true },
    { focused: at(2, 20) },
    { prevented: true, copied: true, success: 'Allocation copied' },
  ],
  [
    'Cmd+C copies the focused cell',
    { key: 'c', meta: true },
    { focused: at(2, 20) },
    { prevented: true, copied: true, success: 'Allocation copied' },
  ],
  [
    'Ctrl+C without a focused cell is the browser’s',
    { key: 'c', ctrl: true },
    {},
    { prevented: false },
  ],
  [
    'Ctrl+C on a cell of another planner is the browser’s',
    { key: 'c', ctrl: true },
    { focused: stale },
    { prevented: false, focused: stale },
  ],
  [
    'Ctrl+Shift+C is not a copy',
    { key: 'C', ctrl: true, shift: true },
    { focused: at(1, 10) },
    { prevented: false },
  ],
  // 2. paste
  [
    'Ctrl+V pastes the clipboard',
    { key: 'v', ctrl: true },
    { focused: at(3, 30), clipboard: clip },
    { prevented: true, bulk: [[at(3, 30)], clip.allocations], success: 'Allocation pasted' },
  ],
  [
    'Ctrl+V with an empty clipboard is the browser’s',
    { key: 'v', ctrl: true },
    { focused: at(3, 30) },
    { prevented: false },
  ],
  [
    'Ctrl+V on a stale cell is the browser’s',
    { key: 'v', ctrl: true },
    { focused: stale, clipboard: clip },
    { prevented: false },
  ],
  [
    'Ctrl+Shift+V is not a paste',
    { key: 'V', ctrl: true, shift: true },
    { focused: at(1, 10), clipboard: clip },
    { prevented: false },
  ],
  // 3. fill
  [
    'Ctrl+Shift+R fills the later periods',
    { key: 'R', ctrl: true, shift: true },
    { focused: at(1, 10) },
    { prevented: true, bulk: [[at(1, 20), at(1, 30)], snapshot], success: 'Filled 2 periods' },
  ],
  [
    'Ctrl+Shift+R before the last period fills one',
    { key: 'R', meta: true, shift: true },
    { focused: at(2, 20) },
    { prevented: true, bulk: [[at(2, 30)], snapshot], success: 'Filled 1 period' },
  ],
  [
    'Ctrl+Shift+R in the last column says so',
    { key: 'R', ctrl: true, shift: true },
    { focused: at(2, 30) },
    { prevented: true, info: 'No periods to the right' },
  ],
  [
    'Ctrl+Shift+R on a stale cell does nothing',
    { key: 'R', ctrl: true, shift: true },
    { focused: stale },
    { prevented: false },
  ],
  [
    'Ctrl+R without Shift is not a fill',
    { key: 'r', ctrl: true },
    { focused: at(1, 10) },
    { prevented: false },
  ],
  // 4. arrows, whatever the modifiers
  [
    'an arrow without a focused cell takes the first cell',
    { key: 'ArrowLeft' },
    {},
    { prevented: true, focused: at(1, 10) },
  ],
  [
    'ArrowDown',
    { key: 'ArrowDown' },
    { focused: at(1, 20) },
    { prevented: true, focused: at(2, 20) },
  ],
  [
    'ArrowUp in the first row stays',
    { key: 'ArrowUp' },
    { focused: at(1, 20) },
    { prevented: true, focused: at(1, 20) },
  ],
  [
    'ArrowLeft in the first column stays',
    { key: 'ArrowLeft' },
    { focused: at(2, 10) },
    { prevented: true, focused: at(2, 10) },
  ],
  [
    'Ctrl+ArrowRight moves too',
    { key: 'ArrowRight', ctrl: true },
    { focused: at(2, 10) },
    { prevented: true, focused: at(2, 20) },
  ],
  [
    'an arrow on a stale cell changes nothing',
    { key: 'ArrowDown' },
    { focused: stale },
    { prevented: true, focused: stale },
  ],
  // Tab
  [
    'Tab goes to the next period',
    { key: 'Tab' },
    { focused: at(1, 10) },
    { prevented: true, focused: at(1, 20) },
  ],
  [
    'Tab in a last period goes to the next member',
    { key: 'Tab' },
    { focused: at(1, 30) },
    { prevented: true, focused: at(2, 10) },
  ],
  [
    'Tab in the very last cell lets go',
    { key: 'Tab' },
    { focused: at(3, 30) },
    { prevented: false, focused: null },
  ],
  [
    'Shift+Tab goes to the previous period',
    { key: 'Tab', shift: true },
    { focused: at(2, 20) },
    { prevented: true, focused: at(2, 10) },
  ],
  [
    'Shift+Tab in a first period goes to the previous member',
    { key: 'Tab', shift: true },
    { focused: at(2, 10) },
    { prevented: true, focused: at(1, 30) },
  ],
  [
    'Shift+Tab in the very first cell lets go',
    { key: 'Tab', shift: true },
    { focused: at(1, 10) },
    { prevented: false, focused: null },
  ],
  [
    'Tab without a focused cell is the browser’s',
    { key: 'Tab' },
    {},
    { prevented: false, focused: null },
  ],
  [
    'Tab on a stale cell is the browser’s',
    { key: 'Tab' },
    { focused: stale },
    { prevented: false, focused: stale },
  ],
  // Escape, other keys
  [
    'Escape lets go and closes the menu',
    { key: 'Escape' },
    { focused: at(2, 20) },
    { prevented: true, focused: null, menuClosed: true },
  ],
  [
    'Enter is the cell button’s',
    { key: 'Enter' },
    { focused: at(2, 20) },
    { prevented: false, focused: at(2, 20) },
  ],
  [
    'a letter is not handled',
    { key: 'x', ctrl: true },
    { focused: at(2, 20) },
    { prevented: false, focused: at(2, 20) },
  ],
];

describe('handleGridKeyDown', () => {
  it.each(cases)('%s', (_name, keys, setup, expected) => {
    const clipboardBefore = setup.clipboard ?? null;
    const prevented = press(keys, setup);
    const grid = useGridStore.getState();
    expect(prevented).toBe(expected.prevented);
    if (expected.focused !== undefined) expect(grid.focusedCell).toEqual(expected.focused);
    if (expected.bulk) {
      expect(bulkSetAllocations).toHaveBeenCalledTimes(1);
      expect(bulkSetAllocations).toHaveBeenCalledWith(...expected.bulk);
    } else {
      expect(bulkSetAllocations).not.toHaveBeenCalled();
    }
    if (expected.copied) {
      expect(grid.clipboard).toEqual({ allocations: snapshot });
      expect(grid.clipboardSource).toEqual(setup.focused);
    } else {
      expect(grid.clipboard).toBe(clipboardBefore);
    }
    if (expected.success) {
      expect(vi.mocked(toast.success).mock.calls.map((call) => call[0])).toEqual([
        expected.success,
      ]);
    } else {
      expect(toast.success).not.toHaveBeenCalled();
    }
    if (expected.info) expect(toast.info).toHaveBeenCalledWith(expected.info);
    else expect(toast.info).not.toHaveBeenCalled();
    expect(grid.contextMenu === null).toBe(!!expected.menuClosed);
  });

  it('offers Undo on the toast of a paste, which undoes the newest bulk change', async () => {
    const undoLastBulk = vi.fn(() =>
      Promise.resolve<UndoOutcome | false>({ restored: 7, skipped: 0 }),
    );
    useAllocationStore.setState({ undoLastBulk });
    press({ key: 'v', ctrl: true }, { focused: at(1, 10), clipboard: clip });
    const options = vi.mocked(toast.success).mock.calls[0][1] as unknown as {
      duration: number;
      action: { label: string; onClick: () => void };
    };
    expect(options.duration).toBe(6000);
    expect(options.action.label).toBe('Undo');
    options.action.onClick();
    await vi.waitFor(() => expect(toast.success).toHaveBeenCalledWith('Undone'));
    expect(undoLastBulk).toHaveBeenCalledTimes(1);
  });

  it('shows no "Undone" when there was nothing to undo', async () => {
    const undoLastBulk = vi.fn(() => Promise.resolve<UndoOutcome | false>(false));
    useAllocationStore.setState({ undoLastBulk });
    press({ key: 'R', ctrl: true, shift: true }, { focused: at(1, 10) });
    const options = vi.mocked(toast.success).mock.calls[0][1] as unknown as {
      action: { onClick: () => void };
    };
    options.action.onClick();
    await vi.waitFor(() => expect(undoLastBulk).toHaveBeenCalled());
    await Promise.resolve();
    expect(toast.success).toHaveBeenCalledTimes(1);
  });
});

describe('isGridKeyTarget', () => {
  it('takes keys of the grid and leaves fields and layers outside it alone', () => {
    document.body.innerHTML = `
      <div id="grid"><button id="cell"></button><input id="field" /></div>
      <div id="layer"><input id="popover-field" /><div role="menuitem" id="item"></div></div>`;
    const grid = document.getElementById('grid');
    const byId = (id: string) => document.getElementById(id);
    expect(isGridKeyTarget(byId('cell'), grid)).toBe(true);
    expect(isGridKeyTarget(grid, grid)).toBe(true);
    expect(isGridKeyTarget(byId('field'), grid)).toBe(false);
    expect(isGridKeyTarget(byId('popover-field'), grid)).toBe(false);
    expect(isGridKeyTarget(byId('item'), grid)).toBe(false);
    expect(isGridKeyTarget(byId('cell'), null)).toBe(false);
  });
});
