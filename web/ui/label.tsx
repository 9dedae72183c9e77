import type { ComponentProps } from 'react';
import { Label as LabelPrimitive } from 'radix-ui';
import { mergeClassNames } from './mergeClassNames';

export function Label({ className, ...props }: ComponentProps<typeof LabelPrimitive.Root>) {
  return (
    <LabelPrimitive.Root
      className={mergeClassNames(
        'text-sm font-medium leading-none peer-disabled:cursor-not-allowed peer-disabled:opacity-70',
        // A field's label stands before its control, which a peer rule cannot see.
        '[&:has(+:disabled)]:cursor-not-allowed [&:has(+:disabled)]:opacity-70',
        className,
      )}
      {...props}
    />
  );
}
