// One tooltip for the whole grid: the notes of cells and the hints of the
// members' auto-fill toggles. An element hands its place and text to it while
// the pointer rests on it (or, for a toggle, while it has the keyboard focus),
// so the thousands of cells and rows need no tooltip of their own.
import { create } from 'zustand';
import { Tooltip, TooltipContent, TooltipTrigger, mergeClassNames } from '../ui';

export type TooltipSide = 'top' | 'right';

interface PointedTooltip {
  left: number;
  top: number;
  width: number;
  height: number;
  text: string;
  side: TooltipSide;
  /** Notes keep their line breaks and wrap in a narrow box. */
  wrap: boolean;
}

const usePointedTooltip = create<{ target: PointedTooltip | null }>(() => ({ target: null }));

let timer: ReturnType<typeof setTimeout> | undefined;

interface TooltipOptions {
  side: TooltipSide;
  delayMs: number;
  wrap?: boolean;
}

/** Shows `text` at the element after the delay, unless another element or a leave comes first. */
export function pointTooltip(element: HTMLElement, text: string, options: TooltipOptions): void {
  clearTimeout(timer);
  const show = () => {
    if (!element.isConnected) return;
    const { left, top, width, height } = element.getBoundingClientRect();
    usePointedTooltip.setState({
      target: { left, top, width, height, text, side: options.side, wrap: options.wrap ?? false },
    });
  };
  if (options.delayMs <= 0) show();
  else timer = setTimeout(show, options.delayMs);
}

export function leaveTooltip(): void {
  clearTimeout(timer);
  if (usePointedTooltip.getState().target) usePointedTooltip.setState({ target: null });
}

const NOTE_DELAY_MS = 500;

export function hoverCellNote(element: HTMLElement, note: string): void {
  pointTooltip(element, note, { side: 'top', delayMs: NOTE_DELAY_MS, wrap: true });
}

export function GridTooltip() {
  const target = usePointedTooltip((s) => s.target);
  return (
    <Tooltip open={target !== null} onOpenChange={(open) => !open && leaveTooltip()}>
      <TooltipTrigger asChild>
        <span
          aria-hidden
          className="pointer-events-none fixed"
          style={
            target
              ? { left: target.left, top: target.top, width: target.width, height: target.height }
              : { left: 0, top: 0, width: 0, height: 0 }
          }
        />
      </TooltipTrigger>
      <TooltipContent
        side={target?.side ?? 'top'}
        className={mergeClassNames(target?.wrap && 'max-w-xs whitespace-pre-wrap break-words')}
      >
        {target?.text}
      </TooltipContent>
    </Tooltip>
  );
}
