import { useId, useState, type FormEvent } from 'react';
import {
  DateRangeFields,
  Dialog,
  DialogActions,
  DialogContent,
  DialogDescription,
  DialogHeader,
  DialogTitle,
  Field,
  Input,
  toast,
} from '../ui';
import type { Period } from '../data/types';
import { refocusGrid } from './cellFocus';
import { isDuplicatePeriodName, type PeriodEdit } from './periodActions';

export interface EditPeriodDialogProps {
  /** The period being edited; the dialog is open while it is set. */
  period: Period | null;
  /** The planner's periods, for the unique-name check. */
  periods: readonly Pick<Period, 'id' | 'name'>[];
  onOpenChange: (open: boolean) => void;
  onSave: (edit: PeriodEdit) => void;
}

export function EditPeriodDialog({ period, periods, onOpenChange, onSave }: EditPeriodDialogProps) {
  return (
    <Dialog open={period !== null} onOpenChange={onOpenChange}>
      <DialogContent
        className="max-w-md"
        onCloseAutoFocus={(event) => {
          event.preventDefault();
          refocusGrid();
        }}
      >
        {period && (
          <EditPeriodForm
            key={period.id}
            period={period}
            periods={periods}
            onCancel={() => onOpenChange(false)}
            onSave={(edit) => {
              onSave(edit);
              onOpenChange(false);
            }}
          />
        )}
      </DialogContent>
    </Dialog>
  );
}

function EditPeriodForm({
  period,
  periods,
  onCancel,
  onSave,
}: {
  period: Period;
  periods: readonly Pick<Period, 'id' | 'name'>[];
  onCancel: () => void;
  onSave: (edit: PeriodEdit) => void;
}) {
  const id = useId();
  const [name, setName] = useState(period.name);
  const [startDate, setStartDate] = useState(period.start_date);
  const [endDate, setEndDate] = useState(period.end_date);
  const [note, setNote] = useState(period.note ?? '');
  const trimmed = name.trim();
  const valid = trimmed !== '' && startDate !== '' && endDate !== '' && endDate >= startDate;

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (!valid) return;
    if (isDuplicatePeriodName(trimmed, period.id, periods)) {
      toast.error(`A period named "${trimmed}" already exists`, {
        description: 'Period names must be unique so exports stay unambiguous.',
      });
      return;
    }
    onSave({ name: trimmed, startDate, endDate, note: note.trim() });
  };

  return (
    <form onSubmit={submit} className="grid gap-4">
      <DialogHeader>
        <DialogTitle>Edit Period</DialogTitle>
        <DialogDescription>
          Rename or adjust dates without touching any allocations. Changing dates recalculates Leave
          from recorded absences.
        </DialogDescription>
      </DialogHeader>
      <Field label="Name" htmlFor={`${id}-name`}>
        <Input
          id={`${id}-name`}
          autoFocus
          maxLength={60}
          placeholder="e.g. Sprint 42 — Checkout"
          value={name}
          onChange={(e) => setName(e.target.value)}
        />
      </Field>
      <DateRangeFields
        id={id}
        startLabel="Start"
        endLabel="End"
        start={startDate}
        end={endDate}
        onStartChange={setStartDate}
        onEndChange={setEndDate}
      />
      <Field label="Note (optional)" htmlFor={`${id}-note`}>
        <Input
          id={`${id}-note`}
          maxLength={200}
          placeholder="e.g. Release hardening sprint"
          value={note}
          onChange={(e) => setNote(e.target.value)}
        />
      </Field>
      <DialogActions confirmLabel="Save" disabled={!valid} onCancel={onCancel} />
    </form>
  );
}
