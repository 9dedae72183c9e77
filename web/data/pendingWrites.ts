// The writes the page has started and the host has not answered yet, queued
// ones included, so that quitting can wait for them: the page installs a hook
// that the desktop host calls, with a bound of its own, before it exits, and
// one that says which statements are still on their way when it stops waiting.

/** Each open write, with the statement it sent (none for a queue's turn). */
const open = new Map<Promise<unknown>, string | null>();

/** What a statement writes, in a few words: "INSERT INTO allocations". */
export function statementSummary(sql: string): string {
  const body = sql.replace(
    /^\s*BEGIN(\s+(IMMEDIATE|DEFERRED|EXCLUSIVE))?(\s+TRANSACTION)?\s*;/i,
    '',
  );
  const words = body.trim().split(/\s+/);
  const count = /^(INSERT|DELETE|REPLACE)$/i.test(words[0] ?? '') ? 3 : 2;
  return words.slice(0, count).join(' ');
}

/** Keeps the write until it has settled; `sql` is the statement it sent, if it sent one itself. */
export function trackWrite(write: Promise<unknown>, sql: string | null = null): void {
  open.set(write, sql === null ? null : statementSummary(sql));
  const forget = () => open.delete(write);
  write.then(forget, forget);
}

/** The statements sent and not answered yet, in a few words each, oldest first. */
export function writesOnTheirWay(): string[] {
  return [...open.values()].filter((summary): summary is string => summary !== null);
}

/**
 * Resolves once every write started so far has settled, and every write
 * started meanwhile (the next of a queue, the next step of an action) too.
 */
export async function whenWritesSettled(): Promise<void> {
  for (;;) {
    if (open.size > 0) {
      await Promise.allSettled([...open.keys()]);
      continue;
    }
    // A step that follows an answered write starts it a few microtasks later.
    await new Promise((resolve) => setTimeout(resolve, 0));
    if (open.size === 0) return;
  }
}

/** The name under which the host finds the hook on the page's window. */
export const WRITES_SETTLED_HOOK = 'brenvaleWritesSettled';
/** The hook that tells the host what it did not wait for. */
export const WRITES_ON_THEIR_WAY_HOOK = 'brenvaleWritesOnTheirWay';

export function installWritesSettledHook(target: object = window): void {
  const hooks = target as Record<string, unknown>;
  hooks[WRITES_SETTLED_HOOK] = whenWritesSettled;
  hooks[WRITES_ON_THEIR_WAY_HOOK] = writesOnTheirWay;
}
