import { useState, type ComponentProps } from 'react';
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
 * the field is focused, an empty one shows the placeholder instead of its own segments.
 */
export function DateInput({
  value,
  placeholder = 'yyyy-mm-dd',
  className,
  onFocus,
  onBlur,
  ...props
}: DateInputProps) {
  const [focused, setFocused] = useState(false);
  const showPlaceholder = value === '' && !focused;
  return (
    <div className="relative">
      <Input
        type="date"
        value={value}
        className={mergeClassNames(
          showPlaceholder && '[&::-webkit-datetime-edit]:opacity-0',
          className,
        )}
        onFocus={(event) => {
          setFocused(true);
          onFocus?.(event);
        }}
        onBlur={(event) => {
          setFocused(false);
          onBlur?.(event);
        }}
        {...props}
      />
      {showPlaceholder && (
        <span
          data-date-placeholder
          className="pointer-events-none absolute inset-y-0 left-3 flex items-center text-sm text-muted-foreground"
        >
          {placeholder}
        </span>
      )}
    </div>
  );
}
