import { useRef, useState } from 'react';

/**
 * Runs one task at a time under a busy mark that also shows on screen; a task
 * asked for while one runs is dropped, even before the mark has been drawn.
 */
export function useBusyMark(): [boolean, (task: () => Promise<void>) => void] {
  const [busy, setBusy] = useState(false);
  const running = useRef(false);
  const run = (task: () => Promise<void>) => {
    if (running.current) return;
    running.current = true;
    setBusy(true);
    void task().finally(() => {
      running.current = false;
      setBusy(false);
    });
  };
  return [busy, run];
}
