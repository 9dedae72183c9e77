import { ClipboardPaste, Columns2, Copy, ChevronsRight, Trash2 } from 'lucide-react';
import { DropdownMenuItem, DropdownMenuSeparator, DropdownMenuShortcut, PointerMenu } from '../ui';
import { useAllocationStore } from '../data/allocationStore';
import { clearCell, copyCell, fillAllPeriods, fillRight, pasteIntoCell } from './cellActions';
import { refocusGrid } from './cellFocus';
import { useCellView } from './cellValues';
import { menuPosition } from './gridModel';
import { useGridStore } from './gridStore';
import { keyCombination } from '../app/platform';

// The keys of the grid's own shortcuts, written the platform's way.
const copyKeys = keyCombination(['Mod', 'C']);
const pasteKeys = keyCombination(['Mod', 'V']);
const fillRightKeys = keyCombination(['Mod', 'Shift', 'R']);

const MENU_WIDTH = 216;
const MENU_HEIGHT = 228;

/** The one context menu of all cells, open while the grid store names its cell. */
export function CellContextMenu() {
  const menu = useGridStore((s) => s.contextMenu);
  const hasClipboard = useGridStore((s) => s.clipboard !== null);
  const { total } = useCellView(menu?.memberId ?? -1, menu?.periodId ?? -1);
  const place = menu
    ? menuPosition(menu.x, menu.y, window.innerWidth, window.innerHeight, MENU_WIDTH, MENU_HEIGHT)
    : null;
  const close = () => useGridStore.getState().setContextMenu(null);
  const cell = menu ? { memberId: menu.memberId, periodId: menu.periodId } : null;
  const periodIds = () => useAllocationStore.getState().periods.map((p) => p.id);
  const run = (action: (c: NonNullable<typeof cell>) => void) => () => {
    if (cell) action(cell);
    close();
  };

  return (
    <PointerMenu
      at={place}
      onClose={close}
      className="w-52"
      onCloseAutoFocus={(event) => {
        event.preventDefault();
        refocusGrid();
      }}
    >
      <DropdownMenuItem onSelect={run(copyCell)}>
        <Copy aria-hidden /> Copy <DropdownMenuShortcut>{copyKeys}</DropdownMenuShortcut>
      </DropdownMenuItem>
      <DropdownMenuItem disabled={!hasClipboard} onSelect={run((c) => pasteIntoCell(c))}>
        <ClipboardPaste aria-hidden /> Paste{' '}
        <DropdownMenuShortcut>{pasteKeys}</DropdownMenuShortcut>
      </DropdownMenuItem>
      <DropdownMenuSeparator />
      <DropdownMenuItem
        disabled={total <= 0}
        onSelect={run((c) => fillRight(c, periodIds(), 'menu'))}
      >
        <ChevronsRight aria-hidden /> Fill Right{' '}
        <DropdownMenuShortcut>{fillRightKeys}</DropdownMenuShortcut>
      </DropdownMenuItem>
      <DropdownMenuItem disabled={total <= 0} onSelect={run((c) => fillAllPeriods(c, periodIds()))}>
        <Columns2 aria-hidden /> Fill All Periods
      </DropdownMenuItem>
      <DropdownMenuSeparator />
      <DropdownMenuItem
        disabled={total <= 0}
        className="text-destructive focus:text-destructive dark:text-red-400 dark:focus:text-red-400"
        onSelect={run(clearCell)}
      >
        <Trash2 aria-hidden /> Clear Allocation
      </DropdownMenuItem>
    </PointerMenu>
  );
}
