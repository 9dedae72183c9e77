// One tooltip for the notes of all cells: a cell with a note hands its place
// to it while the pointer rests on the cell, so ten thousand cells need no
// tooltip of their own.
import { create } from 'zustand';
import { Tooltip, TooltipContent, TooltipTrigger } from '../ui';

interface HoveredNote {
  left: number;
  top: number;
  width: number;
  height: number;
  note: string;
}

const useHoveredNote = create<{ target: HoveredNote | null }>(() => ({ target: null }));

const SHOW_DELAY_MS = 500;
let timer: ReturnType<typeof setTimeout> | undefined;

export function hoverCellNote(element: HTMLElement, note: string): void {
  clearTimeout(timer);
  timer = setTimeout(() => {
    if (!element.isConnected) return;
    const { left, top, width, height } = element.getBoundingClientRect();
    useHoveredNote.setState({ target: { left, top, width, height, note } });
  }, SHOW_DELAY_MS);
}

export function leaveCellNote(): void {
  clearTimeout(timer);
  if (useHoveredNote.getState().target) useHoveredNote.setState({ target: null });
}

export function CellNoteTooltip() {
  const target = useHoveredNote((s) => s.target);
  return (
    <Tooltip open={target !== null}>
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
      <TooltipContent className="max-w-xs whitespace-pre-wrap break-words">
        {target?.note}
      </TooltipContent>
    </Tooltip>
  );
}
