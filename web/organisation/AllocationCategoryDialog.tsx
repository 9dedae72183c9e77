import { useState } from 'react';
import { categoryKindOf, type AllocationCategory, type CategoryKind } from '../data/types';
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
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="max-w-md">
        {/* the content mounts on each opening, so the fields start from the category */}
        <AllocationCategoryForm
          category={category}
          onCancel={() => onOpenChange(false)}
          onSave={async (name, color, kind) => {
            if (await onSave(name, color, kind)) onOpenChange(false);
          }}
        />
      </DialogContent>
    </Dialog>
  );
}

function AllocationCategoryForm({
  category,
  onCancel,
  onSave,
}: {
  category: AllocationCategory | null;
  onCancel: () => void;
  onSave: (name: string, color: string, kind: CategoryKind) => Promise<void>;
}) {
  const [name, setName] = useState(category?.name ?? '');
  const [color, setColor] = useState(category?.color ?? defaultColor);
  const [kind, setKind] = useState<CategoryKind>(categoryKindOf(category?.kind ?? 'delivery'));
  const [saving, setSaving] = useState(false);
  const fixed = category !== null && isFixedCategory(category.name);
  // a fixed category keeps the name and kind it was loaded with
  const sentName = (fixed ? category.name : name).trim();

  const save = async () => {
    setSaving(true);
    try {
      await onSave(sentName, color, kind);
    } finally {
      setSaving(false);
    }
  };

  return (
    <>
      <DialogHeader>
        <DialogTitle>{category ? 'Edit Category' : 'New Allocation Category'}</DialogTitle>
        <DialogDescription>Allocation categories are shared across all planners.</DialogDescription>
      </DialogHeader>
      <div className="grid gap-4">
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
      </div>
      <DialogActions
        confirmLabel={category ? 'Save' : 'Create Category'}
        disabled={sentName === '' || saving}
        onCancel={onCancel}
        onConfirm={() => void save()}
      />
    </>
  );
}
