import type { ReactNode } from 'react';
import { Field } from './field';
import { DateInput } from './dateInput';

export type DateRangeFieldsProps = {
  /** The fields' ids are `${id}-start` and `${id}-end`. */
  id: string;
  startLabel: ReactNode;
  endLabel: ReactNode;
  /** "yyyy-MM-dd" days, or empty. */
  start: string;
  end: string;
  onStartChange: (day: string) => void;
  onEndChange: (day: string) => void;
  /** What an empty field says ("yyyy-mm-dd" unless given). */
  startPlaceholder?: string;
  endPlaceholder?: string;
};

/** A first and a last day side by side; the last day's picker offers nothing before the first. */
export function DateRangeFields({
  id,
  startLabel,
  endLabel,
  start,
  end,
  onStartChange,
  onEndChange,
  startPlaceholder,
  endPlaceholder,
}: DateRangeFieldsProps) {
  return (
    <div className="grid grid-cols-2 gap-3">
      <Field label={startLabel} htmlFor={`${id}-start`}>
        <DateInput
          id={`${id}-start`}
          value={start}
          placeholder={startPlaceholder}
          onChange={(e) => onStartChange(e.target.value)}
        />
      </Field>
      <Field label={endLabel} htmlFor={`${id}-end`}>
        <DateInput
          id={`${id}-end`}
          value={end}
          placeholder={endPlaceholder}
          min={start || undefined}
          onChange={(e) => onEndChange(e.target.value)}
        />
      </Field>
    </div>
  );
}
