// Work that the grid's first frames do without: the rows, columns and chips
// drawn beyond what is in view. It comes once two frames have been painted,
// as a transition (rendered in slices between frames), so the frame that
// shows the grid and the one after it are not held up by it.
import { startTransition } from 'react';

const FRAMES = 2;

/** Runs `update` as a transition after the next two frames; the returned function cancels it. */
export function afterFirstFrames(update: () => void): () => void {
  let frame = 0;
  let timer: ReturnType<typeof setTimeout> | undefined;
  let left = FRAMES;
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
