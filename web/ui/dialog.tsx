import type { ComponentProps } from 'react';
import { Dialog as DialogPrimitive } from 'radix-ui';
import { X } from 'lucide-react';
import { captureFocusReturn, restoreFocus } from './focusReturn';
import { mergeClassNames } from './mergeClassNames';

// Overlays open and close without animation: no enter or exit classes here.

export const Dialog = DialogPrimitive.Root;
export const DialogTrigger = DialogPrimitive.Trigger;
export const DialogPortal = DialogPrimitive.Portal;
export const DialogClose = DialogPrimitive.Close;

export function DialogOverlay({
  className,
  ...props
}: ComponentProps<typeof DialogPrimitive.Overlay>) {
  return (
    <DialogPrimitive.Overlay
      className={mergeClassNames('fixed inset-0 z-50 bg-black/80', className)}
      {...props}
    />
  );
}

/** The close button shared by dialogs and sheets: an X with the hidden label "Close". */
export function DialogCloseButton({
  className,
  ...props
}: ComponentProps<typeof DialogPrimitive.Close>) {
  return (
    <DialogPrimitive.Close
      className={mergeClassNames(
        // A 24 px target around the 16 px icon, which stays 16 px from the corner.
        'absolute right-3 top-3 flex h-6 w-6 items-center justify-center rounded-sm opacity-70 ring-offset-background transition-opacity hover:opacity-100',
        'focus:outline-none focus-visible:ring-2 focus-visible:ring-ring focus-visible:ring-offset-2',
        'disabled:pointer-events-none',
        className,
      )}
      {...props}
    >
      <X className="h-4 w-4" aria-hidden />
      <span className="sr-only">Close</span>
    </DialogPrimitive.Close>
  );
}

type FocusEventHandler = (event: Event) => void;

/**
 * The content's focus handlers: on opening it notes the control that opened it, and on closing
 * it gives the focus back there (or to a neighbour), unless the caller's own handler already
 * placed the focus and said so by preventing the default.
 */
export function focusReturnHandlers(
  onOpenAutoFocus: FocusEventHandler | undefined,
  onCloseAutoFocus: FocusEventHandler | undefined,
) {
  return {
    onOpenAutoFocus(event: Event) {
      captureFocusReturn(event.currentTarget);
      onOpenAutoFocus?.(event);
    },
    onCloseAutoFocus(event: Event) {
      onCloseAutoFocus?.(event);
      if (event.defaultPrevented) return;
      if (restoreFocus(event.currentTarget)) event.preventDefault();
    },
  };
}

export function DialogContent({
  className,
  children,
  onOpenAutoFocus,
  onCloseAutoFocus,
  ...props
}: ComponentProps<typeof DialogPrimitive.Content>) {
  return (
    <DialogPortal>
      <DialogOverlay />
      {/* Centred by a grid, not a transform: a transform would make the dialog the frame of
          the select lists drawn inside it, and its scrolling would cut them off. */}
      <div className="pointer-events-none fixed inset-0 z-50 grid place-items-center">
        <DialogPrimitive.Content
          className={mergeClassNames(
            'pointer-events-auto relative grid max-h-screen w-full max-w-lg gap-4 overflow-y-auto',
            'border bg-background p-6 text-foreground shadow-lg sm:rounded-lg',
            className,
          )}
          {...focusReturnHandlers(onOpenAutoFocus, onCloseAutoFocus)}
          {...props}
        >
          {children}
          <DialogCloseButton />
        </DialogPrimitive.Content>
      </div>
    </DialogPortal>
  );
}

export function DialogHeader({ className, ...props }: ComponentProps<'div'>) {
  return (
    <div
      className={mergeClassNames('flex flex-col gap-1.5 text-center sm:text-left', className)}
      {...props}
    />
  );
}

export function DialogFooter({ className, ...props }: ComponentProps<'div'>) {
  return (
    <div
      className={mergeClassNames(
        'flex flex-col-reverse gap-2 sm:flex-row sm:justify-end',
        className,
      )}
      {...props}
    />
  );
}

export function DialogTitle({ className, ...props }: ComponentProps<typeof DialogPrimitive.Title>) {
  return (
    <DialogPrimitive.Title
      className={mergeClassNames('text-lg font-semibold leading-none tracking-tight', className)}
      {...props}
    />
  );
}

export function DialogDescription({
  className,
  ...props
}: ComponentProps<typeof DialogPrimitive.Description>) {
  return (
    <DialogPrimitive.Description
      className={mergeClassNames('text-sm text-muted-foreground', className)}
      {...props}
    />
  );
}
