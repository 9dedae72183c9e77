// One member's cells as read from the database: the values by the two ids
// that follow the member's id in their keys ("member-period-category"). A
// large planner holds tens of thousands of them; building a key text for
// each at load costs more than reading them, so the key texts are made only
// when someone lists the cells, and a lookup reads the two ids out of the key
// it is given. Where both ids are small (nearly always), the pair is kept as
// one whole number in one map, which is far cheaper to fill than a map per
// first id; other pairs are kept by their text.

/** Second ids below this, and first ids below FIRST_LIMIT, make one number: first * SECOND_LIMIT + second. */
export const SECOND_LIMIT = 1024;
export const FIRST_LIMIT = 262144;

function fits(first: number, second: number): boolean {
  return (
    Number.isInteger(first) &&
    Number.isInteger(second) &&
    first >= 0 &&
    second >= 0 &&
    first < FIRST_LIMIT &&
    second < SECOND_LIMIT
  );
}

/** The two numbers after the first "-" of a key, or null for a key of another shape. */
function idsOf(key: string): [number, number] | null {
  const first = key.indexOf('-');
  const second = key.indexOf('-', first + 1);
  if (first < 0 || second < 0) return null;
  return [Number(key.slice(first + 1, second)), Number(key.slice(second + 1))];
}

export class NumberedCells<V> implements ReadonlyMap<string, V> {
  private readonly small = new Map<number, V>();
  private readonly other = new Map<string, V>();

  /** `prefix`: the member's part of every key, up to and with its "-" ("12-"). */
  constructor(private readonly prefix: string) {}

  get size(): number {
    return this.small.size + this.other.size;
  }

  /** Stores a value under the key prefix + first + "-" + second (builder use only). */
  set(first: number, second: number, value: V): void {
    if (fits(first, second)) this.small.set(first * SECOND_LIMIT + second, value);
    else this.other.set(`${first}-${second}`, value);
  }

  /**
   * Stores a value under a pair already made into one number, first *
   * SECOND_LIMIT + second, the first id below FIRST_LIMIT and the second
   * below SECOND_LIMIT (builder use only).
   */
  setPair(pair: number, value: V): void {
    this.small.set(pair, value);
  }

  get(key: string): V | undefined {
    const ids = this.idsIn(key);
    if (!ids) return undefined;
    const [first, second] = ids;
    return fits(first, second)
      ? this.small.get(first * SECOND_LIMIT + second)
      : this.other.get(`${first}-${second}`);
  }

  has(key: string): boolean {
    const ids = this.idsIn(key);
    if (!ids) return false;
    const [first, second] = ids;
    return fits(first, second)
      ? this.small.has(first * SECOND_LIMIT + second)
      : this.other.has(`${first}-${second}`);
  }

  private idsIn(key: string): [number, number] | null {
    return key.startsWith(this.prefix) ? idsOf(key) : null;
  }

  *entries(): MapIterator<[string, V]> {
    for (const [pair, value] of this.small) {
      const second = pair % SECOND_LIMIT;
      yield [`${this.prefix}${(pair - second) / SECOND_LIMIT}-${second}`, value];
    }
    for (const [text, value] of this.other) yield [`${this.prefix}${text}`, value];
  }

  *keys(): MapIterator<string> {
    for (const [key] of this.entries()) yield key;
  }

  *values(): MapIterator<V> {
    yield* this.small.values();
    yield* this.other.values();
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
