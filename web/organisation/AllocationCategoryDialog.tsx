import { useState } from 'react';
import { categoryKindOf, type AllocationCategory, type CategoryKind } from '../model/types';
import {
  ColorSwatches,
  defaultColor,
  DialogForm,
  Field,
  FormDialog,
  Input,
  OptionSelect,
} from '../ui';
import { categoryKinds, fixedCategoryNote, isFixedCategory, kindHint } from './categoryKinds';
import { allocationCategoryDialogTexts as texts } from '../texts/organisation';

export interface AllocationCategoryDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** The category being edited; none for a new one. */
  category: AllocationCategory | null;
  /** Answers whether the category was saved; the dialog stays open when it was not. */
  onSave: (name: string, color: string, kind: CategoryKind) => Promise<boolean>;
}

export function AllocationCategoryDialog({
  open,
  onOpenChange,
  category,
  onSave,
}: AllocationCategoryDialogProps) {
  return (
    <FormDialog open={open} onOpenChange={onOpenChange} className="max-w-md">
      <AllocationCategoryForm key={category?.id ?? 'new'} category={category} onSave={onSave} />
    </FormDialog>
  );
}

function AllocationCategoryForm({
  category,
  onSave,
}: Pick<AllocationCategoryDialogProps, 'category' | 'onSave'>) {
  const [name, setName] = useState(category?.name ?? '');
  const [color, setColor] = useState(category?.color ?? defaultColor);
  const [kind, setKind] = useState<CategoryKind>(categoryKindOf(category?.kind ?? 'delivery'));
  const fixed = category !== null && isFixedCategory(category.name);
  // a fixed category keeps the name and kind it was loaded with
  const sentName = (fixed ? category.name : name).trim();

  return (
    <DialogForm
      title={category ? texts.editTitle : texts.newTitle}
      description={texts.description}
      confirmLabel={category ? texts.save : texts.create}
      canConfirm={sentName !== ''}
      onConfirm={() => onSave(sentName, color, kind)}
    >
      <Field label={texts.name} htmlFor="allocation-category-name">
        <Input
          id="allocation-category-name"
          value={name}
          placeholder={texts.namePlaceholder}
          disabled={fixed}
          onChange={(event) => setName(event.target.value)}
        />
        {fixed && (
          <p className="text-xs text-muted-foreground">{fixedCategoryNote(category.name)}</p>
        )}
      </Field>
      <Field label={texts.color} labelId="allocation-category-color">
        <ColorSwatches
          aria-labelledby="allocation-category-color"
          value={color}
          onValueChange={setColor}
        />
      </Field>
      <Field label={texts.kind} htmlFor="allocation-category-kind">
        <OptionSelect
          id="allocation-category-kind"
          value={kind}
          onValueChange={(value) => setKind(categoryKindOf(value))}
          options={categoryKinds}
          disabled={fixed}
        />
        <p className="text-xs text-muted-foreground">{kindHint(kind)}</p>
      </Field>
    </DialogForm>
  );
}
