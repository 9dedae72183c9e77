import { useState } from 'react';
import type { Team } from '../model/types';
import {
  ColorSwatches,
  defaultColor,
  DialogForm,
  Field,
  FormDialog,
  Input,
  type SaveOutcome,
} from '../ui';
import { teamDialogTexts as texts } from '../texts/organisation';

export interface TeamDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** The team being edited; null for a new team. */
  team: Team | null;
  /** The dialog stays open while it is pending and when it answers false. */
  onSave: (name: string, color: string) => SaveOutcome;
}

export function TeamDialog({ open, onOpenChange, team, onSave }: TeamDialogProps) {
  return (
    <FormDialog open={open} onOpenChange={onOpenChange}>
      <TeamForm key={team?.id ?? 'new'} team={team} onSave={onSave} />
    </FormDialog>
  );
}

function TeamForm({ team, onSave }: Pick<TeamDialogProps, 'team' | 'onSave'>) {
  const [name, setName] = useState(team?.name ?? '');
  const [color, setColor] = useState(team?.color ?? defaultColor);
  const editing = team !== null;
  const trimmed = name.trim();
  return (
    <DialogForm
      title={editing ? texts.editTitle : texts.newTitle}
      description={editing ? texts.editDescription : texts.newDescription}
      confirmLabel={editing ? texts.save : texts.create}
      canConfirm={trimmed !== ''}
      onConfirm={() => onSave(trimmed, color)}
    >
      <Field label={texts.name} htmlFor="team-name">
        <Input
          id="team-name"
          value={name}
          placeholder={texts.namePlaceholder}
          onChange={(event) => setName(event.target.value)}
        />
      </Field>
      <Field label={texts.color} labelId="team-color-label">
        <ColorSwatches aria-labelledby="team-color-label" value={color} onValueChange={setColor} />
      </Field>
    </DialogForm>
  );
}
