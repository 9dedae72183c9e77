import type { CSSProperties, ComponentProps, Ref } from 'react';
import { ScrollArea as ScrollAreaPrimitive } from 'radix-ui';
import { useAfterFirstFrames } from './afterFirstFrames';
import { mergeClassNames } from './mergeClassNames';

export type ScrollAreaProps = ComponentProps<typeof ScrollAreaPrimitive.Root> & {
  /** The element that actually scrolls, for callers that scroll it themselves. */
  viewportRef?: Ref<HTMLDivElement>;
  viewportClassName?: string;
};

/**
 * The library keeps the corner's size (where the two bars meet) as two custom
 * properties on the area's root, which it sets once the bars are laid out.
 * A custom property changed on the root makes the engine restyle everything
 * in the area, in a large grid a long pause; here they stay at 0 and the
 * horizontal bar leaves the corner to the vertical one by a style of its own
 * (the vertical bar is as tall as the area either way).
 */
const FIXED_CORNER = {
  '--radix-scroll-area-corner-width': '0px',
  '--radix-scroll-area-corner-height': '0px',
} as CSSProperties;

/** Clips and scrolls its content, with a vertical scroll bar; add
 * `<ScrollAreaScrollbar orientation="horizontal" />` among the children to scroll sideways too. */
export function ScrollArea({
  className,
  children,
  viewportRef,
  viewportClassName,
  style,
  ...props
}: ScrollAreaProps) {
  return (
    <ScrollAreaPrimitive.Root
      data-scroll-area=""
      className={mergeClassNames('relative overflow-hidden', className)}
      style={{ ...style, ...FIXED_CORNER }}
      {...props}
    >
      <ScrollAreaPrimitive.Viewport
        ref={viewportRef}
        className={mergeClassNames(
          // The library lays its content box out as a table, as wide as the widest line, so text
          // that should truncate pushes the box wider than the area instead; a block box takes
          // the area's width, and content wider than that still scrolls sideways.
          'h-full w-full rounded-[inherit] [&>div]:block!',
          viewportClassName,
        )}
      >
        {children}
      </ScrollAreaPrimitive.Viewport>
      <ScrollAreaScrollbar />
      <ScrollAreaPrimitive.Corner />
    </ScrollAreaPrimitive.Root>
  );
}

/**
 * The bar comes two frames after the area's first drawing, and stays in the
 * page from then on while the content overflows, hidden while the area does
 * not show it (`data-state` "hidden"), rather than being added and removed as
 * the pointer comes and goes: adding one has the engine restyle the whole page
 * (the bar listens to the document's wheel events) and measure the area's
 * layout, a pause in a large grid, which should neither hold up the area's
 * first frames nor come every time the pointer enters it.
 */
export function ScrollAreaScrollbar({
  className,
  orientation = 'vertical',
  ...props
}: ComponentProps<typeof ScrollAreaPrimitive.Scrollbar>) {
  const drawn = useAfterFirstFrames();
  if (!drawn) return null;
  return (
    <ScrollAreaPrimitive.Scrollbar
      forceMount
      data-scroll-bar={orientation}
      orientation={orientation}
      className={mergeClassNames(
        'flex touch-none select-none transition-colors data-[state=hidden]:invisible',
        orientation === 'vertical' && 'h-full w-2.5 border-l border-l-transparent p-px',
        // The horizontal bar stops short of the vertical one while that is there (10 px).
        orientation === 'horizontal' &&
          'h-2.5 flex-col border-t border-t-transparent p-px [[data-scroll-area]:has(>[data-scroll-bar=vertical])_&]:right-2.5!',
        className,
      )}
      {...props}
    >
      <ScrollAreaPrimitive.Thumb className="relative flex-1 rounded-full bg-border" />
    </ScrollAreaPrimitive.Scrollbar>
  );
}
