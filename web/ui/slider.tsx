import type { ComponentProps, KeyboardEvent, PointerEvent } from 'react';
import { useRef } from 'react';
import { Slider as SliderPrimitive } from 'radix-ui';
import { mergeClassNames } from './mergeClassNames';

export type SliderProps = ComponentProps<typeof SliderPrimitive.Root> & {
  /** What a value means in words, announced instead of the bare number. */
  valueText?: (value: number) => string;
};

const rootClass = 'relative flex w-full touch-none select-none items-center';
const trackClass = 'relative h-2 w-full grow overflow-hidden rounded-full bg-secondary';
const rangeClass = 'absolute h-full bg-primary';
const thumbClass = mergeClassNames(
  'block h-5 w-5 rounded-full border-2 border-primary bg-background ring-offset-background transition-colors',
  'focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring focus-visible:ring-offset-2',
  'disabled:pointer-events-none',
);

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
      className={mergeClassNames(rootClass, 'data-[disabled]:opacity-50', className)}
      {...props}
    >
      <SliderPrimitive.Track className={trackClass}>
        <SliderPrimitive.Range className={rangeClass} />
      </SliderPrimitive.Track>
      {Array.from({ length: thumbs }, (_, index) => (
        <SliderPrimitive.Thumb
          key={index}
          aria-label={ariaLabel}
          aria-labelledby={ariaLabelledBy}
          aria-valuetext={
            valueText && values?.[index] !== undefined ? valueText(values[index]) : undefined
          }
          className={thumbClass}
        />
      ))}
    </SliderPrimitive.Root>
  );
}

export interface LightSliderProps {
  min: number;
  max: number;
  step?: number;
  /** The value shown; a key or the pointer reports a new one from it. */
  value: number;
  onValueChange: (value: number) => void;
  'aria-label'?: string;
  /** What a value means in words, announced instead of the bare number. */
  valueText?: (value: number) => string;
  className?: string;
}

/** Half the thumb's width (`w-5`): the thumb stays inside the track at both ends. */
const HALF_THUMB_REM = 0.625;
const PAGE_STEPS = 10;
const STEP_KEYS = ['PageUp', 'PageDown', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight'];
const BACK_KEYS = ['PageDown', 'ArrowDown', 'ArrowLeft'];

function decimalsOf(step: number): number {
  return (String(step).split('.')[1] ?? '').length;
}

function roundTo(value: number, decimals: number): number {
  const scale = 10 ** decimals;
  return Math.round(value * scale) / scale;
}

/** The step nearest to `value`, within the scale. */
function snapped(value: number, min: number, max: number, step: number): number {
  const onStep = roundTo(Math.round((value - min) / step) * step + min, decimalsOf(step));
  return Math.min(max, Math.max(min, onStep));
}

/** `steps` steps up (or down) from `value`; a value between steps first goes to the next one. */
function stepFrom(value: number, min: number, step: number, steps: number): number {
  const decimals = decimalsOf(step);
  const fromMin = (value - min) / step;
  const nearest = Math.round(fromMin);
  const aligned = roundTo(nearest * step + min, decimals) === roundTo(value, decimals);
  const next = aligned ? nearest + steps : steps > 0 ? Math.ceil(fromMin) : Math.floor(fromMin);
  return roundTo(next * step + min, decimals);
}

/**
 * The Slider's look, names and keyboard and pointer steps for one value, left to
 * right, without the measuring and the state the library's slider keeps for each
 * thumb: for views that draw thousands of sliders at once.
 */
export function LightSlider({
  min,
  max,
  step = 1,
  value,
  onValueChange,
  'aria-label': ariaLabel,
  valueText,
  className,
}: LightSliderProps) {
  const thumb = useRef<HTMLSpanElement>(null);
  // measured once per press, as the library does
  const pressedRect = useRef<DOMRect | undefined>(undefined);
  const percent = max === min ? 0 : Math.min(100, Math.max(0, ((value - min) / (max - min)) * 100));
  const thumbOffset = HALF_THUMB_REM * (1 - percent / 50);

  const report = (next: number, focusVisible: boolean) => {
    const level = snapped(next, min, max, step);
    if (level === value) return;
    thumb.current?.focus({ preventScroll: true, focusVisible });
    onValueChange(level);
  };
  const atPointer = (root: HTMLElement, clientX: number) => {
    const box = (pressedRect.current ??= root.getBoundingClientRect());
    return box.width === 0 ? min : min + ((clientX - box.left) / box.width) * (max - min);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLSpanElement>) => {
    if (event.key === 'Home') report(min, true);
    else if (event.key === 'End') report(max, true);
    else if (STEP_KEYS.includes(event.key)) {
      const skip = event.key.startsWith('Page') || event.shiftKey;
      const steps = (skip ? PAGE_STEPS : 1) * (BACK_KEYS.includes(event.key) ? -1 : 1);
      report(stepFrom(value, min, step, steps), true);
    } else return;
    event.preventDefault();
  };
  const onPointerDown = (event: PointerEvent<HTMLSpanElement>) => {
    const target = event.target as HTMLElement;
    target.setPointerCapture(event.pointerId);
    event.preventDefault();
    if (target === thumb.current) target.focus({ preventScroll: true, focusVisible: false });
    else report(atPointer(event.currentTarget, event.clientX), false);
  };
  const onPointerMove = (event: PointerEvent<HTMLSpanElement>) => {
    const target = event.target as HTMLElement;
    if (target.hasPointerCapture(event.pointerId))
      report(atPointer(event.currentTarget, event.clientX), false);
  };
  const onPointerUp = (event: PointerEvent<HTMLSpanElement>) => {
    const target = event.target as HTMLElement;
    if (!target.hasPointerCapture(event.pointerId)) return;
    target.releasePointerCapture(event.pointerId);
    pressedRect.current = undefined;
  };

  return (
    <span
      dir="ltr"
      data-orientation="horizontal"
      className={mergeClassNames(rootClass, className)}
      onKeyDown={onKeyDown}
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={onPointerUp}
    >
      <span data-orientation="horizontal" className={trackClass}>
        <span
          data-orientation="horizontal"
          className={rangeClass}
          style={{ left: '0%', right: `${100 - percent}%` }}
        />
      </span>
      <span
        ref={thumb}
        role="slider"
        aria-label={ariaLabel}
        aria-valuemin={min}
        aria-valuenow={value}
        aria-valuemax={max}
        aria-valuetext={valueText?.(value)}
        aria-orientation="horizontal"
        data-orientation="horizontal"
        tabIndex={0}
        className={thumbClass}
        style={{
          position: 'absolute',
          left: `calc(${percent}% + ${thumbOffset}rem)`,
          transform: 'translateX(-50%)',
        }}
      />
    </span>
  );
}
