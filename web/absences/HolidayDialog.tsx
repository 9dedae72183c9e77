import { useId, useState } from 'react';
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
import { canAddHoliday } from './absenceTexts';

export interface HolidayDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  onSave: (date: string, name: string) => void;
}

/** Adds one public holiday; it starts empty on every opening. */
export function HolidayDialog({ open, onOpenChange, onSave }: HolidayDialogProps) {
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="max-w-sm">
        <HolidayForm onCancel={() => onOpenChange(false)} onSave={onSave} />
      </DialogContent>
    </Dialog>
  );
}

function HolidayForm({
  onCancel,
  onSave,
}: Pick<HolidayDialogProps, 'onSave'> & { onCancel: () => void }) {
  const id = useId();
  const [date, setDate] = useState('');
  const [name, setName] = useState('');
  const complete = canAddHoliday(date, name);

  const save = () => {
    if (!complete) return;
    onSave(date, name.trim());
    onCancel();
  };

  return (
    <>
      <DialogHeader>
        <DialogTitle>Add Public Holiday</DialogTitle>
        <DialogDescription>
          Public holidays count as Leave for every member in this planner.
        </DialogDescription>
      </DialogHeader>
      <div className="grid gap-4">
        <Field label="Date" htmlFor={`${id}-date`}>
          <Input
            id={`${id}-date`}
            type="date"
            value={date}
            onChange={(e) => setDate(e.target.value)}
          />
        </Field>
        <Field label="Name" htmlFor={`${id}-name`}>
          <Input
            id={`${id}-name`}
            value={name}
            maxLength={100}
            placeholder="e.g. Spring Bank Holiday"
            onChange={(e) => setName(e.target.value)}
          />
        </Field>
      </div>
      <DialogActions
        confirmLabel="Add Holiday"
        disabled={!complete}
        onCancel={onCancel}
        onConfirm={save}
      />
    </>
  );
}
