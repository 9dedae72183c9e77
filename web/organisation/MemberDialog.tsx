import { useState } from 'react';
import type { TeamMember } from '../model/types';
import { isValidFte, MAX_FTE, MIN_FTE } from '../rules/fte';
import { DialogForm, Field, FormDialog, Input, type SaveOutcome } from '../ui';
import { memberDialogTexts as texts } from '../texts/organisation';

export interface MemberDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** The member being edited; null for a new member. */
  member: TeamMember | null;
  /** Handed a valid FTE only; the dialog stays open while it is pending and when it answers false. */
  onSave: (name: string, role: string, fte: number) => SaveOutcome;
}

export function MemberDialog({ open, onOpenChange, member, onSave }: MemberDialogProps) {
  return (
    <FormDialog open={open} onOpenChange={onOpenChange}>
      <MemberForm key={member?.id ?? 'new'} member={member} onSave={onSave} />
    </FormDialog>
  );
}

/** What is wrong with an FTE field's text, or null when it reads as an FTE a member can hold. */
function fteFieldProblem(text: string): string | null {
  if (text.trim() === '') return texts.fteMissing;
  if (!isValidFte(Number(text))) return texts.fteOutOfRange;
  return null;
}

function MemberForm({ member, onSave }: Pick<MemberDialogProps, 'member' | 'onSave'>) {
  const [name, setName] = useState(member?.name ?? '');
  const [role, setRole] = useState(member?.role ?? '');
  // The field's text as typed: an emptied or out-of-range value stays on screen with its reason.
  const [fte, setFte] = useState(String(member?.fte ?? 1));
  const editing = member !== null;
  const trimmed = name.trim();
  const fteProblem = fteFieldProblem(fte);
  return (
    <DialogForm
      title={editing ? texts.editTitle : texts.newTitle}
      description={editing ? texts.editDescription : texts.newDescription}
      confirmLabel={editing ? texts.save : texts.create}
      canConfirm={trimmed !== '' && fteProblem === null}
      onConfirm={() => onSave(trimmed, role.trim(), Number(fte))}
    >
      <Field label={texts.name} htmlFor="member-name">
        <Input
          id="member-name"
          value={name}
          placeholder={texts.namePlaceholder}
          onChange={(event) => setName(event.target.value)}
        />
      </Field>
      <Field label={texts.role} htmlFor="member-role">
        <Input
          id="member-role"
          value={role}
          placeholder={texts.rolePlaceholder}
          onChange={(event) => setRole(event.target.value)}
        />
      </Field>
      <Field label={texts.fte} htmlFor="member-fte">
        <Input
          id="member-fte"
          type="number"
          min={MIN_FTE}
          max={MAX_FTE}
          step={0.1}
          value={fte}
          aria-invalid={fteProblem !== null}
          aria-describedby={fteProblem ? 'member-fte-hint member-fte-error' : 'member-fte-hint'}
          onChange={(event) => setFte(event.target.value)}
        />
        <p id="member-fte-hint" className="text-xs text-muted-foreground">
          {texts.fteHint}
        </p>
        {fteProblem && (
          <p id="member-fte-error" className="text-xs text-destructive">
            {fteProblem}
          </p>
        )}
      </Field>
    </DialogForm>
  );
}
