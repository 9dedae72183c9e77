import { num, packedProjectAllocationRow, projectRow, text } from './rows';
import { getDatabase } from './database';
import type { Project, ProjectAllocation } from '../model/types';

export async function dbListProjects(plannerId: number): Promise<Project[]> {
  const db = await getDatabase();
  return db.select(
    'SELECT * FROM projects WHERE planner_id = $1 ORDER BY sort_order, name',
    [plannerId],
    projectRow,
  );
}

export async function dbInsertProject(
  plannerId: number,
  name: string,
  color: string,
  targetFte: number | null,
  startDate: string | null,
  endDate: string | null,
  sortOrder: number,
): Promise<number> {
  const db = await getDatabase();
  const result = await db.execute(
    'INSERT INTO projects (planner_id, name, color, target_fte, start_date, end_date, sort_order) ' +
      'VALUES ($1, $2, $3, $4, $5, $6, $7)',
    [plannerId, name, color, targetFte, startDate, endDate, sortOrder],
  );
  return result.lastInsertId;
}

export async function dbUpdateProject(
  projectId: number,
  name: string,
  color: string,
  targetFte: number | null,
  startDate: string | null,
  endDate: string | null,
): Promise<void> {
  const db = await getDatabase();
  await db.execute(
    'UPDATE projects SET name = $2, color = $3, target_fte = $4, start_date = $5, end_date = $6 WHERE id = $1',
    [projectId, name, color, targetFte, startDate, endDate],
  );
}

export async function dbDeleteProject(projectId: number): Promise<void> {
  const db = await getDatabase();
  await db.execute('DELETE FROM projects WHERE id = $1', [projectId]);
}

/**
 * The planner's project allocations. A large planner holds tens of thousands:
 * as one text of the rows' values, not a record per row, they cost a fraction
 * to encode, carry and decode.
 */
export async function dbListProjectAllocations(plannerId: number): Promise<ProjectAllocation[]> {
  const db = await getDatabase();
  const [{ packed }] = await db.select(
    'SELECT json_group_array(json_array(pa.id, pa.member_id, pa.period_id, pa.project_id, ' +
      'pa.percentage)) AS packed FROM project_allocations pa JOIN periods p ON pa.period_id = p.id ' +
      'WHERE p.planner_id = $1',
    [plannerId],
    (row) => ({ packed: text(row, 'packed') }),
  );
  return (JSON.parse(packed) as unknown[]).map(packedProjectAllocationRow);
}

export async function dbSetProjectAllocation(
  memberId: number,
  periodId: number,
  projectId: number,
  percentage: number,
): Promise<void> {
  const db = await getDatabase();
  if (percentage <= 0) {
    await db.execute(
      'DELETE FROM project_allocations WHERE member_id = $1 AND period_id = $2 AND project_id = $3',
      [memberId, periodId, projectId],
    );
  } else {
    await db.execute(
      'INSERT INTO project_allocations (member_id, period_id, project_id, percentage) VALUES ($1, $2, $3, $4) ' +
        'ON CONFLICT(member_id, period_id, project_id) DO UPDATE SET percentage = $4',
      [memberId, periodId, projectId, percentage],
    );
  }
}

/** The stored percentage of one member, period and project, or null when it has no row. */
export async function dbGetProjectAllocation(
  memberId: number,
  periodId: number,
  projectId: number,
): Promise<number | null> {
  const db = await getDatabase();
  const rows = await db.select(
    'SELECT percentage FROM project_allocations WHERE member_id = $1 AND period_id = $2 AND project_id = $3',
    [memberId, periodId, projectId],
    (row) => num(row, 'percentage'),
  );
  return rows.length > 0 ? rows[0] : null;
}
