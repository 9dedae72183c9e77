import { useId, useState } from 'react';
import { DateRangeFields, DialogForm, Field, FormDialog, Input } from '../ui';
import { errorToast } from '../data/errors';
import type { Period } from '../model/types';
import { refocusGrid } from './cellFocus';
import { isDuplicatePeriodName, type PeriodEdit } from './periodActions';
import { editPeriodDialogTexts as texts } from '../texts/grid';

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
      errorToast(texts.nameTaken(trimmed), {
        description: texts.nameTakenWhy,
      });
      return false;
    }
    onSave({ name: trimmed, startDate, endDate, note: note.trim() });
  };

  return (
    <DialogForm
      title={texts.title}
      description={texts.description}
      confirmLabel={texts.save}
      canConfirm={valid}
      onConfirm={save}
      submitOnEnter
    >
      <Field label={texts.name} htmlFor={`${id}-name`}>
        <Input
          id={`${id}-name`}
          maxLength={60}
          placeholder={texts.namePlaceholder}
          value={name}
          onChange={(e) => setName(e.target.value)}
        />
      </Field>
      <DateRangeFields
        id={id}
        startLabel={texts.start}
        endLabel={texts.end}
        start={startDate}
        end={endDate}
        onStartChange={setStartDate}
        onEndChange={setEndDate}
      />
      <Field label={texts.note} htmlFor={`${id}-note`}>
        <Input
          id={`${id}-note`}
          maxLength={200}
          placeholder={texts.notePlaceholder}
          value={note}
          onChange={(e) => setNote(e.target.value)}
        />
      </Field>
    </DialogForm>
  );
}
