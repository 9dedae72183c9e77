import { useState } from 'react';
import { useSkillStore } from '../data/skillStore';
import { defaultSkillCategory, type SkillCategory } from '../data/types';
import {
  ColorSwatches,
  defaultColor,
  Dialog,
  DialogActions,
  DialogContent,
  DialogDescription,
  DialogHeader,
  DialogTitle,
  Field,
  Input,
  OptionSelect,
} from '../ui';

export interface SkillDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** The skill's name when editing; empty or missing for a new skill. */
  initialName?: string;
  initialCategoryId?: number | null;
  initialColor?: string;
  /** Handed the trimmed name, the category id (or null), its text and the colour; not awaited. */
  onSave: (name: string, categoryId: number | null, category: string, color: string) => void;
}

/** A skill's name, category and colour; the categories offered are the store's, in its order. */
export function SkillDialog({
  open,
  onOpenChange,
  initialName,
  initialCategoryId,
  initialColor,
  onSave,
}: SkillDialogProps) {
  const categories = useSkillStore((s) => s.categories);
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent>
        <SkillForm
          key={`${initialName ?? ''}\n${initialCategoryId ?? ''}\n${initialColor ?? ''}`}
          categories={categories}
          initialName={initialName ?? ''}
          initialCategoryId={initialCategoryId ?? null}
          initialColor={initialColor ?? defaultColor}
          onCancel={() => onOpenChange(false)}
          onSave={(...values) => {
            onSave(...values);
            onOpenChange(false);
          }}
        />
      </DialogContent>
    </Dialog>
  );
}

function SkillForm({
  categories,
  initialName,
  initialCategoryId,
  initialColor,
  onCancel,
  onSave,
}: {
  categories: readonly SkillCategory[];
  initialName: string;
  initialCategoryId: number | null;
  initialColor: string;
  onCancel: () => void;
  onSave: SkillDialogProps['onSave'];
}) {
  const [name, setName] = useState(initialName);
  const [categoryId, setCategoryId] = useState<number | null>(initialCategoryId);
  const [color, setColor] = useState(initialColor);
  const editing = initialName !== '';
  const trimmed = name.trim();

  const save = () => {
    const chosen = categories.find((c) => c.id === categoryId);
    if (chosen) onSave(trimmed, chosen.id, chosen.name, color);
    else onSave(trimmed, null, defaultSkillCategory, color);
  };

  return (
    <>
      <DialogHeader>
        <DialogTitle>{editing ? 'Edit Skill' : 'New Skill'}</DialogTitle>
        <DialogDescription>
          {editing ? 'Update skill details.' : 'Create a new skill for tracking.'}
        </DialogDescription>
      </DialogHeader>
      <div className="grid gap-4">
        <Field label="Skill Name" htmlFor="skill-name">
          <Input
            id="skill-name"
            value={name}
            placeholder="e.g. React, Python, AWS"
            onChange={(event) => setName(event.target.value)}
          />
        </Field>
        <Field label="Category" htmlFor="skill-category">
          <OptionSelect
            id="skill-category"
            // Radix shows the placeholder for the empty value; there is no way back to it
            value={categoryId === null ? '' : String(categoryId)}
            onValueChange={(value) => setCategoryId(Number(value))}
            options={categories.map((c) => ({ value: String(c.id), label: c.name }))}
            placeholder="Select a category"
          />
        </Field>
        <Field label="Color" labelId="skill-color">
          <ColorSwatches
            aria-labelledby="skill-color"
            size={28}
            value={color}
            onValueChange={setColor}
          />
        </Field>
      </div>
      <DialogActions
        confirmLabel={editing ? 'Save' : 'Create'}
        disabled={!trimmed}
        onCancel={onCancel}
        onConfirm={save}
      />
    </>
  );
}
