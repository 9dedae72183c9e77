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

export interface MemberDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** The member's name when editing; empty or missing for a new member. */
  initialName?: string;
  initialRole?: string;
  initialFte?: number;
  onSave: (name: string, role: string, fte: number) => void;
}

export function MemberDialog({
  open,
  onOpenChange,
  initialName,
  initialRole,
  initialFte,
  onSave,
}: MemberDialogProps) {
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent>
        <MemberForm
          key={`${initialName ?? ''}\n${initialRole ?? ''}\n${initialFte ?? ''}`}
          initialName={initialName ?? ''}
          initialRole={initialRole ?? ''}
          initialFte={initialFte ?? 1}
          onCancel={() => onOpenChange(false)}
          onSave={(name, role, fte) => {
            onSave(name, role, fte);
            onOpenChange(false);
          }}
        />
      </DialogContent>
    </Dialog>
  );
}

function MemberForm({
  initialName,
  initialRole,
  initialFte,
  onCancel,
  onSave,
}: {
  initialName: string;
  initialRole: string;
  initialFte: number;
  onCancel: () => void;
  onSave: (name: string, role: string, fte: number) => void;
}) {
  const [name, setName] = useState(initialName);
  const [role, setRole] = useState(initialRole);
  const [fte, setFte] = useState(initialFte);
  const editing = initialName !== '';
  const trimmed = name.trim();
  return (
    <>
      <DialogHeader>
        <DialogTitle>{editing ? 'Edit Member' : 'Add Team Member'}</DialogTitle>
        <DialogDescription>
          {editing ? 'Update member details.' : 'Add a new team member.'}
        </DialogDescription>
      </DialogHeader>
      <div className="grid gap-4">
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
      </div>
      <DialogActions
        confirmLabel={editing ? 'Save' : 'Add Member'}
        disabled={!trimmed}
        onCancel={onCancel}
        onConfirm={() => onSave(trimmed, role.trim(), fte)}
      />
    </>
  );
}
