// Departments, teams and members of a planner.
import { AtomicWrite, runAtomically } from './atomicWrite';
import { departmentRow, memberRow, teamRow } from './rows';
import { getDatabase } from './database';
import { groupBy } from './groupBy';
import { nextSortOrder } from './sortOrder';
import type {
  AutoFillOverride,
  Department,
  DepartmentRow,
  Team,
  TeamMember,
  TeamRow,
} from '../model/types';

export async function dbListDepartments(plannerId: number): Promise<DepartmentRow[]> {
  const db = await getDatabase();
  return db.select(
    'SELECT * FROM departments WHERE planner_id = $1 ORDER BY sort_order',
    [plannerId],
    departmentRow,
  );
}

/**
 * The planner's departments with their teams and members, each list in the
 * order of its own query (`dbListDepartments`, `dbListTeams`,
 * `dbListMembers`): three queries at once, whatever the size of the planner.
 */
export async function dbListOrganisation(plannerId: number): Promise<Department[]> {
  const db = await getDatabase();
  const [departments, teams, members] = await Promise.all([
    dbListDepartments(plannerId),
    db.select(
      'SELECT t.* FROM teams t JOIN departments d ON t.department_id = d.id ' +
        'WHERE d.planner_id = $1 ORDER BY t.sort_order, t.id',
      [plannerId],
      teamRow,
    ),
    db.select(
      'SELECT m.* FROM team_members m JOIN teams t ON m.team_id = t.id ' +
        'JOIN departments d ON t.department_id = d.id ' +
        'WHERE d.planner_id = $1 ORDER BY m.sort_order, m.id',
      [plannerId],
      memberRow,
    ),
  ]);
  const membersOf = groupBy(members, (member) => member.team_id);
  const teamsOf = groupBy(
    teams.map((team): Team => ({ ...team, members: membersOf.get(team.id) ?? [] })),
    (team) => team.department_id,
  );
  return departments.map((row) => ({ ...row, teams: teamsOf.get(row.id) ?? [] }));
}

export async function dbInsertDepartment(plannerId: number, name: string): Promise<number> {
  const db = await getDatabase();
  const sortOrder = await nextSortOrder(
    db,
    'SELECT MAX(sort_order) as max_order FROM departments WHERE planner_id = $1',
    [plannerId],
  );
  const result = await db.execute(
    'INSERT INTO departments (planner_id, name, sort_order) VALUES ($1, $2, $3)',
    [plannerId, name, sortOrder],
  );
  return result.lastInsertId;
}

export async function dbRenameDepartment(departmentId: number, name: string): Promise<void> {
  const db = await getDatabase();
  await db.execute('UPDATE departments SET name = $1 WHERE id = $2', [name, departmentId]);
}

export async function dbDeleteDepartment(departmentId: number): Promise<void> {
  const db = await getDatabase();
  await db.execute('DELETE FROM departments WHERE id = $1', [departmentId]);
}

export async function dbListTeams(departmentId: number): Promise<TeamRow[]> {
  const db = await getDatabase();
  return db.select(
    'SELECT * FROM teams WHERE department_id = $1 ORDER BY sort_order',
    [departmentId],
    teamRow,
  );
}

export async function dbInsertTeam(
  departmentId: number,
  name: string,
  color: string,
): Promise<number> {
  const db = await getDatabase();
  const sortOrder = await nextSortOrder(
    db,
    'SELECT MAX(sort_order) as max_order FROM teams WHERE department_id = $1',
    [departmentId],
  );
  const result = await db.execute(
    'INSERT INTO teams (department_id, name, color, sort_order) VALUES ($1, $2, $3, $4)',
    [departmentId, name, color, sortOrder],
  );
  return result.lastInsertId;
}

export async function dbUpdateTeam(teamId: number, name: string, color: string): Promise<void> {
  const db = await getDatabase();
  await db.execute('UPDATE teams SET name = $1, color = $2 WHERE id = $3', [name, color, teamId]);
}

export async function dbDeleteTeam(teamId: number): Promise<void> {
  const db = await getDatabase();
  await db.execute('DELETE FROM teams WHERE id = $1', [teamId]);
}

export async function dbListMembers(teamId: number): Promise<TeamMember[]> {
  const db = await getDatabase();
  return db.select(
    'SELECT * FROM team_members WHERE team_id = $1 ORDER BY sort_order',
    [teamId],
    memberRow,
  );
}

export async function dbInsertMember(
  teamId: number,
  name: string,
  role: string,
  fte: number,
): Promise<number> {
  const db = await getDatabase();
  const sortOrder = await nextSortOrder(
    db,
    'SELECT MAX(sort_order) as max_order FROM team_members WHERE team_id = $1',
    [teamId],
  );
  const result = await db.execute(
    'INSERT INTO team_members (team_id, name, role, fte, sort_order) VALUES ($1, $2, $3, $4, $5)',
    [teamId, name, role, fte, sortOrder],
  );
  return result.lastInsertId;
}

export async function dbUpdateMember(
  memberId: number,
  name: string,
  role: string,
  fte: number,
): Promise<void> {
  const db = await getDatabase();
  await db.execute('UPDATE team_members SET name = $1, role = $2, fte = $3 WHERE id = $4', [
    name,
    role,
    fte,
    memberId,
  ]);
}

export async function dbDeleteMember(memberId: number): Promise<void> {
  const db = await getDatabase();
  await db.execute('DELETE FROM team_members WHERE id = $1', [memberId]);
}

export async function dbSetMemberSortOrder(memberId: number, sortOrder: number): Promise<void> {
  const db = await getDatabase();
  await db.execute('UPDATE team_members SET sort_order = $1 WHERE id = $2', [sortOrder, memberId]);
}

/**
 * Gives each member its position in the list (0, 1, 2, ...) as sort order, in
 * one transaction: after a failure every member keeps its old sort order.
 */
export async function dbSetMemberSortOrders(memberIds: readonly number[]): Promise<void> {
  if (memberIds.length === 0) return;
  const write = new AtomicWrite();
  const order = write.value(JSON.stringify(memberIds));
  write.add(
    `UPDATE team_members SET sort_order = (SELECT min(key) FROM json_each(${order}) ` +
      `WHERE value = team_members.id) WHERE id IN (SELECT value FROM json_each(${order}))`,
  );
  await runAtomically(write);
}

export async function dbSetMemberAutoFill(
  memberId: number,
  setting: AutoFillOverride,
): Promise<void> {
  const db = await getDatabase();
  await db.execute('UPDATE team_members SET auto_fill_periods = $1 WHERE id = $2', [
    setting,
    memberId,
  ]);
}
