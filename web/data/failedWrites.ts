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

export async function revertAndReadBack<V>(options: RevertAndReadBack<V>): Promise<void> {
  const { writes, plannerId, shown, show, entries } = options;
  if (plannerId === null || entries.length === 0 || !isActivePlanner(plannerId)) return;
  const current = shown();
  const reverts = entries
    .filter(({ key, failed }) => current.get(key) === failed)
    .map(({ key, previous }) => [key, previous] as const);
  if (reverts.length > 0) show(withChanges(current, reverts));

  const keys = entries.map(({ key }) => key);
  const since = writes.now();
  try {
    const stored = await options.read(keys, plannerId);
    if (!isActivePlanner(plannerId)) return;
    const settled = keys.filter((key) => !writes.issuedSince(key, since));
    if (settled.length > 0) {
      show(
        withChanges(
          shown(),
          settled.map((key) => [key, stored.get(key)] as const),
        ),
      );
    }
  } catch (error) {
    console.error(options.readFailure, error);
  }
}
