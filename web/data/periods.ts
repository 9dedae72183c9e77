import { getDatabase } from './database';
import type { NewPeriod, Period } from '../model/types';

const INSERT_PERIOD =
  'INSERT INTO periods (planner_id, name, start_date, end_date, sort_order) VALUES ($1, $2, $3, $4, $5)';

export async function dbListPeriods(plannerId: number): Promise<Period[]> {
  const db = await getDatabase();
  return db.select<Period>('SELECT * FROM periods WHERE planner_id = $1 ORDER BY sort_order', [
    plannerId,
  ]);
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

/** One insert per element, in list order; the first failure stops the loop. */
export async function dbInsertPeriods(periods: readonly NewPeriod[]): Promise<void> {
  const db = await getDatabase();
  for (const p of periods) {
    await db.execute(INSERT_PERIOD, [p.plannerId, p.name, p.startDate, p.endDate, p.sortOrder]);
  }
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
