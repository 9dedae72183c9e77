// Drawing a long list (the team cards of a large planner, the skills matrix's
// member cards, the dashboard's charts) in steps, so that opening the view
// never holds the page for long: the first items come with the view's own
// first frame, the rest in steps between frames.
import { useLayoutEffect, useRef, useState } from 'react';
import { flushSync } from 'react-dom';

/** The script time one step may take, to which its number of items adapts. */
const STEP_BUDGET_MS = 16;
/**
 * The script time of the steps between two frames. The engine's style and
 * layout of what they added come on top, about as much again: past this the
 * next step waits for a frame, so that steps never pile up unpainted (the
 * desktop window's engine runs queued tasks before a frame that is due).
 */
const FRAME_BUDGET_MS = 32;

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
 * then more in each step until all are drawn. The first step waits until the
 * view's first frame has been painted; later ones follow in tasks of their own
 * until the steps since the last frame have had their share of it, then wait
 * for the next frame. Each step is drawn at once in its task, so its time is
 * the page's own however late frames come on a loaded machine, and the next
 * one is sized by it (at most twice as many items). A total that grows later
 * (a member added) is drawn in further steps.
 */
export function useDrawnInSteps(total: number, first: number): number {
  const [drawn, setDrawn] = useState(() => Math.max(1, first));
  // `painted`: when the last frame had been painted, as the steps since then are counted from.
  const step = useRef({ size: Math.max(1, first), started: -1, painted: -1 });
  useLayoutEffect(() => {
    const last = step.current;
    if (last.started >= 0) {
      const spent = Math.max(1, performance.now() - last.started);
      last.size = Math.max(
        1,
        Math.min(last.size * 2, Math.round((last.size * STEP_BUDGET_MS) / spent)),
      );
      last.started = -1;
    }
    if (drawn >= total) return;
    const next = () => {
      last.started = performance.now();
      flushSync(() => setDrawn((count) => count + last.size));
    };
    if (last.painted >= 0 && performance.now() - last.painted < FRAME_BUDGET_MS)
      return inNextTask(next);
    return afterNextFrame(() => {
      last.painted = performance.now();
      next();
    });
  }, [drawn, total]);
  return Math.min(drawn, total);
}

/**
 * How many of `total` large items (charts) to draw: none with the view's first
 * drawing, then one more in a task after each painted frame, so that the
 * frames between them show how far the drawing has come.
 */
export function useDrawnFrameByFrame(total: number): number {
  const [drawn, setDrawn] = useState(0);
  useLayoutEffect(() => {
    if (drawn >= total) return;
    return afterNextFrame(() => setDrawn((count) => count + 1));
  }, [drawn, total]);
  return Math.min(drawn, total);
}
