import { AtomicWrite, runAtomically } from './atomicWrite';
import { plannerRow } from './rows';
import { getDatabase } from './database';
import { addPeriodReplacement } from './periods';
import type { NextPeriod, Planner, ViewType } from '../model/types';

/** What the planner dialog saves. */
export interface PlannerSettings {
  name: string;
  viewType: ViewType;
  sprintLengthDays: number;
  startDate: string;
  /** 0 or 1; when absent the stored value stays. */
  autoFillDefault?: 0 | 1;
}

export async function dbListPlanners(): Promise<Planner[]> {
  const db = await getDatabase();
  return db.select('SELECT * FROM planners ORDER BY created_at DESC', [], plannerRow);
}

export async function dbGetPlanner(plannerId: number): Promise<Planner | undefined> {
  const db = await getDatabase();
  const rows = await db.select('SELECT * FROM planners WHERE id = $1', [plannerId], plannerRow);
  return rows[0];
}

export async function dbInsertPlanner(
  name: string,
  viewType: ViewType,
  sprintLengthDays: number,
  startDate: string,
  autoFillDefault: 0 | 1 = 1,
): Promise<number> {
  const db = await getDatabase();
  const result = await db.execute(
    'INSERT INTO planners (name, view_type, sprint_length_days, start_date, auto_fill_default) ' +
      'VALUES ($1, $2, $3, $4, $5)',
    [name, viewType, sprintLengthDays, startDate, autoFillDefault],
  );
  return result.lastInsertId;
}

/**
 * Stores the planner's settings and, when `periods` is given, replaces its
 * periods by them (their allocations, notes and project shares go with the
 * old ones), in one transaction: after a failure the planner is as it was.
 */
export async function dbSavePlannerSettings(
  plannerId: number,
  settings: PlannerSettings,
  periods: readonly NextPeriod[] | null,
): Promise<void> {
  const write = new AtomicWrite();
  const id = write.value(plannerId);
  write.add(
    `UPDATE planners SET name = ${write.value(settings.name)}, ` +
      `view_type = ${write.value(settings.viewType)}, ` +
      `sprint_length_days = ${write.value(settings.sprintLengthDays)}, ` +
      `start_date = ${write.value(settings.startDate)}, ` +
      `auto_fill_default = coalesce(${write.value(settings.autoFillDefault ?? null)}, auto_fill_default), ` +
      `updated_at = datetime('now') WHERE id = ${id}`,
  );
  if (periods) addPeriodReplacement(write, plannerId, periods);
  await runAtomically(write);
}

export async function dbSetPlannerAutoFillDefault(plannerId: number, on: 0 | 1): Promise<void> {
  const db = await getDatabase();
  await db.execute('UPDATE planners SET auto_fill_default = $1 WHERE id = $2', [on, plannerId]);
}

export async function dbDeletePlanner(plannerId: number): Promise<void> {
  const db = await getDatabase();
  await db.execute('DELETE FROM planners WHERE id = $1', [plannerId]);
}
