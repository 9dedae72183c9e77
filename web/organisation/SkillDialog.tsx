import { useState } from 'react';
import { useSkillStore } from '../data/skillStore';
import { defaultSkillCategory, type Skill, type SkillCategory } from '../model/types';
import {
  ColorSwatches,
  defaultColor,
  DialogForm,
  Field,
  FormDialog,
  Input,
  OptionSelect,
  type SaveOutcome,
} from '../ui';
import { skillDialogTexts as texts } from '../texts/organisation';

export interface SkillDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** The skill being edited; null for a new skill. */
  skill: Skill | null;
  /**
   * Handed the trimmed name, the category id (or null), its text and the colour; the dialog
   * stays open while it is pending and when it answers false.
   */
  onSave: (name: string, categoryId: number | null, category: string, color: string) => SaveOutcome;
}

/** A skill's name, category and colour; the categories offered are the store's, in its order. */
export function SkillDialog({ open, onOpenChange, skill, onSave }: SkillDialogProps) {
  const categories = useSkillStore((s) => s.categories);
  return (
    <FormDialog open={open} onOpenChange={onOpenChange}>
      <SkillForm key={skill?.id ?? 'new'} categories={categories} skill={skill} onSave={onSave} />
    </FormDialog>
  );
}

function SkillForm({
  categories,
  skill,
  onSave,
}: Pick<SkillDialogProps, 'skill' | 'onSave'> & { categories: readonly SkillCategory[] }) {
  const [name, setName] = useState(skill?.name ?? '');
  const [categoryId, setCategoryId] = useState<number | null>(skill?.category_id ?? null);
  const [color, setColor] = useState(skill?.color ?? defaultColor);
  const editing = skill !== null;
  const trimmed = name.trim();

  const save = () => {
    const chosen = categories.find((c) => c.id === categoryId);
    return chosen
      ? onSave(trimmed, chosen.id, chosen.name, color)
      : onSave(trimmed, null, defaultSkillCategory, color);
  };

  return (
    <DialogForm
      title={editing ? texts.editTitle : texts.newTitle}
      description={editing ? texts.editDescription : texts.newDescription}
      confirmLabel={editing ? texts.save : texts.create}
      canConfirm={trimmed !== ''}
      onConfirm={save}
    >
      <Field label={texts.name} htmlFor="skill-name">
        <Input
          id="skill-name"
          value={name}
          placeholder={texts.namePlaceholder}
          onChange={(event) => setName(event.target.value)}
        />
      </Field>
      <Field label={texts.category} htmlFor="skill-category">
        <OptionSelect
          id="skill-category"
          // Radix shows the placeholder for the empty value; there is no way back to it
          value={categoryId === null ? '' : String(categoryId)}
          onValueChange={(value) => setCategoryId(Number(value))}
          options={categories.map((c) => ({ value: String(c.id), label: c.name }))}
          placeholder={texts.categoryPlaceholder}
        />
      </Field>
      <Field label={texts.color} labelId="skill-color">
        <ColorSwatches
          aria-labelledby="skill-color"
          size={28}
          value={color}
          onValueChange={setColor}
        />
      </Field>
    </DialogForm>
  );
}
