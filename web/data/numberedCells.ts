// One member's cells as read from the database: the values by the two ids
// that follow the member's id in their keys ("member-period-category"). A
// large planner holds tens of thousands of them; building a key text for
// each at load costs more than reading them, so the key texts are made only
// when someone lists the cells, and a lookup reads the two ids out of the key
// it is given. Where both ids are small (nearly always), the pair is kept as
// one whole number, which is far cheaper to fill a map with than a map per
// first id; other pairs are kept by their text, in the same map.

/** Second ids below this, and first ids below FIRST_LIMIT, make one number: first * SECOND_LIMIT + second. */
export const SECOND_LIMIT = 1024;
export const FIRST_LIMIT = 262144;

/** The pair as the map keeps it: one number where both ids fit, else "first-second". */
function pairOf(first: number, second: number): number | string {
  const fits =
    Number.isInteger(first) &&
    Number.isInteger(second) &&
    first >= 0 &&
    second >= 0 &&
    first < FIRST_LIMIT &&
    second < SECOND_LIMIT;
  return fits ? first * SECOND_LIMIT + second : `${first}-${second}`;
}

/** The two numbers after the first "-" of a key, or null for a key of another shape. */
function idsOf(key: string): [number, number] | null {
  const first = key.indexOf('-');
  const second = key.indexOf('-', first + 1);
  if (first < 0 || second < 0) return null;
  return [Number(key.slice(first + 1, second)), Number(key.slice(second + 1))];
}

export class NumberedCells<V> implements ReadonlyMap<string, V> {
  private readonly cells = new Map<number | string, V>();

  /** `prefix`: the member's part of every key, up to and with its "-" ("12-"). */
  constructor(private readonly prefix: string) {}

  get size(): number {
    return this.cells.size;
  }

  /** Stores a value under the key prefix + first + "-" + second (builder use only). */
  set(first: number, second: number, value: V): void {
    this.cells.set(pairOf(first, second), value);
  }

  /**
   * Stores a value under a pair already made into one number, first *
   * SECOND_LIMIT + second, the first id below FIRST_LIMIT and the second
   * below SECOND_LIMIT (builder use only).
   */
  setPair(pair: number, value: V): void {
    this.cells.set(pair, value);
  }

  get(key: string): V | undefined {
    const pair = this.pairIn(key);
    return pair === null ? undefined : this.cells.get(pair);
  }

  has(key: string): boolean {
    const pair = this.pairIn(key);
    return pair !== null && this.cells.has(pair);
  }

  private pairIn(key: string): number | string | null {
    const ids = key.startsWith(this.prefix) ? idsOf(key) : null;
    return ids ? pairOf(ids[0], ids[1]) : null;
  }

  *entries(): MapIterator<[string, V]> {
    for (const [pair, value] of this.cells) {
      if (typeof pair === 'string') {
        yield [`${this.prefix}${pair}`, value];
      } else {
        const second = pair % SECOND_LIMIT;
        yield [`${this.prefix}${(pair - second) / SECOND_LIMIT}-${second}`, value];
      }
    }
  }

  *keys(): MapIterator<string> {
    for (const [key] of this.entries()) yield key;
  }

  *values(): MapIterator<V> {
    yield* this.cells.values();
  }

  forEach(
    callback: (value: V, key: string, map: ReadonlyMap<string, V>) => void,
    thisArg?: unknown,
  ): void {
    for (const [key, value] of this.entries()) callback.call(thisArg, value, key, this);
  }

  [Symbol.iterator](): MapIterator<[string, V]> {
    return this.entries();
  }

  get [Symbol.toStringTag](): string {
    return 'NumberedCells';
  }
}
