import { useState } from 'react';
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

export interface SkillCategoryDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** The category's name when editing; empty or missing for a new one. */
  initialName?: string;
  /** Handed the trimmed name; the dialog closes without waiting. */
  onSave: (name: string) => void;
}

export function SkillCategoryDialog({
  open,
  onOpenChange,
  initialName,
  onSave,
}: SkillCategoryDialogProps) {
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent>
        <SkillCategoryForm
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

function SkillCategoryForm({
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
  return (
    <>
      <DialogHeader>
        <DialogTitle>{editing ? 'Edit Category' : 'New Category'}</DialogTitle>
        <DialogDescription>
          {editing ? 'Update category name.' : 'Create a new skill category.'}
        </DialogDescription>
      </DialogHeader>
      <Field label="Category Name" htmlFor="skill-category-name">
        <Input
          id="skill-category-name"
          value={name}
          placeholder="e.g. Frontend Development, DevOps"
          onChange={(event) => setName(event.target.value)}
        />
      </Field>
      <DialogActions
        confirmLabel={editing ? 'Save' : 'Create'}
        disabled={!trimmed}
        onCancel={onCancel}
        onConfirm={() => onSave(trimmed)}
      />
    </>
  );
}
