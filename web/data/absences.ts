// Time off of a planner's members and the planner's public holidays.
import { getDatabase } from './database';
import type { HolidayEntry, PublicHoliday, TimeOff, TimeOffType } from './types';

export async function dbListPlannerMemberIds(plannerId: number): Promise<number[]> {
  const db = await getDatabase();
  const rows = await db.select<{ id: number }>(
    'SELECT tm.id FROM team_members tm JOIN teams t ON tm.team_id = t.id ' +
      'JOIN departments d ON t.department_id = d.id WHERE d.planner_id = $1',
    [plannerId],
  );
  return rows.map((row) => row.id);
}

export async function dbListTimeOff(plannerId: number): Promise<TimeOff[]> {
  const db = await getDatabase();
  return db.select<TimeOff>(
    'SELECT tof.* FROM time_off tof JOIN team_members tm ON tof.member_id = tm.id ' +
      'JOIN teams t ON tm.team_id = t.id JOIN departments d ON t.department_id = d.id ' +
      'WHERE d.planner_id = $1 ORDER BY tof.start_date DESC',
    [plannerId],
  );
}

export async function dbInsertTimeOff(
  memberId: number,
  startDate: string,
  endDate: string,
  type: TimeOffType,
  note: string,
): Promise<number> {
  const db = await getDatabase();
  const result = await db.execute(
    'INSERT INTO time_off (member_id, start_date, end_date, type, note) VALUES ($1, $2, $3, $4, $5)',
    [memberId, startDate, endDate, type, note],
  );
  return result.lastInsertId;
}

export async function dbDeleteTimeOff(timeOffId: number): Promise<void> {
  const db = await getDatabase();
  await db.execute('DELETE FROM time_off WHERE id = $1', [timeOffId]);
}

export async function dbListPublicHolidays(plannerId: number): Promise<PublicHoliday[]> {
  const db = await getDatabase();
  return db.select<PublicHoliday>(
    'SELECT * FROM public_holidays WHERE planner_id = $1 ORDER BY date',
    [plannerId],
  );
}

export async function dbInsertPublicHoliday(
  plannerId: number,
  date: string,
  name: string,
): Promise<number> {
  const db = await getDatabase();
  const result = await db.execute(
    'INSERT INTO public_holidays (planner_id, date, name) VALUES ($1, $2, $3)',
    [plannerId, date, name],
  );
  return result.lastInsertId;
}

export async function dbDeletePublicHoliday(holidayId: number): Promise<void> {
  const db = await getDatabase();
  await db.execute('DELETE FROM public_holidays WHERE id = $1', [holidayId]);
}

/** Inserts each entry in turn, skipping dates the planner has; resolves with the number inserted. */
export async function dbImportPublicHolidays(
  plannerId: number,
  holidays: readonly HolidayEntry[],
): Promise<number> {
  const db = await getDatabase();
  let inserted = 0;
  for (const holiday of holidays) {
    const result = await db.execute(
      'INSERT OR IGNORE INTO public_holidays (planner_id, date, name) VALUES ($1, $2, $3)',
      [plannerId, holiday.date, holiday.name],
    );
    inserted += result.rowsAffected;
  }
  return inserted;
}
