import { useId, useState } from 'react';
import { DialogForm, Field, FormDialog, Input, type SaveOutcome } from '../ui';
import { canAddHoliday } from './absencesPageModel';
import { holidayDialogTexts as texts } from '../texts/absences';

export interface HolidayDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** The dialog stays open while it is pending and when it answers false (a day taken, a failed write). */
  onSave: (date: string, name: string) => SaveOutcome;
}

/** Adds one public holiday; it starts empty on every opening. */
export function HolidayDialog({ open, onOpenChange, onSave }: HolidayDialogProps) {
  return (
    <FormDialog open={open} onOpenChange={onOpenChange} className="max-w-sm">
      <HolidayForm onSave={onSave} />
    </FormDialog>
  );
}

function HolidayForm({ onSave }: Pick<HolidayDialogProps, 'onSave'>) {
  const id = useId();
  const [date, setDate] = useState('');
  const [name, setName] = useState('');
  const complete = canAddHoliday(date, name);

  const save = () => {
    if (!complete) return false;
    return onSave(date, name.trim());
  };

  return (
    <DialogForm
      title={texts.title}
      description={texts.description}
      confirmLabel={texts.confirm}
      canConfirm={complete}
      onConfirm={save}
    >
      <Field label={texts.date} htmlFor={`${id}-date`}>
        <Input
          id={`${id}-date`}
          type="date"
          value={date}
          onChange={(e) => setDate(e.target.value)}
        />
      </Field>
      <Field label={texts.name} htmlFor={`${id}-name`}>
        <Input
          id={`${id}-name`}
          value={name}
          maxLength={100}
          placeholder={texts.namePlaceholder}
          onChange={(e) => setName(e.target.value)}
        />
      </Field>
    </DialogForm>
  );
}
