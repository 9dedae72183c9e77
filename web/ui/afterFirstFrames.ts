// Work that a view's first frames do without: what is drawn beyond the view
// (the grid's rows, columns and chips out of sight) and the scroll bars. It
// comes once two frames have been painted, as a transition (rendered in
// slices between frames), so the frame that shows the view and the one after
// it are not held up by it.
import { startTransition, useEffect, useState } from 'react';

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

/**
 * False until two frames after the component is drawn, then true; false
 * again while it is hidden (a kept view), so that showing it again also
 * leaves this work to after its first frames.
 */
export function useAfterFirstFrames(): boolean {
  const [after, setAfter] = useState(false);
  useEffect(() => {
    const cancel = afterFirstFrames(() => setAfter(true));
    return () => {
      cancel();
      setAfter(false);
    };
  }, []);
  return after;
}
