import { useId, useState } from 'react';
import { DateRangeFields, DialogForm, Field, FormDialog, Input } from '../ui';
import { errorToast } from '../data/errors';
import type { Period } from '../model/types';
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
    <FormDialog
      open={period !== null}
      onOpenChange={onOpenChange}
      className="max-w-md"
      onCloseAutoFocus={(event) => {
        event.preventDefault();
        refocusGrid();
      }}
    >
      {period && (
        <EditPeriodForm key={period.id} period={period} periods={periods} onSave={onSave} />
      )}
    </FormDialog>
  );
}

function EditPeriodForm({
  period,
  periods,
  onSave,
}: {
  period: Period;
  periods: readonly Pick<Period, 'id' | 'name'>[];
  onSave: (edit: PeriodEdit) => void;
}) {
  const id = useId();
  const [name, setName] = useState(period.name);
  const [startDate, setStartDate] = useState(period.start_date);
  const [endDate, setEndDate] = useState(period.end_date);
  const [note, setNote] = useState(period.note ?? '');
  const trimmed = name.trim();
  const valid = trimmed !== '' && startDate !== '' && endDate !== '' && endDate >= startDate;

  const save = () => {
    if (isDuplicatePeriodName(trimmed, period.id, periods)) {
      errorToast(`A period named "${trimmed}" already exists`, {
        description: 'Period names must be unique so exports stay unambiguous.',
      });
      return false;
    }
    onSave({ name: trimmed, startDate, endDate, note: note.trim() });
  };

  return (
    <DialogForm
      title="Edit Period"
      description="Rename or adjust dates without touching any allocations. Changing dates recalculates Leave from recorded absences."
      confirmLabel="Save"
      canConfirm={valid}
      onConfirm={save}
      submitOnEnter
    >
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
    </DialogForm>
  );
}
