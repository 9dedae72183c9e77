// The large planner of the grid's benchmark: departments of teams of members,
// sprint periods, and two or three categories filled in every cell. Written
// with a few set-based statements, so seeding takes seconds, not minutes.
import { addDaysToDay, todayText } from '../web/rules/periods';
import type { BridgeClient } from './support';

export interface BigPlanner {
  plannerId: number;
  memberIds: number[];
  periodIds: number[];
}

export async function seedBigPlanner(
  bridge: BridgeClient,
  options: { members: number; periods: number; teamSize?: number; teamsPerDepartment?: number },
): Promise<BigPlanner> {
  const teamSize = options.teamSize ?? 10;
  const teamsPerDepartment = options.teamsPerDepartment ?? 5;
  const teams = Math.ceil(options.members / teamSize);
  const departments = Math.ceil(teams / teamsPerDepartment);
  const start = addDaysToDay(todayText(), -14 * 10);
  const { lastInsertId: plannerId } = await bridge.execute(
    "INSERT INTO planners (name, view_type, sprint_length_days, start_date) VALUES ('Big plan', 'sprint', 14, $1)",
    [start],
  );
  await bridge.execute(
    `WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < $2)
     INSERT INTO departments (planner_id, name, sort_order) SELECT $1, 'Department ' || (i + 1), i FROM n`,
    [plannerId, departments],
  );
  await bridge.execute(
    `WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < $2)
     INSERT INTO teams (department_id, name, color, sort_order)
     SELECT d.id, 'Team ' || (n.i + 1), '#6366f1', n.i % $3
     FROM n JOIN departments d ON d.planner_id = $1 AND d.sort_order = n.i / CAST($3 AS INTEGER)`,
    [plannerId, teams, teamsPerDepartment],
  );
  await bridge.execute(
    `WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < $2)
     INSERT INTO team_members (team_id, name, role, fte, sort_order)
     SELECT t.id, 'Member ' || (n.i + 1), CASE WHEN n.i % 3 = 0 THEN 'Engineer' ELSE '' END,
            CASE WHEN n.i % 7 = 0 THEN 0.5 ELSE 1.0 END, n.i % $3
     FROM n JOIN departments d ON d.planner_id = $1
            JOIN teams t ON t.department_id = d.id AND t.name = 'Team ' || (n.i / CAST($3 AS INTEGER) + 1)`,
    [plannerId, options.members, teamSize],
  );
  await bridge.execute(
    `WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < $2)
     INSERT INTO periods (planner_id, name, start_date, end_date, sort_order)
     SELECT $1, 'Sprint ' || (i + 1), date($3, '+' || (i * 14) || ' days'),
            date($3, '+' || (i * 14 + 13) || ' days'), i FROM n`,
    [plannerId, options.periods, start],
  );
  await bridge.execute(
    `INSERT INTO allocations (member_id, period_id, category_id, percentage)
     SELECT m.id, p.id, c.id, 10 + ((m.id * 7 + p.id * 3 + c.id) % 5) * 10
     FROM periods p
     JOIN departments d ON d.planner_id = p.planner_id
     JOIN teams t ON t.department_id = d.id
     JOIN team_members m ON m.team_id = t.id
     JOIN allocation_categories c ON c.name IN ('BAU', 'Project Work', 'Sprint Ceremonies')
     WHERE p.planner_id = $1 AND (c.name <> 'Sprint Ceremonies' OR (m.id + p.id) % 3 = 0)`,
    [plannerId],
  );
  const members = await bridge.select<{ id: number }>(
    `SELECT m.id FROM team_members m JOIN teams t ON m.team_id = t.id
     JOIN departments d ON t.department_id = d.id WHERE d.planner_id = $1
     ORDER BY d.sort_order, t.sort_order, m.sort_order`,
    [plannerId],
  );
  const periods = await bridge.select<{ id: number }>(
    'SELECT id FROM periods WHERE planner_id = $1 ORDER BY sort_order',
    [plannerId],
  );
  return { plannerId, memberIds: members.map((m) => m.id), periodIds: periods.map((p) => p.id) };
}

/**
 * `count` skills in four categories (one left empty), and every member holds
 * about one in four of them at a proficiency from 1 to 5.
 */
export async function seedSkills(bridge: BridgeClient, count: number): Promise<void> {
  await bridge.execute(
    `WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < $1)
     INSERT INTO skills (name, category, color) SELECT 'Skill ' || (i + 1),
       CASE i % 4 WHEN 0 THEN 'Backend' WHEN 1 THEN 'Frontend' WHEN 2 THEN 'Data' ELSE '' END,
       '#6366f1' FROM n`,
    [count],
  );
  await bridge.execute(
    `INSERT INTO member_skills (member_id, skill_id, proficiency)
     SELECT m.id, s.id, 1 + (m.id + s.id) % 5 FROM team_members m JOIN skills s
     WHERE (m.id * 3 + s.id) % 4 = 0`,
  );
}
