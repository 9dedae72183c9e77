import { useId, useState } from 'react';
import type { TimeOffType } from '../model/types';
import { DateRangeFields, DialogForm, Field, FormDialog, Input, OptionSelect } from '../ui';
import { canAddTimeOff, type MemberChoice } from './absencesPageModel';
import { timeOffTypes } from '../model/timeOffTypes';
import { timeOffDialogTexts as texts } from '../texts/absences';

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
    <FormDialog open={open} onOpenChange={onOpenChange} className="max-w-md">
      <TimeOffForm members={members} onSave={onSave} />
    </FormDialog>
  );
}

function TimeOffForm({ members, onSave }: Pick<TimeOffDialogProps, 'members' | 'onSave'>) {
  const id = useId();
  const [memberId, setMemberId] = useState<number | null>(null);
  const [startDate, setStartDate] = useState('');
  const [endDate, setEndDate] = useState('');
  const [type, setType] = useState<TimeOffType>('holiday');
  const [note, setNote] = useState('');
  const complete = canAddTimeOff(memberId, startDate, endDate);

  const save = () => {
    if (!complete || memberId === null) return false;
    onSave(memberId, startDate, endDate, type, note.trim());
  };

  return (
    <DialogForm
      title={texts.title}
      description={texts.description}
      confirmLabel={texts.confirm}
      canConfirm={complete}
      onConfirm={save}
    >
      <Field label={texts.member} htmlFor={`${id}-member`}>
        <OptionSelect
          id={`${id}-member`}
          value={memberId === null ? '' : String(memberId)}
          onValueChange={(value) => setMemberId(value === '' ? null : Number(value))}
          options={members.map((member) => ({
            value: String(member.id),
            label: `${member.name} (${member.teamName})`,
          }))}
          placeholder={texts.memberPlaceholder}
        />
      </Field>
      <DateRangeFields
        id={id}
        startLabel={texts.firstDay}
        endLabel={texts.lastDay}
        start={startDate}
        end={endDate}
        onStartChange={setStartDate}
        onEndChange={setEndDate}
      />
      <Field label={texts.type} htmlFor={`${id}-type`}>
        <OptionSelect
          id={`${id}-type`}
          value={type}
          onValueChange={(value) => setType(value as TimeOffType)}
          options={timeOffTypes}
        />
      </Field>
      <Field label={texts.note} htmlFor={`${id}-note`}>
        <Input
          id={`${id}-note`}
          value={note}
          maxLength={200}
          placeholder={texts.notePlaceholder}
          onChange={(e) => setNote(e.target.value)}
        />
      </Field>
    </DialogForm>
  );
}
