import type { ComponentProps } from 'react';
import { DropdownMenu, DropdownMenuContent, DropdownMenuTrigger } from './dropdownMenu';

export type PointerMenuProps = Omit<
  ComponentProps<typeof DropdownMenuContent>,
  'align' | 'sideOffset'
> & {
  /** Where the menu opens, in viewport pixels; it is closed while this is null. */
  at: { left: number; top: number } | null;
  /** Asked for whenever the menu wants to close (Escape, a click outside, a chosen item). */
  onClose: () => void;
};

/**
 * A menu at the pointer (a right-click menu): a controlled dropdown whose trigger is an empty
 * fixed element placed at the point.
 */
export function PointerMenu({ at, onClose, children, ...content }: PointerMenuProps) {
  return (
    <DropdownMenu open={at !== null} onOpenChange={(open) => !open && onClose()}>
      <DropdownMenuTrigger asChild>
        <span
          aria-hidden
          className="pointer-events-none fixed h-0 w-0"
          style={{ left: at?.left ?? 0, top: at?.top ?? 0 }}
        />
      </DropdownMenuTrigger>
      <DropdownMenuContent align="start" sideOffset={0} {...content}>
        {children}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}
