// Which members of a planner have their new periods pre-filled.
import { effectiveAutoFill } from '../rules/autoFill';
import { getDatabase } from './database';

/**
 * The ids of the planner's members for whom auto-fill is on, in the order the
 * member query returns them. A planner without a stored default counts as on.
 */
export async function dbListAutoFillMembers(plannerId: number): Promise<number[]> {
  const db = await getDatabase();
  const planners = await db.select<{ auto_fill_default: number | null }>(
    'SELECT auto_fill_default FROM planners WHERE id = $1',
    [plannerId],
  );
  const plannerDefault = planners[0]?.auto_fill_default ?? 1;
  const members = await db.select<{ id: number; auto_fill_periods: number }>(
    'SELECT tm.id, tm.auto_fill_periods FROM team_members tm ' +
      'JOIN teams t ON tm.team_id = t.id JOIN departments d ON t.department_id = d.id ' +
      'WHERE d.planner_id = $1',
    [plannerId],
  );
  return members
    .filter((member) => effectiveAutoFill(member.auto_fill_periods, plannerDefault))
    .map((member) => member.id);
}
