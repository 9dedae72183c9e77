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
      title={category ? 'Edit Category' : 'New Allocation Category'}
      description="Allocation categories are shared across all planners."
      confirmLabel={category ? 'Save' : 'Create Category'}
      canConfirm={sentName !== ''}
      onConfirm={() => onSave(sentName, color, kind)}
    >
      <Field label="Name" htmlFor="allocation-category-name">
        <Input
          id="allocation-category-name"
          value={name}
          placeholder="e.g. Support Rota"
          disabled={fixed}
          onChange={(event) => setName(event.target.value)}
        />
        {fixed && (
          <p className="text-xs text-muted-foreground">{fixedCategoryNote(category.name)}</p>
        )}
      </Field>
      <Field label="Color" labelId="allocation-category-color">
        <ColorSwatches
          aria-labelledby="allocation-category-color"
          value={color}
          onValueChange={setColor}
        />
      </Field>
      <Field label="Kind" htmlFor="allocation-category-kind">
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
