// The in-memory cell maps (allocations, notes, project allocations) of a large
// planner hold tens of thousands of keys, and every edit must produce a new
// map while the old one stays as it was. Copying a flat map per keystroke
// costs tens of milliseconds at that size, so a CellMap keeps its keys in one
// bucket per member and a change copies only the buckets it touches; the
// untouched buckets are shared between versions.

type Bucket<V> = ReadonlyMap<string, V>;

/** The member id part of a cell key: everything before the first "-". */
function bucketOf(key: string): string {
  const dash = key.indexOf('-');
  return dash < 0 ? key : key.slice(0, dash);
}

export class CellMap<V> implements ReadonlyMap<string, V> {
  private constructor(
    private readonly buckets: ReadonlyMap<string, Bucket<V>>,
    readonly size: number,
  ) {}

  static empty<V>(): CellMap<V> {
    return new CellMap<V>(new Map(), 0);
  }

  static from<V>(entries: Iterable<readonly [string, V]>): CellMap<V> {
    const buckets = new Map<string, Map<string, V>>();
    let size = 0;
    for (const [key, value] of entries) {
      const name = bucketOf(key);
      let bucket = buckets.get(name);
      if (!bucket) buckets.set(name, (bucket = new Map<string, V>()));
      if (!bucket.has(key)) size += 1;
      bucket.set(key, value);
    }
    return new CellMap<V>(buckets, size);
  }

  /**
   * A map of one bucket per member, taken as they are: the caller hands the
   * buckets over and changes none of them afterwards. Each bucket holds only
   * keys of its member. A change copies a bucket into a plain map first.
   */
  static fromMembers<V>(members: ReadonlyMap<number, ReadonlyMap<string, V>>): CellMap<V> {
    const buckets = new Map<string, ReadonlyMap<string, V>>();
    let size = 0;
    for (const [memberId, bucket] of members) {
      if (bucket.size === 0) continue;
      buckets.set(String(memberId), bucket);
      size += bucket.size;
    }
    return new CellMap<V>(buckets, size);
  }

  get(key: string): V | undefined {
    return this.buckets.get(bucketOf(key))?.get(key);
  }

  has(key: string): boolean {
    return this.buckets.get(bucketOf(key))?.has(key) ?? false;
  }

  forEach(
    callback: (value: V, key: string, map: ReadonlyMap<string, V>) => void,
    thisArg?: unknown,
  ) {
    for (const [key, value] of this.entries()) callback.call(thisArg, value, key, this);
  }

  *entries(): MapIterator<[string, V]> {
    for (const bucket of this.buckets.values()) yield* bucket.entries();
  }

  *keys(): MapIterator<string> {
    for (const bucket of this.buckets.values()) yield* bucket.keys();
  }

  *values(): MapIterator<V> {
    for (const bucket of this.buckets.values()) yield* bucket.values();
  }

  [Symbol.iterator](): MapIterator<[string, V]> {
    return this.entries();
  }

  get [Symbol.toStringTag](): string {
    return 'CellMap';
  }

  /**
   * Whether `other` holds the very cells of one member that this map holds:
   * true when one was made from the other without touching that member.
   */
  sharesMemberCells(other: ReadonlyMap<string, V>, memberId: number): boolean {
    if (!(other instanceof CellMap)) return false;
    const name = String(memberId);
    return this.buckets.get(name) === (other as CellMap<V>).buckets.get(name);
  }

  /** A new map with the changes applied in order; a value of undefined deletes its key. */
  with(changes: Iterable<readonly [string, V | undefined]>): CellMap<V> {
    const buckets = new Map(this.buckets);
    const copied = new Map<string, Map<string, V>>();
    let size = this.size;
    for (const [key, value] of changes) {
      const name = bucketOf(key);
      let bucket = copied.get(name);
      if (!bucket) {
        bucket = new Map(this.buckets.get(name));
        copied.set(name, bucket);
        buckets.set(name, bucket);
      }
      const had = bucket.has(key);
      if (value === undefined) {
        if (had) size -= 1;
        bucket.delete(key);
      } else {
        if (!had) size += 1;
        bucket.set(key, value);
      }
    }
    for (const [name, bucket] of copied) if (bucket.size === 0) buckets.delete(name);
    return new CellMap<V>(buckets, size);
  }
}

/**
 * Whether `next` holds the same cells as `previous` for every one of the
 * members; false when that cannot be told cheaply (maps other than CellMaps).
 */
export function sameMemberCells<V>(
  previous: ReadonlyMap<string, V>,
  next: ReadonlyMap<string, V>,
  memberIds: Iterable<number>,
): boolean {
  if (previous === next) return true;
  if (!(next instanceof CellMap)) return false;
  for (const id of memberIds) if (!next.sharesMemberCells(previous, id)) return false;
  return true;
}

/** `map` with the changes applied, as a new CellMap; `map` itself is left as it was. */
export function withChanges<V>(
  map: ReadonlyMap<string, V>,
  changes: Iterable<readonly [string, V | undefined]>,
): CellMap<V> {
  return (map instanceof CellMap ? (map as CellMap<V>) : CellMap.from(map)).with(changes);
}

/** A percentage as a cell-map value: 0, less or none is no key, as no row is stored for it. */
export function percentageValue(value: number | null | undefined): number | undefined {
  return value !== null && value !== undefined && value > 0 ? value : undefined;
}
