import { useId, useState } from 'react';
import type { TimeOffType } from '../data/types';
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
  OptionSelect,
} from '../ui';
import { canAddTimeOff, type MemberChoice } from './absenceTexts';
import { timeOffTypes } from './timeOffTypes';

export interface TimeOffDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  members: readonly MemberChoice[];
  onSave: (
    memberId: number,
    startDate: string,
    endDate: string,
    type: TimeOffType,
    note: string,
  ) => void;
}

/** Records time off for one member; it starts empty on every opening. */
export function TimeOffDialog({ open, onOpenChange, members, onSave }: TimeOffDialogProps) {
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="max-w-md">
        {/* The form unmounts with the content, so each opening starts afresh. */}
        <TimeOffForm members={members} onCancel={() => onOpenChange(false)} onSave={onSave} />
      </DialogContent>
    </Dialog>
  );
}

function TimeOffForm({
  members,
  onCancel,
  onSave,
}: Pick<TimeOffDialogProps, 'members' | 'onSave'> & { onCancel: () => void }) {
  const id = useId();
  const [memberId, setMemberId] = useState<number | null>(null);
  const [startDate, setStartDate] = useState('');
  const [endDate, setEndDate] = useState('');
  const [type, setType] = useState<TimeOffType>('holiday');
  const [note, setNote] = useState('');
  const complete = canAddTimeOff(memberId, startDate, endDate);

  const save = () => {
    if (!complete || memberId === null) return;
    onSave(memberId, startDate, endDate, type, note.trim());
    onCancel();
  };

  return (
    <>
      <DialogHeader>
        <DialogTitle>Add Time Off</DialogTitle>
        <DialogDescription>
          The member&apos;s Leave allocation is recalculated automatically for every period this
          absence touches.
        </DialogDescription>
      </DialogHeader>
      <div className="grid gap-4">
        <Field label="Member" htmlFor={`${id}-member`}>
          <OptionSelect
            id={`${id}-member`}
            value={memberId === null ? '' : String(memberId)}
            onValueChange={(value) => setMemberId(value === '' ? null : Number(value))}
            options={members.map((member) => ({
              value: String(member.id),
              label: `${member.name} (${member.teamName})`,
            }))}
            placeholder="Select member..."
          />
        </Field>
        <DateRangeFields
          id={id}
          startLabel="First day"
          endLabel="Last day"
          start={startDate}
          end={endDate}
          onStartChange={setStartDate}
          onEndChange={setEndDate}
        />
        <Field label="Type" htmlFor={`${id}-type`}>
          <OptionSelect
            id={`${id}-type`}
            value={type}
            onValueChange={(value) => setType(value as TimeOffType)}
            options={timeOffTypes}
          />
        </Field>
        <Field label="Note (optional)" htmlFor={`${id}-note`}>
          <Input
            id={`${id}-note`}
            value={note}
            maxLength={200}
            placeholder="e.g. Annual leave, conference..."
            onChange={(e) => setNote(e.target.value)}
          />
        </Field>
      </div>
      <DialogActions
        confirmLabel="Add Time Off"
        disabled={!complete}
        onCancel={onCancel}
        onConfirm={save}
      />
    </>
  );
}
