import { createContext, useCallback, useContext, useState } from 'react';
import type { CSSProperties, ComponentProps, KeyboardEvent, Ref } from 'react';
import { ScrollArea as ScrollAreaPrimitive } from 'radix-ui';
import { BEYOND_VIEW_FRAMES, useAfterFirstFrames } from './afterFirstFrames';
import { mergeClassNames } from './mergeClassNames';

export type ScrollAreaProps = ComponentProps<typeof ScrollAreaPrimitive.Root> & {
  /** The element that actually scrolls, for callers that scroll it themselves. */
  viewportRef?: Ref<HTMLDivElement>;
  viewportClassName?: string;
  /** Adds a horizontal bar, for content wider than the area. */
  sideways?: boolean;
  /**
   * Makes the area a tab stop of this name that scrolls by keyboard, for content without
   * controls of its own (a list to read) that the keyboard could not otherwise scroll.
   */
  keyboardLabel?: string;
};

const LINE_PX = 40;

/**
 * Scrolls the focused area by the usual keys, done here so that every engine scrolls it alike
 * (not every one scrolls a focused element whose own scroll bars are hidden).
 */
function scrollByKey(event: KeyboardEvent<HTMLDivElement>): void {
  if (event.altKey || event.ctrlKey || event.metaKey || event.target !== event.currentTarget) {
    return;
  }
  const area = event.currentTarget;
  const page = Math.max(LINE_PX, area.clientHeight - LINE_PX);
  const moves: Record<string, number> = {
    ArrowDown: LINE_PX,
    ArrowUp: -LINE_PX,
    PageDown: page,
    PageUp: -page,
    ' ': event.shiftKey ? -page : page,
    Home: -area.scrollHeight,
    End: area.scrollHeight,
  };
  const by = moves[event.key];
  if (by === undefined) return;
  event.preventDefault();
  area.scrollTop += by;
}

/**
 * The library keeps the corner's size (where the two bars meet) as two custom
 * properties on the area's root, which it sets once the bars are laid out.
 * A custom property changed on the root makes the engine restyle everything
 * in the area, in a large grid a long pause; here they stay at 0 and the
 * horizontal bar leaves the corner to the vertical one by a style of its own
 * (the vertical bar is as tall as the area either way), so the library's
 * corner element, which only measures the bars and fills the square between
 * them with nothing, is not drawn.
 */
const FIXED_CORNER = {
  '--radix-scroll-area-corner-width': '0px',
  '--radix-scroll-area-corner-height': '0px',
} as CSSProperties;

/**
 * Clips and scrolls its content, with a vertical scroll bar, and a horizontal one with
 * `sideways`.
 *
 * The bars show while the pointer is over the area and hide 600 ms after it
 * leaves (the library's "hover"), or always (`type="always"`). They stay in the
 * page either way and the stylesheet shows and hides them (styles.css, "scroll
 * areas"): the library would add and remove them as the pointer comes and
 * goes, and each addition has the engine restyle the whole page (a bar listens
 * to the document's wheel events) and measure the area's layout, a pause in a
 * large grid every time the pointer enters it.
 */
export function ScrollArea({
  className,
  children,
  viewportRef,
  viewportClassName,
  style,
  type = 'hover',
  keyboardLabel,
  sideways = false,
  ...props
}: ScrollAreaProps) {
  const hover = type === 'hover';
  const barsDrawn = useAfterFirstFrames(SCROLL_BAR_FRAMES);
  return (
    <BarsDrawn.Provider value={barsDrawn}>
      <ScrollAreaPrimitive.Root
        data-scroll-area=""
        data-bars-on-hover={hover ? '' : undefined}
        type={hover ? 'always' : type}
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
            keyboardLabel !== undefined &&
              'outline-none focus-visible:ring-2 focus-visible:ring-inset focus-visible:ring-ring',
            viewportClassName,
          )}
          {...(keyboardLabel !== undefined && {
            tabIndex: 0,
            role: 'group',
            'aria-label': keyboardLabel,
            onKeyDown: scrollByKey,
          })}
        >
          {children}
        </ScrollAreaPrimitive.Viewport>
        <ScrollBars sideways={sideways} />
      </ScrollAreaPrimitive.Root>
    </BarsDrawn.Provider>
  );
}

/**
 * The area's bars. The horizontal one stops short of the vertical one while that shows,
 * that is while there is something to scroll up and down: the vertical thumb says so as it
 * comes and goes. A selector could find the thumb (`:has()`), but one that looks beyond an
 * element's children has the engine search every element taken out of the page for a
 * match, a pause of its own each time a large view is taken apart.
 */
function ScrollBars({ sideways }: { sideways: boolean }) {
  const [verticalShown, setVerticalShown] = useState(false);
  const onVerticalThumb = useCallback(
    (thumb: HTMLDivElement | null) => setVerticalShown(thumb !== null),
    [],
  );
  return (
    <>
      <ScrollAreaScrollbar onThumb={sideways ? onVerticalThumb : undefined} />
      {sideways && (
        <ScrollAreaScrollbar
          orientation="horizontal"
          className={verticalShown ? 'right-2.5!' : undefined}
        />
      )}
    </>
  );
}

/**
 * Frames the bars wait for: as many as the content beyond the view, so that
 * they come in the same update as it. Every update after the view's first
 * frame costs a frame of layout and paint of what the area holds; the bars
 * coming two frames later added a frame of their own.
 */
const SCROLL_BAR_FRAMES = BEYOND_VIEW_FRAMES;

/**
 * Whether the area's bars may be drawn: one signal for both bars, so they come
 * in the same update. Each bar that comes changes how the area's viewport
 * overflows, and the engine lays out and paints the whole content again for
 * it; two bars coming apart would have that done twice.
 */
const BarsDrawn = createContext(true);

/**
 * The bar comes some frames after the area's first drawing, so that the
 * area's first frames do not wait for it.
 */
function ScrollAreaScrollbar({
  className,
  orientation = 'vertical',
  onThumb,
  ...props
}: ComponentProps<typeof ScrollAreaPrimitive.Scrollbar> & {
  /** Called with the thumb as it comes (something to scroll) and with null as it goes. */
  onThumb?: (thumb: HTMLDivElement | null) => void;
}) {
  const drawn = useContext(BarsDrawn);
  if (!drawn) return null;
  return (
    <ScrollAreaPrimitive.Scrollbar
      data-scroll-bar={orientation}
      orientation={orientation}
      className={mergeClassNames(
        'flex touch-none select-none',
        orientation === 'vertical' && 'h-full w-2.5 border-l border-l-transparent p-px',
        orientation === 'horizontal' && 'h-2.5 flex-col border-t border-t-transparent p-px',
        className,
      )}
      {...props}
    >
      <ScrollAreaPrimitive.Thumb
        ref={onThumb}
        data-scroll-thumb=""
        className="relative flex-1 rounded-full bg-border"
      />
    </ScrollAreaPrimitive.Scrollbar>
  );
}
