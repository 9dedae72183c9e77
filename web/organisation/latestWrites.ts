// Quick successive changes of one value (a slider being dragged) each ask for a
// write. Writes of one key run one after another, and a value overtaken by a
// later one while it waited is never written, so the value chosen last is the
// one stored last.

export interface LatestWrites<K> {
  /**
   * Runs `write` once the earlier writes of `key` have ended, unless a later
   * call for the same key came first. Resolves true when it wrote, false when
   * it was overtaken; rejects with the write's own failure.
   */
  run(key: K, write: () => Promise<void>): Promise<boolean>;
}

export function createLatestWrites<K>(): LatestWrites<K> {
  const tails = new Map<K, Promise<unknown>>();
  const latest = new Map<K, number>();
  let tickets = 0;
  return {
    run(key, write) {
      const ticket = ++tickets;
      latest.set(key, ticket);
      const result = (tails.get(key) ?? Promise.resolve()).then(async () => {
        if (latest.get(key) !== ticket) return false;
        await write();
        return true;
      });
      // the next write of the key waits for this one, whatever its outcome
      const tail = result.catch(() => undefined);
      tails.set(key, tail);
      void tail.then(() => {
        if (tails.get(key) === tail) {
          tails.delete(key);
          latest.delete(key);
        }
      });
      return result;
    },
  };
}
