// Rows a test starts from, written through the dev host's bridge before the page
// opens (or before it reloads). Sort orders follow the page's rule: a new record
// goes after the last one of its parent.
import { addDaysToDay } from '../../web/rules/periods';
import type { BridgeClient, SqlValue } from './bridge';

export interface PlannerSeed {
  name: string;
  viewType?: 'sprint' | 'weekly' | 'monthly';
  sprintLengthDays?: number;
  startDate?: string;
  autoFillDefault?: 0 | 1;
  /** "yyyy-MM-dd HH:mm:ss"; planners are listed newest first, so tests that need an order set it. */
  createdAt?: string;
}

export interface MemberSeed {
  name: string;
  role?: string;
  fte?: number;
}

export interface TeamSeed {
  name: string;
  color?: string;
  members?: (MemberSeed | string)[];
}

export interface DepartmentSeed {
  name: string;
  teams?: TeamSeed[];
}

/** Ids of what `seedOrganisation` created, by name. */
export interface SeededIds {
  departments: Record<string, number>;
  teams: Record<string, number>;
  members: Record<string, number>;
}

async function nextSortOrder(
  bridge: BridgeClient,
  table: string,
  parentColumn: string,
  parentId: number,
): Promise<number> {
  const rows = await bridge.select<{ next: number }>(
    `SELECT COALESCE(MAX(sort_order) + 1, 0) AS next FROM ${table} WHERE ${parentColumn} = $1`,
    [parentId],
  );
  return rows[0]?.next ?? 0;
}

async function insert(bridge: BridgeClient, sql: string, values: SqlValue[]): Promise<number> {
  const { lastInsertId } = await bridge.execute(sql, values);
  return lastInsertId;
}

export async function seedPlanner(bridge: BridgeClient, planner: PlannerSeed): Promise<number> {
  return insert(
    bridge,
    `INSERT INTO planners (name, view_type, sprint_length_days, start_date, auto_fill_default, created_at)
     VALUES ($1, $2, $3, $4, $5, COALESCE($6, datetime('now')))`,
    [
      planner.name,
      planner.viewType ?? 'sprint',
      planner.sprintLengthDays ?? 14,
      planner.startDate ?? '2026-01-05',
      planner.autoFillDefault ?? 1,
      planner.createdAt ?? null,
    ],
  );
}

export async function seedDepartment(
  bridge: BridgeClient,
  plannerId: number,
  name: string,
): Promise<number> {
  const order = await nextSortOrder(bridge, 'departments', 'planner_id', plannerId);
  return insert(
    bridge,
    'INSERT INTO departments (planner_id, name, sort_order) VALUES ($1, $2, $3)',
    [plannerId, name, order],
  );
}

export async function seedTeam(
  bridge: BridgeClient,
  departmentId: number,
  name: string,
  color = '#6366f1',
): Promise<number> {
  const order = await nextSortOrder(bridge, 'teams', 'department_id', departmentId);
  return insert(
    bridge,
    'INSERT INTO teams (department_id, name, color, sort_order) VALUES ($1, $2, $3, $4)',
    [departmentId, name, color, order],
  );
}

export async function seedMember(
  bridge: BridgeClient,
  teamId: number,
  member: MemberSeed,
): Promise<number> {
  const order = await nextSortOrder(bridge, 'team_members', 'team_id', teamId);
  return insert(
    bridge,
    'INSERT INTO team_members (team_id, name, role, fte, sort_order) VALUES ($1, $2, $3, $4, $5)',
    [teamId, member.name, member.role ?? '', member.fte ?? 1, order],
  );
}

/** Departments, teams and members in the given order; names must be unique per kind. */
export async function seedOrganisation(
  bridge: BridgeClient,
  plannerId: number,
  departments: DepartmentSeed[],
): Promise<SeededIds> {
  const ids: SeededIds = { departments: {}, teams: {}, members: {} };
  for (const department of departments) {
    const departmentId = await seedDepartment(bridge, plannerId, department.name);
    ids.departments[department.name] = departmentId;
    for (const team of department.teams ?? []) {
      const teamId = await seedTeam(bridge, departmentId, team.name, team.color);
      ids.teams[team.name] = teamId;
      for (const member of team.members ?? []) {
        const seed = typeof member === 'string' ? { name: member } : member;
        ids.members[seed.name] = await seedMember(bridge, teamId, seed);
      }
    }
  }
  return ids;
}

export async function seedSetting(bridge: BridgeClient, key: string, value: string): Promise<void> {
  await bridge.execute(
    'INSERT INTO app_settings (key, value) VALUES ($1, $2) ON CONFLICT(key) DO UPDATE SET value = $2',
    [key, value],
  );
}

/** One category allocation of a member in a period, by category name. */
export async function seedAllocation(
  bridge: BridgeClient,
  memberId: number,
  periodId: number,
  categoryName: string,
  percentage: number,
): Promise<void> {
  await bridge.execute(
    `INSERT INTO allocations (member_id, period_id, category_id, percentage)
     SELECT $1, $2, id, $4 FROM allocation_categories WHERE name = $3 ORDER BY sort_order LIMIT 1`,
    [memberId, periodId, categoryName, percentage],
  );
}

/** The members of a team in their stored order. */
export async function memberOrder(bridge: BridgeClient, teamId: number): Promise<string[]> {
  const rows = await bridge.select<{ name: string }>(
    'SELECT name FROM team_members WHERE team_id = $1 ORDER BY sort_order, id',
    [teamId],
  );
  return rows.map((row) => row.name);
}

export interface PeriodIds {
  ids: number[];
  names: string[];
}

/** Sprint periods "Sprint 1" … of `lengthDays` days from `startDate`. */
export async function seedPeriods(
  bridge: BridgeClient,
  plannerId: number,
  count: number,
  startDate: string,
  lengthDays = 14,
): Promise<PeriodIds> {
  const ids: number[] = [];
  const names: string[] = [];
  for (let i = 0; i < count; i++) {
    const start = addDaysToDay(startDate, i * lengthDays);
    const name = `Sprint ${i + 1}`;
    const { lastInsertId } = await bridge.execute(
      'INSERT INTO periods (planner_id, name, start_date, end_date, sort_order) VALUES ($1, $2, $3, $4, $5)',
      [plannerId, name, start, addDaysToDay(start, lengthDays - 1), i],
    );
    ids.push(lastInsertId);
    names.push(name);
  }
  return { ids, names };
}
