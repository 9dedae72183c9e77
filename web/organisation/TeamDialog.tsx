import { useState } from 'react';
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
} from '../ui';

export interface TeamDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** The team's name when editing; empty or missing for a new team. */
  initialName?: string;
  initialColor?: string;
  onSave: (name: string, color: string) => void;
}

export function TeamDialog({
  open,
  onOpenChange,
  initialName,
  initialColor,
  onSave,
}: TeamDialogProps) {
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent>
        <TeamForm
          key={`${initialName ?? ''}\n${initialColor ?? ''}`}
          initialName={initialName ?? ''}
          initialColor={initialColor ?? defaultColor}
          onCancel={() => onOpenChange(false)}
          onSave={(name, color) => {
            onSave(name, color);
            onOpenChange(false);
          }}
        />
      </DialogContent>
    </Dialog>
  );
}

function TeamForm({
  initialName,
  initialColor,
  onCancel,
  onSave,
}: {
  initialName: string;
  initialColor: string;
  onCancel: () => void;
  onSave: (name: string, color: string) => void;
}) {
  const [name, setName] = useState(initialName);
  const [color, setColor] = useState(initialColor);
  const editing = initialName !== '';
  const trimmed = name.trim();
  return (
    <>
      <DialogHeader>
        <DialogTitle>{editing ? 'Edit Team' : 'New Team'}</DialogTitle>
        <DialogDescription>
          {editing ? 'Update team details.' : 'Create a new team.'}
        </DialogDescription>
      </DialogHeader>
      <div className="grid gap-4">
        <Field label="Team Name" htmlFor="team-name">
          <Input
            id="team-name"
            value={name}
            placeholder="e.g. Frontend Team"
            onChange={(event) => setName(event.target.value)}
          />
        </Field>
        <Field label="Team Color" labelId="team-color-label">
          <ColorSwatches
            aria-labelledby="team-color-label"
            value={color}
            onValueChange={setColor}
          />
        </Field>
      </div>
      <DialogActions
        confirmLabel={editing ? 'Save' : 'Create'}
        disabled={!trimmed}
        onCancel={onCancel}
        onConfirm={() => onSave(trimmed, color)}
      />
    </>
  );
}
