import type { ComponentProps } from 'react';
import { mergeClassNames } from './mergeClassNames';

/** Shared look of text fields and select triggers. */
export const fieldStyles = [
  'flex h-10 w-full rounded-md border border-input bg-background px-3 py-2 text-sm',
  'ring-offset-background placeholder:text-muted-foreground',
  'focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring focus-visible:ring-offset-2',
  'disabled:cursor-not-allowed disabled:opacity-50',
].join(' ');

export function Input({ className, type, ...props }: ComponentProps<'input'>) {
  return (
    <input
      type={type}
      className={mergeClassNames(
        fieldStyles,
        'file:border-0 file:bg-transparent file:text-sm file:font-medium file:text-foreground',
        // WebKit never counts a day field as focus-visible (the focus is in one of its parts):
        // the ring follows the focus, as it does for text fields.
        type === 'date' && 'focus:ring-2 focus:ring-ring focus:ring-offset-2',
        className,
      )}
      {...props}
    />
  );
}

export function Textarea({ className, ...props }: ComponentProps<'textarea'>) {
  return (
    <textarea className={mergeClassNames(fieldStyles, 'h-auto min-h-20', className)} {...props} />
  );
}
