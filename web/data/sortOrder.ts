import type { Database, SqlValue } from './database';
import { numOrNull } from './rows';

/** The largest sort order among the siblings plus 1, or 0 when there are none; gaps stay. */
export async function nextSortOrder(
  db: Database,
  maxQuery: string,
  values: readonly SqlValue[] = [],
): Promise<number> {
  const rows = await db.select(maxQuery, values, (row) => numOrNull(row, 'max_order'));
  const max = rows.length > 0 ? rows[0] : null;
  return max === null ? 0 : max + 1;
}
