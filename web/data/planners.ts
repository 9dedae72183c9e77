import { getDatabase } from './database';
import type { Planner, ViewType } from '../model/types';

export async function dbListPlanners(): Promise<Planner[]> {
  const db = await getDatabase();
  return db.select<Planner>('SELECT * FROM planners ORDER BY created_at DESC');
}

export async function dbGetPlanner(plannerId: number): Promise<Planner | undefined> {
  const db = await getDatabase();
  const rows = await db.select<Planner>('SELECT * FROM planners WHERE id = $1', [plannerId]);
  return rows[0];
}

export async function dbInsertPlanner(
  name: string,
  viewType: ViewType,
  sprintLengthDays: number,
  startDate: string,
): Promise<number> {
  const db = await getDatabase();
  const result = await db.execute(
    'INSERT INTO planners (name, view_type, sprint_length_days, start_date) VALUES ($1, $2, $3, $4)',
    [name, viewType, sprintLengthDays, startDate],
  );
  return result.lastInsertId;
}

export async function dbUpdatePlanner(
  plannerId: number,
  name: string,
  viewType: ViewType,
  sprintLengthDays: number,
  startDate: string,
): Promise<void> {
  const db = await getDatabase();
  await db.execute(
    "UPDATE planners SET name = $1, view_type = $2, sprint_length_days = $3, start_date = $4, updated_at = datetime('now') WHERE id = $5",
    [name, viewType, sprintLengthDays, startDate, plannerId],
  );
}

export async function dbSetPlannerAutoFillDefault(plannerId: number, on: 0 | 1): Promise<void> {
  const db = await getDatabase();
  await db.execute('UPDATE planners SET auto_fill_default = $1 WHERE id = $2', [on, plannerId]);
}

export async function dbDeletePlanner(plannerId: number): Promise<void> {
  const db = await getDatabase();
  await db.execute('DELETE FROM planners WHERE id = $1', [plannerId]);
}
