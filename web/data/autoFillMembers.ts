// Which members of a planner have their new periods pre-filled.
import { effectiveAutoFill } from '../rules/autoFill';
import { getDatabase } from './database';
import { num, numOrNull } from './rows';

/**
 * The ids of the planner's members for whom auto-fill is on, in the order the
 * member query returns them. A planner without a stored default counts as on.
 */
export async function dbListAutoFillMembers(plannerId: number): Promise<number[]> {
  const db = await getDatabase();
  const planners = await db.select(
    'SELECT auto_fill_default FROM planners WHERE id = $1',
    [plannerId],
    (row) => ({ auto_fill_default: numOrNull(row, 'auto_fill_default') }),
  );
  const plannerDefault = planners[0]?.auto_fill_default ?? 1;
  const members = await db.select(
    'SELECT tm.id, tm.auto_fill_periods FROM team_members tm ' +
      'JOIN teams t ON tm.team_id = t.id JOIN departments d ON t.department_id = d.id ' +
      'WHERE d.planner_id = $1',
    [plannerId],
    (row) => ({ id: num(row, 'id'), auto_fill_periods: num(row, 'auto_fill_periods') }),
  );
  return members
    .filter((member) => effectiveAutoFill(member.auto_fill_periods, plannerDefault))
    .map((member) => member.id);
}
