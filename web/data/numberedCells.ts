// One member's cells as read from the database: the values by the two ids
// that follow the member's id in their keys ("member-period-category"). A
// large planner holds tens of thousands of them; building a key text for
// each at load costs more than reading them, so the key texts are made only
// when someone lists the cells, and a lookup reads the two ids out of the key
// it is given.

/** The two numbers after the first "-" of a key, or null for a key of another shape. */
function idsOf(key: string): [number, number] | null {
  const first = key.indexOf('-');
  const second = key.indexOf('-', first + 1);
  if (first < 0 || second < 0) return null;
  return [Number(key.slice(first + 1, second)), Number(key.slice(second + 1))];
}

export class NumberedCells<V> implements ReadonlyMap<string, V> {
  private readonly byFirst = new Map<number, Map<number, V>>();
  private count = 0;

  /** `prefix`: the member's part of every key, up to and with its "-" ("12-"). */
  constructor(private readonly prefix: string) {}

  get size(): number {
    return this.count;
  }

  /** Stores a value under the key prefix + first + "-" + second (builder use only). */
  set(first: number, second: number, value: V): void {
    let inner = this.byFirst.get(first);
    if (!inner) this.byFirst.set(first, (inner = new Map<number, V>()));
    if (!inner.has(second)) this.count += 1;
    inner.set(second, value);
  }

  get(key: string): V | undefined {
    if (!key.startsWith(this.prefix)) return undefined;
    const ids = idsOf(key);
    return ids ? this.byFirst.get(ids[0])?.get(ids[1]) : undefined;
  }

  has(key: string): boolean {
    if (!key.startsWith(this.prefix)) return false;
    const ids = idsOf(key);
    return ids !== null && (this.byFirst.get(ids[0])?.has(ids[1]) ?? false);
  }

  *entries(): MapIterator<[string, V]> {
    for (const [first, inner] of this.byFirst) {
      for (const [second, value] of inner) yield [`${this.prefix}${first}-${second}`, value];
    }
  }

  *keys(): MapIterator<string> {
    for (const [key] of this.entries()) yield key;
  }

  *values(): MapIterator<V> {
    for (const inner of this.byFirst.values()) yield* inner.values();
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
