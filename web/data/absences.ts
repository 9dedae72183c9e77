// Time off of a planner's members and the planner's public holidays.
import { num, publicHolidayRow, text, timeOffRow } from './rows';
import { AtomicWrite, runAtomically } from './atomicWrite';
import { getDatabase } from './database';
import { cellKey } from '../model/keys';
import type { HolidayEntry, Period, PublicHoliday, TimeOff, TimeOffType } from '../model/types';

export async function dbListPlannerMemberIds(plannerId: number): Promise<number[]> {
  const db = await getDatabase();
  return db.select(
    'SELECT tm.id FROM team_members tm JOIN teams t ON tm.team_id = t.id ' +
      'JOIN departments d ON t.department_id = d.id WHERE d.planner_id = $1',
    [plannerId],
    (row) => num(row, 'id'),
  );
}

/** What the leave derivation works from, as stored: one planner's data in one read. */
export interface StoredLeaveInputs {
  memberIds: number[];
  periods: Pick<Period, 'id' | 'start_date' | 'end_date'>[];
  timeOff: Pick<TimeOff, 'member_id' | 'start_date' | 'end_date'>[];
  holidays: Pick<PublicHoliday, 'date'>[];
  /** The stored percentages of the Leave category, by `cellKey`. */
  leave: Map<string, number>;
}

type JsonText = string;

/**
 * The planner's member ids, periods, time off, holidays and stored Leave in
 * one query, so a derivation sees one consistent state of the database.
 */
export async function dbReadLeaveInputs(
  plannerId: number,
  leaveCategoryId: number,
): Promise<StoredLeaveInputs> {
  const db = await getDatabase();
  const members =
    'FROM team_members tm JOIN teams t ON tm.team_id = t.id ' +
    'JOIN departments d ON t.department_id = d.id WHERE d.planner_id = $1';
  const [row] = await db.select(
    `SELECT (SELECT json_group_array(tm.id) ${members}) AS members, ` +
      '(SELECT json_group_array(json_array(id, start_date, end_date)) FROM ' +
      '(SELECT id, start_date, end_date FROM periods WHERE planner_id = $1 ORDER BY sort_order)) AS periods, ' +
      '(SELECT json_group_array(json_array(tof.member_id, tof.start_date, tof.end_date)) ' +
      `FROM time_off tof WHERE tof.member_id IN (SELECT tm.id ${members})) AS time_off, ` +
      '(SELECT json_group_array(date) FROM public_holidays WHERE planner_id = $1) AS holidays, ' +
      // Found by member: by period, no index serves, and every planner's rows would be read.
      '(SELECT json_group_array(json_array(a.member_id, a.period_id, a.percentage)) ' +
      'FROM allocations a JOIN periods p ON a.period_id = p.id ' +
      `WHERE a.member_id IN (SELECT tm.id ${members}) ` +
      'AND p.planner_id = $1 AND a.category_id = $2) AS leave',
    [plannerId, leaveCategoryId],
    (read) => ({
      members: text(read, 'members'),
      periods: text(read, 'periods'),
      time_off: text(read, 'time_off'),
      holidays: text(read, 'holidays'),
      leave: text(read, 'leave'),
    }),
  );
  const parse = <T>(text: JsonText): T => JSON.parse(text) as T;
  return {
    memberIds: parse<number[]>(row.members),
    periods: parse<[number, string, string][]>(row.periods).map(([id, start_date, end_date]) => ({
      id,
      start_date,
      end_date,
    })),
    timeOff: parse<[number, string, string][]>(row.time_off).map(
      ([member_id, start_date, end_date]) => ({ member_id, start_date, end_date }),
    ),
    holidays: parse<string[]>(row.holidays).map((date) => ({ date })),
    leave: new Map(
      parse<[number, number, number][]>(row.leave).map(
        ([memberId, periodId, percentage]) => [cellKey(memberId, periodId), percentage] as const,
      ),
    ),
  };
}

export async function dbListTimeOff(plannerId: number): Promise<TimeOff[]> {
  const db = await getDatabase();
  return db.select(
    'SELECT tof.* FROM time_off tof JOIN team_members tm ON tof.member_id = tm.id ' +
      'JOIN teams t ON tm.team_id = t.id JOIN departments d ON t.department_id = d.id ' +
      'WHERE d.planner_id = $1 ORDER BY tof.start_date DESC',
    [plannerId],
    timeOffRow,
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
  return db.select(
    'SELECT * FROM public_holidays WHERE planner_id = $1 ORDER BY date',
    [plannerId],
    publicHolidayRow,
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

/**
 * Inserts the entries in one transaction, skipping dates the planner has (and
 * a second entry of one date); resolves with the number inserted. A failure
 * inserts none of them.
 */
export async function dbImportPublicHolidays(
  plannerId: number,
  holidays: readonly HolidayEntry[],
): Promise<number> {
  if (holidays.length === 0) return 0;
  const write = new AtomicWrite();
  write.add(
    'INSERT OR IGNORE INTO public_holidays (planner_id, date, name) ' +
      `SELECT ${write.value(plannerId)}, value->>0, value->>1 FROM json_each(` +
      `${write.rows(holidays.map((h) => [h.date, h.name]))}) ORDER BY key`,
  );
  return (await runAtomically(write)).rowsAffected;
}
