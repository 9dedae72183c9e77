import type { ReactNode } from 'react';
import { Label } from './label';
import { mergeClassNames } from './mergeClassNames';

export type FieldProps = {
  label: ReactNode;
  /** The id of the one control the label names. */
  htmlFor?: string;
  /** The label's own id, for a group of controls named with aria-labelledby (colour swatches). */
  labelId?: string;
  className?: string;
  /** The control, and any hint under it. */
  children: ReactNode;
};

/** A form field of the dialogs: its label above its control. */
export function Field({ label, htmlFor, labelId, className, children }: FieldProps) {
  return (
    <div className={mergeClassNames('grid gap-2', className)}>
      <Label htmlFor={htmlFor} id={labelId}>
        {label}
      </Label>
      {children}
    </div>
  );
}
