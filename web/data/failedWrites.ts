// What a store does after an optimistic write failed: the screen goes back to
// the earlier values, then shows what the database holds (a failed answer may
// hide a write the host did store). Both steps leave alone keys a later write
// has taken over, and neither touches a map once another planner is active.
import { withChanges } from '../model/cellMap';
import type { KeyedWrites } from './keyedWrites';
import { isActivePlanner } from './plannerStore';

export interface FailedWrite<V> {
  key: string;
  /** What the failed write showed; undefined when it removed the key. */
  failed: V | undefined;
  /** What the key showed before. */
  previous: V | undefined;
  /**
   * False when the earlier value is not known (another planner's write, not
   * on screen): the change then counts as kept only when every key holds it.
   */
  previousKnown?: boolean;
}

export interface RevertAndReadBack<V> {
  writes: KeyedWrites;
  /** The planner the write was made for. */
  plannerId: number | null;
  /** The store's map of shown values. */
  shown: () => ReadonlyMap<string, V>;
  show: (next: ReadonlyMap<string, V>) => void;
  entries: readonly FailedWrite<V>[];
  /** The stored values of the planner's keys; a key without a row is missing. */
  read: (keys: readonly string[], plannerId: number) => Promise<ReadonlyMap<string, V>>;
  /** The console's title of a failed read. */
  readFailure: string;
}

/**
 * What the read-back found for the failed write's keys: all of them hold the
 * earlier value (`previous`), at least one holds another (`changed`: the
 * database kept the write, or part of it), or it could not be told (`unknown`:
 * the read failed, or later writes of every key decide).
 */
export type StoredAfterFailure = 'previous' | 'changed' | 'unknown';

/**
 * Puts the earlier values back on screen and shows what the database holds
 * for the keys; resolves with what it found. Another planner's failed write
 * changes nothing on screen, but its keys are still read, so that the toast
 * can say what happened.
 */
export async function revertAndReadBack<V>(
  options: RevertAndReadBack<V>,
): Promise<StoredAfterFailure> {
  const { writes, plannerId, shown, show, entries } = options;
  if (plannerId === null || entries.length === 0) return 'unknown';
  const showing = () => isActivePlanner(plannerId);
  if (showing()) {
    const current = shown();
    const reverts = entries
      .filter(
        ({ key, failed, previousKnown }) => previousKnown !== false && current.get(key) === failed,
      )
      .map(({ key, previous }) => [key, previous] as const);
    if (reverts.length > 0) show(withChanges(current, reverts));
  }

  const keys = entries.map(({ key }) => key);
  const since = writes.now();
  try {
    const stored = await options.read(keys, plannerId);
    const settled = entries.filter(({ key }) => !writes.issuedSince(key, since));
    if (showing() && settled.length > 0) {
      show(
        withChanges(
          shown(),
          settled.map(({ key }) => [key, stored.get(key)] as const),
        ),
      );
    }
    if (settled.length === 0) return 'unknown';
    const holds = (key: string, value: V | undefined) => stored.get(key) === value;
    if (settled.some((entry) => entry.previousKnown === false)) {
      return settled.every(({ key, failed }) => holds(key, failed)) ? 'changed' : 'previous';
    }
    if (settled.some(({ key, failed, previous }) => failed !== previous && holds(key, failed)))
      return 'changed';
    return settled.every(({ key, previous }) => holds(key, previous)) ? 'previous' : 'changed';
  } catch (error) {
    console.error(options.readFailure, error);
    return 'unknown';
  }
}

/**
 * The toast's title of a failed write: "— change reverted" (or "— changes
 * reverted") only when the read-back found the earlier values stored.
 */
export function failureTitle(title: string, stored: StoredAfterFailure): string {
  return stored === 'previous' ? title : title.replace(/ — changes? reverted$/, '');
}
