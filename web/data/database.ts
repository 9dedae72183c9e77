// The page's one database connection, opened through the host's SQL service on
// first use and kept for the life of the page.
import { invoke } from '../bridge/invoke';
import type { ExecuteResult, SqlRow, SqlValue } from '../bridge/operations';
import { trackWrite } from './pendingWrites';

export const DATABASE_FILE_NAME = 'brenvale.db';
export const DATABASE_URL = `sqlite:${DATABASE_FILE_NAME}`;

export type { SqlValue };

export interface Database {
  /** The connection key that `sql.load` answered. */
  readonly key: string;
  execute(sql: string, values?: readonly SqlValue[]): Promise<ExecuteResult>;
  /** The query's rows, each made a record by `rowOf` (the mappers of `rows.ts`). */
  select<Row>(
    sql: string,
    values: readonly SqlValue[],
    rowOf: (row: SqlRow) => Row,
  ): Promise<Row[]>;
}

function databaseHandle(key: string): Database {
  return {
    key,
    async execute(sql, values = []) {
      const call = invoke('sql.execute', { key, sql, values });
      trackWrite(call, sql);
      const result = await call;
      return { lastInsertId: result.lastInsertId, rowsAffected: result.rowsAffected };
    },
    async select(sql, values, rowOf) {
      const rows = await invoke('sql.select', { key, sql, values });
      return rows.map(rowOf);
    },
  };
}

let opened: Database | null = null;
let opening: Promise<Database> | null = null;

/**
 * Resolves with the page's database handle, loading (creating, migrating) the
 * database on the first call. A failed load caches nothing, so the next call
 * tries again; calls made while the load runs share it.
 */
export function getDatabase(): Promise<Database> {
  if (opened) return Promise.resolve(opened);
  opening ??= invoke('sql.load', { url: DATABASE_URL }).then(
    (key) => {
      opened = databaseHandle(key);
      opening = null;
      return opened;
    },
    (error: unknown) => {
      opening = null;
      throw error;
    },
  );
  return opening;
}
