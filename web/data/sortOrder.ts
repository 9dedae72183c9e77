import type { Database, SqlValue } from './database';

/** The largest sort order among the siblings plus 1, or 0 when there are none; gaps stay. */
export async function nextSortOrder(
  db: Database,
  maxQuery: string,
  values: readonly SqlValue[] = [],
): Promise<number> {
  const rows = await db.select<{ max_order: number | null }>(maxQuery, values);
  const max = rows.length > 0 ? rows[0].max_order : null;
  return max === null || max === undefined ? 0 : max + 1;
}
