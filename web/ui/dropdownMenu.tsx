import type { ComponentProps } from 'react';
import { DropdownMenu as MenuPrimitive } from 'radix-ui';
import { mergeClassNames } from './mergeClassNames';
import { useLandmarkOf } from './overlayPlace';

/**
 * Menus are not modal: the page behind stays in the accessibility tree instead of being hidden
 * while its controls can still take the focus, and a click outside closes the menu and reaches
 * what it was aimed at.
 */
export function DropdownMenu({
  modal = false,
  ...props
}: ComponentProps<typeof MenuPrimitive.Root>) {
  return <MenuPrimitive.Root modal={modal} {...props} />;
}
export const DropdownMenuTrigger = MenuPrimitive.Trigger;
export const DropdownMenuGroup = MenuPrimitive.Group;

export function DropdownMenuContent({
  className,
  sideOffset = 4,
  ...props
}: ComponentProps<typeof MenuPrimitive.Content>) {
  // The hidden mark stands where the menu is declared, beside its trigger; the menu itself
  // goes into the landmark around it.
  const [markRef, landmark] = useLandmarkOf();
  return (
    <>
      <span ref={markRef} hidden />
      <MenuPrimitive.Portal container={landmark}>
        <MenuPrimitive.Content
          sideOffset={sideOffset}
          className={mergeClassNames(
            'z-50 min-w-32 overflow-hidden rounded-md border bg-popover p-1 text-popover-foreground shadow-md',
            className,
          )}
          {...props}
        />
      </MenuPrimitive.Portal>
    </>
  );
}

export function DropdownMenuItem({
  className,
  inset,
  ...props
}: ComponentProps<typeof MenuPrimitive.Item> & { inset?: boolean }) {
  return (
    <MenuPrimitive.Item
      className={mergeClassNames(
        'relative flex cursor-default select-none items-center gap-2 rounded-sm px-2 py-1.5 text-sm outline-none transition-colors',
        'focus:bg-accent focus:text-accent-foreground',
        'data-[disabled]:pointer-events-none data-[disabled]:opacity-50',
        "[&_svg]:pointer-events-none [&_svg]:shrink-0 [&_svg:not([class*='size-'])]:size-4",
        inset && 'pl-8',
        className,
      )}
      {...props}
    />
  );
}

export function DropdownMenuLabel({
  className,
  inset,
  ...props
}: ComponentProps<typeof MenuPrimitive.Label> & { inset?: boolean }) {
  return (
    <MenuPrimitive.Label
      className={mergeClassNames('px-2 py-1.5 text-sm font-semibold', inset && 'pl-8', className)}
      {...props}
    />
  );
}

export function DropdownMenuSeparator({
  className,
  ...props
}: ComponentProps<typeof MenuPrimitive.Separator>) {
  return (
    <MenuPrimitive.Separator
      className={mergeClassNames('-mx-1 my-1 h-px bg-muted', className)}
      {...props}
    />
  );
}

/** The key hint at the right end of an item, such as ⌘C. */
export function DropdownMenuShortcut({ className, ...props }: ComponentProps<'span'>) {
  return (
    <span
      className={mergeClassNames('ml-auto text-xs tracking-widest opacity-60', className)}
      {...props}
    />
  );
}
