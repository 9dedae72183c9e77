import { Fragment } from 'react';
import { DropdownMenuItem, DropdownMenuSeparator, DropdownMenuShortcut, PointerMenu } from '../ui';
import { useAllocationStore } from '../data/allocationStore';
import { keyCombination } from '../app/platform';
import { refocusGrid } from './cellFocus';
import { useCellView } from './cellValues';
import { menuSections, type GridCommand } from './gridCommands';
import { menuPosition } from './gridModel';
import { useGridStore } from './gridStore';

const MENU_WIDTH = 216;
const MENU_HEIGHT = 228;

const destructiveClasses =
  'text-destructive focus:text-destructive dark:text-red-400 dark:focus:text-red-400';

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
  const run = (command: GridCommand) => () => {
    if (cell) {
      const periodIds = useAllocationStore.getState().periods.map((p) => p.id);
      command.perform?.({ cell, periodIds, via: 'menu' });
    }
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
      {menuSections().map((section, index) => (
        <Fragment key={section[0].id}>
          {index > 0 && <DropdownMenuSeparator />}
          {section.map((command) => {
            const { label, icon: Icon, destructive } = command.menu!;
            return (
              <DropdownMenuItem
                key={command.id}
                disabled={
                  command.menuEnabled ? !command.menuEnabled({ hasClipboard, total }) : false
                }
                className={destructive ? destructiveClasses : undefined}
                onSelect={run(command)}
              >
                <Icon aria-hidden /> {label}
                {command.keys && (
                  <>
                    {' '}
                    <DropdownMenuShortcut>{keyCombination(command.keys)}</DropdownMenuShortcut>
                  </>
                )}
              </DropdownMenuItem>
            );
          })}
        </Fragment>
      ))}
    </PointerMenu>
  );
}
