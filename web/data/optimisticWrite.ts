// One value the user changed in a cell map (an allocation, a note, a project
// share): shown at once, stored in order with the other writes of its key,
// and on failure reported, reverted and read back.
import { withChanges } from '../model/cellMap';
import { reportError } from './errors';
import { failureTitle, revertAndReadBack } from './failedWrites';
import type { KeyedWrites } from './keyedWrites';

export interface OptimisticWrite<V> {
  writes: KeyedWrites;
  /** The planner the value belongs to. */
  plannerId: number | null;
  key: string;
  value: V;
  /** The value as the map holds it: undefined for one that stores no row (0, an empty note). */
  shownAs: (value: V | undefined) => V | undefined;
  /** What a key without a row holds. */
  none: V;
  /** The store's map of shown values. */
  shown: () => ReadonlyMap<string, V>;
  show: (next: ReadonlyMap<string, V>) => void;
  send: (value: V) => Promise<void>;
  /** The stored value of the key; a key without a row is missing. */
  read: (keys: readonly string[], plannerId: number) => Promise<ReadonlyMap<string, V>>;
  /**
   * The toast's title of a failed write, ending in "— change reverted"; without
   * it when the read-back finds the change stored (or cannot tell).
   */
  failure: string;
  /** The console's title of a failed write that a later value of the key replaces. */
  replacedFailure: string;
  /** The console's title of a failed read-back. */
  readFailure: string;
}

/**
 * Shows and stores the value. False when storing it failed (reported and
 * reverted); a failure that a later value of the key replaces counts as
 * written, since that value decides what is stored.
 */
export async function writeOptimistically<V>(write: OptimisticWrite<V>): Promise<boolean> {
  const { writes, plannerId, key, shownAs } = write;
  const previous = write.shown();
  write.show(withChanges(previous, [[key, shownAs(write.value)]]));

  const outcome = await writes.write(
    key,
    write.value,
    previous.get(key) ?? write.none,
    write.send,
    plannerId,
  );
  if (outcome.ok) return true;
  if (outcome.superseded) {
    console.error(write.replacedFailure, outcome.error);
    return true;
  }
  const stored = await revertAndReadBack({
    writes,
    plannerId,
    shown: write.shown,
    show: write.show,
    entries: [{ key, failed: shownAs(outcome.value), previous: shownAs(outcome.previous) }],
    read: write.read,
    readFailure: write.readFailure,
  });
  // Reported once the read-back has told whether the change was reverted or kept.
  reportError(failureTitle(write.failure, stored), outcome.error);
  return false;
}
