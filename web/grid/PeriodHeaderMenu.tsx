import { useRef } from 'react';
import { ClipboardPaste } from 'lucide-react';
import { DropdownMenuItem, PointerMenu, EditIcon } from '../ui';
import { refocusGrid } from './cellFocus';
import { menuPosition } from './gridModel';
import { periodHeaderTexts as texts } from '../texts/grid';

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
    : null;
  const editing = useRef(false);
  return (
    <PointerMenu
      at={place}
      onClose={onClose}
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
        <EditIcon aria-hidden /> {texts.edit}
      </DropdownMenuItem>
      <DropdownMenuItem
        disabled={isFirst}
        onSelect={() => {
          if (!menu) return;
          onClose();
          onCopyFromPrevious(menu.periodId);
        }}
      >
        <ClipboardPaste aria-hidden /> {texts.copyFromPrevious}
      </DropdownMenuItem>
    </PointerMenu>
  );
}
