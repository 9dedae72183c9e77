import { AtomicWrite, runAtomically } from './atomicWrite';
import { periodRow } from './rows';
import { getDatabase } from './database';
import type { NewPeriod, NextPeriod, Period } from '../model/types';

const INSERT_PERIOD =
  'INSERT INTO periods (planner_id, name, start_date, end_date, sort_order) VALUES ($1, $2, $3, $4, $5)';

export async function dbListPeriods(plannerId: number): Promise<Period[]> {
  const db = await getDatabase();
  return db.select(
    'SELECT * FROM periods WHERE planner_id = $1 ORDER BY sort_order',
    [plannerId],
    periodRow,
  );
}

export async function dbInsertPeriod(
  plannerId: number,
  name: string,
  startDate: string,
  endDate: string,
  sortOrder: number,
): Promise<number> {
  const db = await getDatabase();
  const result = await db.execute(INSERT_PERIOD, [plannerId, name, startDate, endDate, sortOrder]);
  return result.lastInsertId;
}

/** Inserts the periods in list order, in one transaction: all of them or none. */
export async function dbInsertPeriods(periods: readonly NewPeriod[]): Promise<void> {
  if (periods.length === 0) return;
  const write = new AtomicWrite();
  write.add(
    'INSERT INTO periods (planner_id, name, start_date, end_date, sort_order) ' +
      'SELECT value->>0, value->>1, value->>2, value->>3, value->>4 FROM json_each(' +
      write.rows(periods.map((p) => [p.plannerId, p.name, p.startDate, p.endDate, p.sortOrder])) +
      ') ORDER BY key',
  );
  await runAtomically(write);
}

/**
 * Adds to `write` the replacement of the planner's periods: the old ones go
 * (with their allocations, notes and project shares, through the cascades)
 * and the new ones follow in list order, each with its position as sort order.
 */
export function addPeriodReplacement(
  write: AtomicWrite,
  plannerId: number,
  periods: readonly NextPeriod[],
): void {
  const planner = write.value(plannerId);
  write.add(`DELETE FROM periods WHERE planner_id = ${planner}`);
  if (periods.length === 0) return;
  write.add(
    'INSERT INTO periods (planner_id, name, start_date, end_date, sort_order) ' +
      `SELECT ${planner}, value->>0, value->>1, value->>2, key FROM json_each(` +
      write.rows(periods.map((p) => [p.name, p.startDate, p.endDate])) +
      ') ORDER BY key',
  );
}

/** Replaces the planner's periods by these, in one transaction: all of it or nothing. */
export async function dbReplacePlannerPeriods(
  plannerId: number,
  periods: readonly NextPeriod[],
): Promise<void> {
  const write = new AtomicWrite();
  addPeriodReplacement(write, plannerId, periods);
  await runAtomically(write);
}

export async function dbUpdatePeriod(
  periodId: number,
  name: string,
  startDate: string,
  endDate: string,
  note: string,
): Promise<void> {
  const db = await getDatabase();
  await db.execute(
    'UPDATE periods SET name = $2, start_date = $3, end_date = $4, note = $5 WHERE id = $1',
    [periodId, name, startDate, endDate, note],
  );
}

export async function dbDeletePeriod(periodId: number): Promise<void> {
  const db = await getDatabase();
  await db.execute('DELETE FROM periods WHERE id = $1', [periodId]);
}

export async function dbDeletePlannerPeriods(plannerId: number): Promise<void> {
  const db = await getDatabase();
  await db.execute('DELETE FROM periods WHERE planner_id = $1', [plannerId]);
}
