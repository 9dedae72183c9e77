import type { ReactNode } from 'react';
import { Field } from './field';
import { Input } from './input';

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
}: DateRangeFieldsProps) {
  return (
    <div className="grid grid-cols-2 gap-3">
      <Field label={startLabel} htmlFor={`${id}-start`}>
        <Input
          id={`${id}-start`}
          type="date"
          value={start}
          onChange={(e) => onStartChange(e.target.value)}
        />
      </Field>
      <Field label={endLabel} htmlFor={`${id}-end`}>
        <Input
          id={`${id}-end`}
          type="date"
          value={end}
          min={start || undefined}
          onChange={(e) => onEndChange(e.target.value)}
        />
      </Field>
    </div>
  );
}
