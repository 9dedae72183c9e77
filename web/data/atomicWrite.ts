// One user action that writes many rows is one call to the SQL service: its
// statements run between BEGIN IMMEDIATE and COMMIT on one connection, so they
// are stored together or not at all (the host rolls a failed call back), and
// the rows travel as a few JSON texts read with json_each instead of one
// statement or parameter per row. A bulk change thus costs one round trip
// whatever its size.
import type { ExecuteResult } from '../bridge/operations';
import { getDatabase, type SqlValue } from './database';

/** One row of a JSON parameter: read in SQL as `value->>0`, `value->>1`, ... */
export type JsonRow = readonly (string | number | null)[];

/** The tables whose new rows a write may number in advance (see `AtomicWrite.newIds`). */
export type NumberedTable =
  'planners' | 'periods' | 'projects' | 'departments' | 'teams' | 'team_members';

export class AtomicWrite {
  private readonly statements: string[] = [];
  private readonly parameters: SqlValue[] = [];
  private resultSql: string | null = null;

  /** Adds a parameter; returns its placeholder ("$3"). */
  value(value: SqlValue): string {
    this.parameters.push(value);
    return `$${this.parameters.length}`;
  }

  /**
   * Adds the rows (or numbers, one per row) as one JSON parameter; returns its placeholder, for
   * `json_each(...)`.
   */
  rows(rows: readonly (JsonRow | number)[]): string {
    return this.value(JSON.stringify(rows));
  }

  /** Adds a statement (without its closing ";"). */
  add(statement: string): this {
    this.statements.push(statement);
    return this;
  }

  /**
   * Numbers the rows this write will insert into the tables: from here on,
   * `id(table, ordinal)` is the SQL of the id of the table's new row number
   * `ordinal` (an SQL expression counting from 0), so rows can refer to rows
   * inserted in the same call. The ids continue each table's sequence, as
   * the rows inserted one by one would have been numbered; the write lock
   * that BEGIN IMMEDIATE takes keeps them free until COMMIT.
   */
  newIds(tables: readonly NumberedTable[]): (table: NumberedTable, ordinal: string) => string {
    this.add(
      'CREATE TEMP TABLE IF NOT EXISTS new_id_base (tbl TEXT PRIMARY KEY, base INTEGER NOT NULL) WITHOUT ROWID',
    );
    this.add('DELETE FROM temp.new_id_base');
    for (const table of tables) {
      this.add(
        `INSERT INTO temp.new_id_base (tbl, base) VALUES ('${table}', max(` +
          `coalesce((SELECT seq FROM sqlite_sequence WHERE name = '${table}'), 0), ` +
          `coalesce((SELECT max(id) FROM ${table}), 0)))`,
      );
    }
    return (table, ordinal) =>
      `((SELECT base FROM temp.new_id_base WHERE tbl = '${table}') + (${ordinal}) + 1)`;
  }

  /** Makes the call answer the value of `sql` (an integer) as its `lastInsertId`. */
  answer(sql: string): this {
    this.resultSql = sql;
    return this;
  }

  get isEmpty(): boolean {
    return this.statements.length === 0;
  }

  /** The whole call: its text and its values. */
  text(): { sql: string; values: SqlValue[] } {
    // The call answers the row id of its last insert: a one-row temporary
    // table whose row id is the value to answer, inserted last.
    const answer =
      this.resultSql === null
        ? []
        : [
            'CREATE TEMP TABLE IF NOT EXISTS call_answer (id INTEGER PRIMARY KEY)',
            'DELETE FROM temp.call_answer',
            `INSERT INTO temp.call_answer (id) VALUES (${this.resultSql})`,
          ];
    return {
      sql: ['BEGIN IMMEDIATE', ...this.statements, ...answer, 'COMMIT'].join(';\n') + ';',
      values: [...this.parameters],
    };
  }
}

/**
 * Stores the statements as one transaction in one call. Rejects with the
 * failing statement's error, and then nothing of it is stored. The result is
 * that of the call: `lastInsertId` of its last insert, `rowsAffected` summed.
 */
export async function runAtomically(write: AtomicWrite): Promise<ExecuteResult> {
  const db = await getDatabase();
  const { sql, values } = write.text();
  return db.execute(sql, values);
}
