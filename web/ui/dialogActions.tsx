import type { ReactNode } from 'react';
import { Button } from './button';
import { DialogFooter } from './dialog';

export type DialogActionsProps = {
  /** The primary button's text. */
  confirmLabel: ReactNode;
  disabled?: boolean;
  variant?: 'default' | 'destructive';
  onCancel: () => void;
  /** Run by the primary button; without it, the button submits the form the footer stands in. */
  onConfirm?: () => void;
  /** Shown at the footer's start; the two buttons then keep to the end. */
  start?: ReactNode;
};

/** A dialog's footer: "Cancel", then the primary button. */
export function DialogActions({
  confirmLabel,
  disabled,
  variant = 'default',
  onCancel,
  onConfirm,
  start,
}: DialogActionsProps) {
  const buttons = (
    <>
      <Button variant="outline" onClick={onCancel}>
        Cancel
      </Button>
      <Button
        type={onConfirm ? 'button' : 'submit'}
        variant={variant}
        disabled={disabled}
        onClick={onConfirm}
      >
        {confirmLabel}
      </Button>
    </>
  );
  if (start === undefined || start === null) return <DialogFooter>{buttons}</DialogFooter>;
  return (
    <DialogFooter className="sm:justify-between">
      {start}
      <div className="flex flex-col-reverse gap-2 sm:flex-row">{buttons}</div>
    </DialogFooter>
  );
}
