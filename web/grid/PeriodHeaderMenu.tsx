import { useRef } from 'react';
import { ClipboardPaste, Pencil } from 'lucide-react';
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from '../ui';
import { refocusGrid } from './cellFocus';
import { menuPosition } from './gridModel';

export interface PeriodMenuState {
  x: number;
  y: number;
  periodId: number;
}

export interface PeriodHeaderMenuProps {
  menu: PeriodMenuState | null;
  /** Whether the menu's period is the first column (it has no previous period). */
  isFirst: boolean;
  onClose: () => void;
  onEdit: (periodId: number) => void;
  onCopyFromPrevious: (periodId: number) => void;
}

const MENU_WIDTH = 264;
const MENU_HEIGHT = 80;

export function PeriodHeaderMenu({
  menu,
  isFirst,
  onClose,
  onEdit,
  onCopyFromPrevious,
}: PeriodHeaderMenuProps) {
  const place = menu
    ? menuPosition(menu.x, menu.y, window.innerWidth, window.innerHeight, MENU_WIDTH, MENU_HEIGHT)
    : { left: 0, top: 0 };
  const editing = useRef(false);
  return (
    <DropdownMenu open={menu !== null} onOpenChange={(open) => !open && onClose()}>
      <DropdownMenuTrigger asChild>
        <span
          aria-hidden
          className="pointer-events-none fixed h-0 w-0"
          style={{ left: place.left, top: place.top }}
        />
      </DropdownMenuTrigger>
      <DropdownMenuContent
        align="start"
        sideOffset={0}
        className="w-64"
        onCloseAutoFocus={(event) => {
          event.preventDefault();
          // The edit dialog takes the focus itself.
          if (!editing.current) refocusGrid();
          editing.current = false;
        }}
      >
        <DropdownMenuItem
          onSelect={() => {
            if (!menu) return;
            editing.current = true;
            onClose();
            onEdit(menu.periodId);
          }}
        >
          <Pencil aria-hidden /> Edit period…
        </DropdownMenuItem>
        <DropdownMenuItem
          disabled={isFirst}
          onSelect={() => {
            if (!menu) return;
            onClose();
            onCopyFromPrevious(menu.periodId);
          }}
        >
          <ClipboardPaste aria-hidden /> Copy allocations from previous period
        </DropdownMenuItem>
      </DropdownMenuContent>
    </DropdownMenu>
  );
}
