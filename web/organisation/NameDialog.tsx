import { useState, type FormEvent } from 'react';
import {
  Dialog,
  DialogActions,
  DialogContent,
  DialogDescription,
  DialogHeader,
  DialogTitle,
  Field,
  Input,
} from '../ui';

/** What a dialog that names one record says, for a new record and for a change. */
export interface NameDialogTexts {
  newTitle: string;
  editTitle: string;
  newDescription: string;
  editDescription: string;
  label: string;
  placeholder: string;
  inputId: string;
}

export interface NameDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** The name being changed; empty or missing for a new record. */
  initialName?: string;
  /** Handed the trimmed name; the dialog closes without waiting. */
  onSave: (name: string) => void;
}

export function NameDialog({
  texts,
  open,
  onOpenChange,
  initialName,
  onSave,
}: NameDialogProps & { texts: NameDialogTexts }) {
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent>
        {/* Keyed so that every opening starts from the given values. */}
        <NameForm
          key={initialName ?? ''}
          texts={texts}
          initialName={initialName ?? ''}
          onCancel={() => onOpenChange(false)}
          onSave={(name) => {
            onSave(name);
            onOpenChange(false);
          }}
        />
      </DialogContent>
    </Dialog>
  );
}

function NameForm({
  texts,
  initialName,
  onCancel,
  onSave,
}: {
  texts: NameDialogTexts;
  initialName: string;
  onCancel: () => void;
  onSave: (name: string) => void;
}) {
  const [name, setName] = useState(initialName);
  const editing = initialName !== '';
  const trimmed = name.trim();
  // Enter in the name field saves, exactly as the button does.
  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (trimmed) onSave(trimmed);
  };
  return (
    <form className="grid gap-4" onSubmit={submit}>
      <DialogHeader>
        <DialogTitle>{editing ? texts.editTitle : texts.newTitle}</DialogTitle>
        <DialogDescription>
          {editing ? texts.editDescription : texts.newDescription}
        </DialogDescription>
      </DialogHeader>
      <Field label={texts.label} htmlFor={texts.inputId}>
        <Input
          id={texts.inputId}
          value={name}
          placeholder={texts.placeholder}
          onChange={(event) => setName(event.target.value)}
        />
      </Field>
      <DialogActions
        confirmLabel={editing ? 'Save' : 'Create'}
        disabled={!trimmed}
        onCancel={onCancel}
      />
    </form>
  );
}
