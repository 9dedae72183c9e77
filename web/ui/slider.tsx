import type { ComponentProps } from 'react';
import { Slider as SliderPrimitive } from 'radix-ui';
import { mergeClassNames } from './mergeClassNames';

export type SliderProps = ComponentProps<typeof SliderPrimitive.Root> & {
  /** What a value means in words, announced instead of the bare number. */
  valueText?: (value: number) => string;
};

/** One thumb per value; the accessible name goes to the thumbs, which carry the slider role. */
export function Slider({
  className,
  'aria-label': ariaLabel,
  'aria-labelledby': ariaLabelledBy,
  valueText,
  ...props
}: SliderProps) {
  const values = props.value ?? props.defaultValue;
  const thumbs = (props.value ?? props.defaultValue ?? [props.min ?? 0]).length;
  return (
    <SliderPrimitive.Root
      className={mergeClassNames(
        'relative flex w-full touch-none select-none items-center data-[disabled]:opacity-50',
        className,
      )}
      {...props}
    >
      <SliderPrimitive.Track className="relative h-2 w-full grow overflow-hidden rounded-full bg-secondary">
        <SliderPrimitive.Range className="absolute h-full bg-primary" />
      </SliderPrimitive.Track>
      {Array.from({ length: thumbs }, (_, index) => (
        <SliderPrimitive.Thumb
          key={index}
          aria-label={ariaLabel}
          aria-labelledby={ariaLabelledBy}
          aria-valuetext={
            valueText && values?.[index] !== undefined ? valueText(values[index]) : undefined
          }
          className={mergeClassNames(
            'block h-5 w-5 rounded-full border-2 border-primary bg-background ring-offset-background transition-colors',
            'focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring focus-visible:ring-offset-2',
            'disabled:pointer-events-none',
          )}
        />
      ))}
    </SliderPrimitive.Root>
  );
}
