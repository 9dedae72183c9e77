// The writes the page has started and the host has not answered yet, queued
// ones included, so that quitting can wait for them: the page installs a hook
// that the desktop host calls, with a bound of its own, before it exits.

const open = new Set<Promise<unknown>>();

/** Keeps the write until it has settled. */
export function trackWrite(write: Promise<unknown>): void {
  open.add(write);
  const forget = () => open.delete(write);
  write.then(forget, forget);
}

/**
 * Resolves once every write started so far has settled, and every write
 * started meanwhile (the next of a queue, the next step of an action) too.
 */
export async function whenWritesSettled(): Promise<void> {
  for (;;) {
    if (open.size > 0) {
      await Promise.allSettled([...open]);
      continue;
    }
    // A step that follows an answered write starts it a few microtasks later.
    await new Promise((resolve) => setTimeout(resolve, 0));
    if (open.size === 0) return;
  }
}

/** The name under which the host finds the hook on the page's window. */
export const WRITES_SETTLED_HOOK = 'brenvaleWritesSettled';

export function installWritesSettledHook(target: object = window): void {
  (target as Record<string, unknown>)[WRITES_SETTLED_HOOK] = whenWritesSettled;
}
