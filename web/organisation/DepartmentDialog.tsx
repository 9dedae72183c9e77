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

export interface DepartmentDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** The name being changed; empty or missing for a new department. */
  initialName?: string;
  onSave: (name: string) => void;
}

export function DepartmentDialog({
  open,
  onOpenChange,
  initialName,
  onSave,
}: DepartmentDialogProps) {
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent>
        {/* Keyed so that every opening starts from the given values. */}
        <DepartmentForm
          key={initialName ?? ''}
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

function DepartmentForm({
  initialName,
  onCancel,
  onSave,
}: {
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
        <DialogTitle>{editing ? 'Rename Department' : 'New Department'}</DialogTitle>
        <DialogDescription>
          {editing ? 'Enter a new name for this department.' : 'Create a new department.'}
        </DialogDescription>
      </DialogHeader>
      <Field label="Department Name" htmlFor="department-name">
        <Input
          id="department-name"
          value={name}
          placeholder="e.g. Engineering"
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
