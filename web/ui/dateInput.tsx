import type { ComponentProps } from 'react';
import { Input } from './input';
import { mergeClassNames } from './mergeClassNames';

export type DateInputProps = Omit<ComponentProps<'input'>, 'type' | 'value'> & {
  /** A "yyyy-MM-dd" day, or empty. */
  value: string;
  /** Said while the field is empty and not being typed in. */
  placeholder?: string;
};

/**
 * A day field. Empty, WebKit draws today's date in grey, which reads as a date filled in: until
 * the field is focused, an empty one shows the placeholder instead of its own parts.
 *
 * Whether it is focused is left to `:focus`: WebKit moves the focus into a part of the field
 * without always sending `focusin`, so a focus state kept from events would keep the parts hidden
 * while the user types in them.
 */
export function DateInput({
  value,
  placeholder = 'yyyy-mm-dd',
  className,
  ...props
}: DateInputProps) {
  const empty = value === '';
  return (
    <div className="relative">
      <Input
        type="date"
        value={value}
        className={mergeClassNames(
          'peer',
          empty && '[&:not(:focus)::-webkit-datetime-edit]:opacity-0',
          className,
        )}
        {...props}
      />
      {empty && (
        <span
          data-date-placeholder
          className="pointer-events-none absolute inset-y-0 left-3 flex items-center text-sm text-muted-foreground peer-focus:hidden"
        >
          {placeholder}
        </span>
      )}
    </div>
  );
}
