import type { ComponentProps } from 'react';
import { Dialog as DialogPrimitive } from 'radix-ui';
import { DialogOverlay, DialogPortal, focusReturnHandlers } from './dialog';
import { mergeClassNames } from './mergeClassNames';

// A sheet is a dialog drawn as a full-height panel on the right edge. It brings no close button
// of its own: its owner lays out the header with the buttons it needs (DialogCloseButton or SheetClose).

export const Sheet = DialogPrimitive.Root;
export const SheetTrigger = DialogPrimitive.Trigger;
export const SheetClose = DialogPrimitive.Close;

export function SheetContent({
  className,
  children,
  onOpenAutoFocus,
  onCloseAutoFocus,
  ...props
}: ComponentProps<typeof DialogPrimitive.Content>) {
  return (
    <DialogPortal>
      <DialogOverlay />
      <DialogPrimitive.Content
        className={mergeClassNames(
          'fixed inset-y-0 right-0 z-50 flex h-full w-[380px] max-w-[90vw] flex-col gap-4 overflow-y-auto',
          'border-l bg-background p-6 text-foreground shadow-lg',
          'data-[state=open]:animate-sheet-in data-[state=closed]:animate-sheet-out',
          className,
        )}
        {...focusReturnHandlers(onOpenAutoFocus, onCloseAutoFocus)}
        {...props}
      >
        {children}
      </DialogPrimitive.Content>
    </DialogPortal>
  );
}

export function SheetHeader({ className, ...props }: ComponentProps<'div'>) {
  return <div className={mergeClassNames('flex flex-col gap-1.5', className)} {...props} />;
}

// A sheet's title and description are a dialog's.
export { DialogDescription as SheetDescription, DialogTitle as SheetTitle } from './dialog';
