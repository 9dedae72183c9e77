import { useState } from 'react';
import type { TeamMember } from '../model/types';
import { DialogForm, Field, FormDialog, Input } from '../ui';

export interface MemberDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** The member being edited; null for a new member. */
  member: TeamMember | null;
  onSave: (name: string, role: string, fte: number) => void;
}

export function MemberDialog({ open, onOpenChange, member, onSave }: MemberDialogProps) {
  return (
    <FormDialog open={open} onOpenChange={onOpenChange}>
      <MemberForm key={member?.id ?? 'new'} member={member} onSave={onSave} />
    </FormDialog>
  );
}

function MemberForm({ member, onSave }: Pick<MemberDialogProps, 'member' | 'onSave'>) {
  const [name, setName] = useState(member?.name ?? '');
  const [role, setRole] = useState(member?.role ?? '');
  const [fte, setFte] = useState(member?.fte ?? 1);
  const editing = member !== null;
  const trimmed = name.trim();
  return (
    <DialogForm
      title={editing ? 'Edit Member' : 'Add Team Member'}
      description={editing ? 'Update member details.' : 'Add a new team member.'}
      confirmLabel={editing ? 'Save' : 'Add Member'}
      canConfirm={trimmed !== ''}
      onConfirm={() => onSave(trimmed, role.trim(), fte)}
    >
      <Field label="Name" htmlFor="member-name">
        <Input
          id="member-name"
          value={name}
          placeholder="e.g. Jane Smith"
          onChange={(event) => setName(event.target.value)}
        />
      </Field>
      <Field label="Role" htmlFor="member-role">
        <Input
          id="member-role"
          value={role}
          placeholder="e.g. Senior Developer"
          onChange={(event) => setRole(event.target.value)}
        />
      </Field>
      <Field label="FTE" htmlFor="member-fte">
        {/* The range and step only guide the stepper; the value is saved as typed. */}
        <Input
          id="member-fte"
          type="number"
          min={0.1}
          max={1}
          step={0.1}
          value={fte}
          onChange={(event) => setFte(Number(event.target.value))}
        />
        <p className="text-xs text-muted-foreground">
          Full-time equivalent (0.1 - 1.0). Use 0.5 for part-time.
        </p>
      </Field>
    </DialogForm>
  );
}
