import type { ReactNode } from 'react';
import { DialogForm, FormDialog } from './formDialog';

export type ConfirmDialogProps = {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  title: ReactNode;
  description: ReactNode;
  confirmLabel?: ReactNode;
  variant?: 'default' | 'destructive';
  /** Started, not awaited: the dialog closes at once whatever it returns. */
  onConfirm: () => unknown;
};

export function ConfirmDialog({
  open,
  onOpenChange,
  title,
  description,
  confirmLabel = 'Confirm',
  variant = 'default',
  onConfirm,
}: ConfirmDialogProps) {
  return (
    <FormDialog open={open} onOpenChange={onOpenChange}>
      <DialogForm
        title={title}
        description={description}
        confirmLabel={confirmLabel}
        variant={variant}
        onConfirm={() => {
          onConfirm();
        }}
      />
    </FormDialog>
  );
}
