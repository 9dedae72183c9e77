// Drawing a long list (the team cards of a large planner, the skills matrix's
// member cards, the dashboard's charts) in steps, so that opening the view
// never holds the page for long: the first items come with the view's own
// first frame, the rest in steps between frames.
import { useLayoutEffect, useRef, useState } from 'react';
import { flushSync } from 'react-dom';

/**
 * The whole frame a step may cost: its script and the engine's style, layout
 * and paint of what it added, which in the desktop window's engine cost many
 * times the script.
 */
const FRAME_BUDGET_MS = 50;
/** However slow the frames, the drawing ends within about this many steps. */
const MOST_STEPS = 24;

/** Runs `run` in a task of its own, after what is queued (no timer's clamping); the returned function cancels it. */
function inNextTask(run: () => void): () => void {
  const channel = new MessageChannel();
  channel.port1.onmessage = run;
  channel.port2.postMessage(null);
  return () => channel.port1.close();
}

/** Runs `run` in a task after the next frame has been painted; the returned function cancels it. */
function afterNextFrame(run: () => void): () => void {
  let cancelTask = () => {};
  const frame = requestAnimationFrame(() => (cancelTask = inNextTask(run)));
  return () => {
    cancelAnimationFrame(frame);
    cancelTask();
  };
}

/**
 * How many of `total` items to draw: `first` with the view's first drawing,
 * then more in one step after each painted frame until all are drawn. A step
 * is timed from its start until the frame that shows it has been painted, so
 * the engine's style, layout and paint count with its script, and the next one
 * is sized by that to keep the frame within its budget (at most twice as many
 * items). Slow frames never shrink a step below an even share of the total
 * over `MOST_STEPS`, so a loaded machine still sees the end. A total that
 * grows later (a member added) is drawn in further steps.
 */
export function useDrawnInSteps(total: number, first: number): number {
  const [drawn, setDrawn] = useState(() => Math.max(1, first));
  const step = useRef({ size: Math.max(1, first), started: -1 });
  useLayoutEffect(() => {
    if (drawn >= total) {
      step.current.started = -1;
      return;
    }
    return afterNextFrame(() => {
      const last = step.current;
      const least = Math.max(1, first, Math.ceil(total / MOST_STEPS));
      if (last.started >= 0) {
        const spent = Math.max(1, performance.now() - last.started);
        last.size = Math.min(last.size * 2, Math.round((last.size * FRAME_BUDGET_MS) / spent));
      }
      last.size = Math.max(least, last.size);
      last.started = performance.now();
      flushSync(() => setDrawn((count) => count + last.size));
    });
  }, [drawn, total, first]);
  return Math.min(drawn, total);
}

/** However long the item before it takes to be drawn, a turn waits at most this many frames. */
const MOST_FRAMES_WAITED = 30;
const NEVER_DRAWING = () => false;

/**
 * How many of `total` large items (charts) to draw: none with the view's first
 * drawing, then one more in a task after each painted frame, so that the
 * frames between them show how far the drawing has come. While `drawing(drawn)`
 * says the items whose turn has come are still being drawn (in a deferred
 * render), the next turn waits: React would draw both in one render and
 * commit, holding the page for the two. A total of none starts the drawing over.
 */
export function useDrawnFrameByFrame(
  total: number,
  drawing: (drawn: number) => boolean = NEVER_DRAWING,
): number {
  const [drawn, setDrawn] = useState(0);
  // Nothing to draw (what the items show is on its way again): the next drawing starts over.
  if (total === 0 && drawn !== 0) setDrawn(0);
  useLayoutEffect(() => {
    if (drawn >= total) return;
    let waited = 0;
    let cancel = () => {};
    const next = () => {
      cancel = afterNextFrame(() => {
        if (drawing(drawn) && ++waited < MOST_FRAMES_WAITED) next();
        else setDrawn((count) => count + 1);
      });
    };
    next();
    return () => cancel();
  }, [drawn, total, drawing]);
  return Math.min(drawn, total);
}
