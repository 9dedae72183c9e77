// Ordering of the optimistic cell writes. The bridge may answer out of order,
// so a later write of a key is sent only after the earlier one has answered:
// each key has a queue, a single-key write that is still waiting takes the
// newest value instead of queueing another (values typed key by key collapse),
// and a write of several keys waits for every earlier write of any of them.
// The stores use what this records to revert only values nobody has replaced
// since, and to keep values whose writes are still open when a load lands.

import { trackWrite } from './pendingWrites';

export type WriteOutcome<V> =
  | { ok: true }
  | {
      ok: false;
      error: unknown;
      /** A later write of the key was issued; it decides what is stored. */
      superseded: boolean;
      /** The value that failed. */
      value: V;
      /** What the key showed before the first of the values this write carried. */
      previous: V | undefined;
      /** Sequence number of the failure, for `issuedSince`. */
      seq: number;
    };

export type BatchOutcome =
  { ok: true } | { ok: false; error: unknown; seq: number; superseded: (key: string) => boolean };

interface QueuedWrite<V> {
  value: V;
  previous: V | undefined;
  seq: number;
  waiters: Array<(outcome: WriteOutcome<V>) => void>;
}

const noop = (): void => undefined;

export class KeyedWrites {
  private seq = 0;
  /** Settles when the last job issued for the key has answered; never rejects. */
  private readonly tails = new Map<string, Promise<void>>();
  private readonly lastIssued = new Map<string, number>();
  private readonly open = new Map<string, number>();
  /** When a key was last issued or settled, and for which scope (planner). */
  private readonly touched = new Map<string, { seq: number; scope: number | null }>();
  private readonly waiting = new Map<string, QueuedWrite<unknown>>();
  private readonly marks = new Map<number, number>();
  private barrier: Promise<void> = Promise.resolve();

  private next(): number {
    this.seq += 1;
    return this.seq;
  }

  private issue(key: string, seq: number, scope: number | null): Promise<void> {
    this.lastIssued.set(key, seq);
    this.touched.set(key, { seq, scope });
    this.open.set(key, (this.open.get(key) ?? 0) + 1);
    return this.tails.get(key) ?? Promise.resolve();
  }

  private settle(key: string, scope: number | null): void {
    const left = (this.open.get(key) ?? 1) - 1;
    if (left > 0) this.open.set(key, left);
    else this.open.delete(key);
    if (left <= 0 && this.marks.size === 0) {
      this.touched.delete(key);
      this.tails.delete(key);
    } else {
      this.touched.set(key, { seq: this.next(), scope });
    }
  }

  /**
   * Writes the newest value of one key. `previous` is what the key showed
   * before this value. Resolves once the value (or a newer one that replaced
   * it while waiting) has been answered; a replaced value resolves as superseded.
   */
  write<V>(
    key: string,
    value: V,
    previous: V | undefined,
    send: (value: V) => Promise<void>,
    scope: number | null = null,
  ): Promise<WriteOutcome<V>> {
    const seq = this.next();
    const queued = this.waiting.get(key) as QueuedWrite<V> | undefined;
    if (queued) {
      this.lastIssued.set(key, seq);
      this.touched.set(key, { seq, scope });
      queued.value = value;
      queued.seq = seq;
      return new Promise((resolve) => queued.waiters.push(resolve));
    }
    const before = Promise.all([this.issue(key, seq, scope), this.barrier]);
    const entry: QueuedWrite<V> = { value, previous, seq, waiters: [] };
    this.waiting.set(key, entry as QueuedWrite<unknown>);
    const outcome = new Promise<WriteOutcome<V>>((resolve) => entry.waiters.push(resolve));
    const done = before.then(async () => {
      if (this.waiting.get(key) === entry) this.waiting.delete(key);
      let result: WriteOutcome<V>;
      try {
        await send(entry.value);
        result = { ok: true };
      } catch (error) {
        result = {
          ok: false,
          error,
          superseded: (this.lastIssued.get(key) ?? 0) > entry.seq,
          value: entry.value,
          previous: entry.previous,
          seq: this.seq,
        };
      }
      this.settle(key, scope);
      const last = entry.waiters.length - 1;
      entry.waiters.forEach((resolve, i) =>
        resolve(i === last || result.ok ? result : { ...result, superseded: true }),
      );
    });
    this.tails.set(key, done);
    trackWrite(done); // quitting waits for queued writes too
    return outcome;
  }

  /** Runs a write of several keys after every earlier write of any of them. */
  async run(
    keys: Iterable<string>,
    send: () => Promise<void>,
    scope: number | null = null,
  ): Promise<BatchOutcome> {
    const seq = this.next();
    const unique = [...new Set(keys)];
    const before: Array<Promise<void>> = [this.barrier];
    for (const key of unique) {
      this.waiting.delete(key); // later values must not jump ahead of this write
      before.push(this.issue(key, seq, scope));
    }
    const sent = Promise.all(before).then(send);
    const done = sent.then(noop, noop).then(() => {
      for (const key of unique) this.settle(key, scope);
    });
    for (const key of unique) this.tails.set(key, done);
    trackWrite(done);
    try {
      await sent;
      await done;
      return { ok: true };
    } catch (error) {
      await done;
      return {
        ok: false,
        error,
        seq: this.seq,
        superseded: (key) => (this.lastIssued.get(key) ?? 0) > seq,
      };
    }
  }

  /** Runs after every write issued so far; writes issued meanwhile wait for it. */
  exclusive<T>(work: () => Promise<T>): Promise<T> {
    this.waiting.clear();
    const result = Promise.all([...this.tails.values(), this.barrier]).then(work);
    this.barrier = result.then(noop, noop);
    trackWrite(this.barrier);
    return result;
  }

  /** Settles once every write of the scope issued so far has answered. */
  settled(scope: number | null): Promise<void> {
    const pending: Array<Promise<void>> = [];
    for (const [key, touch] of this.touched) {
      const tail = this.tails.get(key);
      if (touch.scope === scope && this.open.has(key) && tail) pending.push(tail);
    }
    return Promise.all(pending).then(noop);
  }

  /** The current sequence number, to compare with `issuedSince` later. */
  now(): number {
    return this.seq;
  }

  /** Whether a write of the key was issued after `seq`. */
  issuedSince(key: string, seq: number): boolean {
    return (this.lastIssued.get(key) ?? 0) > seq;
  }

  /** Starts watching for a load: keys written from now on are reported by `changedSince`. */
  mark(): number {
    const seq = this.seq;
    this.marks.set(seq, (this.marks.get(seq) ?? 0) + 1);
    return seq;
  }

  release(mark: number): void {
    const count = (this.marks.get(mark) ?? 1) - 1;
    if (count > 0) this.marks.set(mark, count);
    else this.marks.delete(mark);
    this.prune();
  }

  /**
   * Keys of the scope whose shown value a load started at `mark` must keep:
   * those with writes still open, and those written or answered since.
   */
  changedSince(mark: number, scope: number | null = null): string[] {
    const keys: string[] = [];
    for (const [key, touch] of this.touched) {
      if (touch.scope !== scope) continue;
      if (touch.seq > mark || this.open.has(key)) keys.push(key);
    }
    return keys;
  }

  /** Forgets answered keys that no running load needs any more. */
  private prune(): void {
    let oldestMark = Infinity;
    for (const mark of this.marks.keys()) oldestMark = Math.min(oldestMark, mark);
    for (const [key, touch] of this.touched) {
      if (!this.open.has(key) && touch.seq <= oldestMark) {
        this.touched.delete(key);
        this.tails.delete(key);
      }
    }
  }
}
