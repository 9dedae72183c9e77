// A small planner built through the data layer, for tests and benchmarks.
import { rowAs } from './records';
import { dbInsertDepartment, dbInsertMember, dbInsertTeam } from '../data/organisation';
import { dbInsertPeriod } from '../data/periods';
import { dbInsertPlanner } from '../data/planners';
import { addDaysToDay } from '../rules/periods';
import { getDatabase, type SqlValue } from '../data/database';
import { allocationKey } from '../model/keys';

export interface PlannerFixture {
  plannerId: number;
  departmentId: number;
  teamId: number;
  memberIds: number[];
  periodIds: number[];
}

/** One department with one team of `members` members, and `periods` two-week periods from 2026-01-05. */
export async function createPlannerFixture(
  name: string,
  { members = 2, periods = 3 }: { members?: number; periods?: number } = {},
): Promise<PlannerFixture> {
  const plannerId = await dbInsertPlanner(name, 'sprint', 14, '2026-01-05');
  const departmentId = await dbInsertDepartment(plannerId, 'Engineering');
  const teamId = await dbInsertTeam(departmentId, 'Platform', '#6366f1');
  const memberIds: number[] = [];
  for (let i = 0; i < members; i++) memberIds.push(await dbInsertMember(teamId, `M${i}`, '', 1));
  const periodIds: number[] = [];
  const day = (offset: number) => addDaysToDay('2026-01-05', offset);
  for (let i = 0; i < periods; i++) {
    periodIds.push(
      await dbInsertPeriod(plannerId, `Sprint ${i + 1}`, day(14 * i), day(14 * i + 13), i),
    );
  }
  return { plannerId, departmentId, teamId, memberIds, periodIds };
}

/**
 * Removes every allocation category but the ones a new database starts with (and their
 * allocations): the cases of a file share one database, and a case that relies on exactly those
 * seven must not depend on what the cases before it added.
 */
export async function onlySeededCategories(): Promise<void> {
  const db = await getDatabase();
  await db.execute('DELETE FROM allocation_categories WHERE is_default = 0');
}

/** A count through the page's own connection, for checking what a change left behind. */
export async function countRows(sql: string, values: SqlValue[] = []): Promise<number> {
  const db = await getDatabase();
  const rows = await db.select(sql, values, rowAs<{ n: number }>());
  return rows[0]?.n ?? 0;
}

/** The stored allocations of a planner as key -> percentage. */
export async function storedAllocations(plannerId: number): Promise<Map<string, number>> {
  const db = await getDatabase();
  const rows = await db.select(
    'SELECT a.member_id, a.period_id, a.category_id, a.percentage FROM allocations a ' +
      'JOIN periods p ON a.period_id = p.id WHERE p.planner_id = $1',
    [plannerId],
    rowAs<{
      member_id: number;
      period_id: number;
      category_id: number;
      percentage: number;
    }>(),
  );
  return new Map(
    rows.map((r) => [allocationKey(r.member_id, r.period_id, r.category_id), r.percentage]),
  );
}

let refusals = 0;

/**
 * Makes the database refuse, with the error "refused by test", every row of
 * `table` that `when` (a trigger condition on NEW or OLD) matches, for
 * injecting a failure part-way through a write. Resolves with a function that
 * lifts the refusal again.
 */
export async function refuseRows(
  table: string,
  event: 'INSERT' | 'UPDATE' | 'DELETE',
  when: string,
): Promise<() => Promise<void>> {
  const db = await getDatabase();
  refusals += 1;
  const name = `refuse_for_test_${refusals}`;
  await db.execute(
    `CREATE TRIGGER ${name} BEFORE ${event} ON ${table} WHEN ${when} ` +
      "BEGIN SELECT RAISE(ABORT, 'refused by test'); END",
  );
  return async () => {
    await db.execute(`DROP TRIGGER IF EXISTS ${name}`);
  };
}
