import {
  createContext,
  useContext,
  useState,
  type ComponentProps,
  type FormEvent,
  type ReactNode,
} from 'react';
import { Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle } from './dialog';
import { DialogActions } from './dialogActions';

const CloseDialog = createContext<() => void>(() => undefined);

export type FormDialogProps = {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** The form, a `DialogForm`; it mounts afresh on every opening, so its fields start anew. */
  children: ReactNode;
} & Omit<ComponentProps<typeof DialogContent>, 'children'>;

/** A dialog holding one form; the form's buttons close it. */
export function FormDialog({ open, onOpenChange, children, ...contentProps }: FormDialogProps) {
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent {...contentProps}>
        <CloseDialog.Provider value={() => onOpenChange(false)}>{children}</CloseDialog.Provider>
      </DialogContent>
    </Dialog>
  );
}

/**
 * What a dialog's save answers: false, or a promise of false, keeps the dialog
 * open with what was typed (a refused name, a failed write); anything else closes it.
 */
export type SaveOutcome = void | boolean | Promise<boolean>;

export type DialogFormProps = {
  title: ReactNode;
  description: ReactNode;
  confirmLabel: ReactNode;
  variant?: 'default' | 'destructive';
  /** Whether the primary button may be used (default true). */
  canConfirm?: boolean;
  /**
   * Run by the primary button, and by Enter with `submitOnEnter`. The dialog then closes unless
   * this answers false or a promise of false; while a promise is pending the button is disabled.
   */
  onConfirm: () => unknown;
  /** Enter in a field confirms, as the primary button does. */
  submitOnEnter?: boolean;
  /** Shown at the start of the footer, before "Cancel". */
  footerStart?: ReactNode;
  /** The fields. */
  children?: ReactNode;
};

/** A form dialog's content: title and description, the fields, then "Cancel" and the primary button. */
export function DialogForm({
  title,
  description,
  confirmLabel,
  variant,
  canConfirm = true,
  onConfirm,
  submitOnEnter = false,
  footerStart,
  children,
}: DialogFormProps) {
  const close = useContext(CloseDialog);
  const [pending, setPending] = useState(false);
  const enabled = canConfirm && !pending;

  const confirm = () => {
    if (!enabled) return;
    let result: unknown;
    try {
      result = onConfirm();
    } finally {
      if (result instanceof Promise) {
        setPending(true);
        void result
          .then((done: unknown) => done !== false && close())
          .finally(() => setPending(false));
      } else if (result !== false) {
        close();
      }
    }
  };

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (submitOnEnter) confirm();
  };

  return (
    <form className="grid gap-4" onSubmit={submit}>
      <DialogHeader>
        <DialogTitle>{title}</DialogTitle>
        <DialogDescription>{description}</DialogDescription>
      </DialogHeader>
      {children !== undefined && <div className="grid gap-4">{children}</div>}
      <DialogActions
        confirmLabel={confirmLabel}
        variant={variant}
        disabled={!enabled}
        start={footerStart}
        onCancel={close}
        onConfirm={submitOnEnter ? undefined : confirm}
      />
    </form>
  );
}
