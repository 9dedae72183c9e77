import { useState } from 'react';
import { DialogForm, Field, FormDialog, Input, type SaveOutcome } from '../ui';
import { nameDialogTexts } from '../texts/organisation';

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
  /** The record being renamed; null for a new one. */
  record: { readonly name: string } | null;
  /** Handed the trimmed name; the dialog stays open while it is pending and when it answers false. */
  onSave: (name: string) => SaveOutcome;
}

export function NameDialog({
  texts,
  open,
  onOpenChange,
  record,
  onSave,
}: NameDialogProps & { texts: NameDialogTexts }) {
  return (
    <FormDialog open={open} onOpenChange={onOpenChange}>
      <NameForm texts={texts} record={record} onSave={onSave} />
    </FormDialog>
  );
}

function NameForm({
  texts,
  record,
  onSave,
}: Pick<NameDialogProps, 'record' | 'onSave'> & { texts: NameDialogTexts }) {
  const [name, setName] = useState(record?.name ?? '');
  const editing = record !== null;
  const trimmed = name.trim();
  return (
    <DialogForm
      title={editing ? texts.editTitle : texts.newTitle}
      description={editing ? texts.editDescription : texts.newDescription}
      confirmLabel={editing ? nameDialogTexts.save : nameDialogTexts.create}
      canConfirm={trimmed !== ''}
      onConfirm={() => onSave(trimmed)}
      submitOnEnter
    >
      <Field label={texts.label} htmlFor={texts.inputId}>
        <Input
          id={texts.inputId}
          value={name}
          placeholder={texts.placeholder}
          onChange={(event) => setName(event.target.value)}
        />
      </Field>
    </DialogForm>
  );
}
