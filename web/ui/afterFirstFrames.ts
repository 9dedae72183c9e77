// Work that a view's first frames do without: what is drawn beyond the view
// (the grid's rows, columns and chips out of sight) and the scroll bars. It
// comes once some frames have been painted, as a transition (rendered in
// slices between frames), so the frame that shows the view and the one after
// it are not held up by it.
import { startTransition, useEffect, useState } from 'react';

/** The frames that the content beyond the view waits for. */
export const BEYOND_VIEW_FRAMES = 2;

/** Runs `update` as a transition after the next `frames` frames; the returned function cancels it. */
export function afterFirstFrames(update: () => void, frames = BEYOND_VIEW_FRAMES): () => void {
  let frame = 0;
  let timer: ReturnType<typeof setTimeout> | undefined;
  let left = frames;
  const next = () => {
    left -= 1;
    if (left > 0) frame = requestAnimationFrame(next);
    // A task after the frame, so the frame itself is painted first.
    else timer = setTimeout(() => startTransition(update), 0);
  };
  frame = requestAnimationFrame(next);
  return () => {
    cancelAnimationFrame(frame);
    clearTimeout(timer);
  };
}

/** False until `frames` frames after the component is first drawn, then true. */
export function useAfterFirstFrames(frames = BEYOND_VIEW_FRAMES): boolean {
  const [after, setAfter] = useState(false);
  useEffect(() => afterFirstFrames(() => setAfter(true), frames), [frames]);
  return after;
}
