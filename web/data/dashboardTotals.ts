// The dashboard's two aggregate queries over a planner's allocations.
import type { SqlRow } from '../bridge/operations';
import { getDatabase } from './database';
import { num, text } from './rows';
import type { PeriodTotalRow } from '../rules/capacity';

export type { PeriodTotalRow };

const periodTotalRow = (row: SqlRow): PeriodTotalRow => ({
  period_id: num(row, 'period_id'),
  period_name: text(row, 'period_name'),
  category_name: text(row, 'category_name'),
  category_color: text(row, 'category_color'),
  total_fte: num(row, 'total_fte'),
});

const teamUtilizationRow = (row: SqlRow): TeamUtilizationRow => ({
  team_id: num(row, 'team_id'),
  team_name: text(row, 'team_name'),
  department_name: text(row, 'department_name'),
  period_id: num(row, 'period_id'),
  period_name: text(row, 'period_name'),
  avg_utilization: num(row, 'avg_utilization'),
});

/** The FTE-weighted mean of one team's member totals in one period, in percent. */
export interface TeamUtilizationRow {
  team_id: number;
  team_name: string;
  department_name: string;
  period_id: number;
  period_name: string;
  avg_utilization: number;
}

export interface DashboardTotals {
  periodTotals: PeriodTotalRow[];
  teamUtilization: TeamUtilizationRow[];
}

export const emptyDashboardTotals: DashboardTotals = { periodTotals: [], teamUtilization: [] };

const PERIOD_TOTALS_SQL =
  'SELECT p.id as period_id, p.name as period_name, ac.name as category_name, ' +
  'ac.color as category_color, ROUND(SUM(a.percentage / 100.0 * tm.fte), 2) as total_fte ' +
  'FROM allocations a ' +
  'JOIN team_members tm ON a.member_id = tm.id ' +
  'JOIN periods p ON a.period_id = p.id ' +
  'JOIN allocation_categories ac ON a.category_id = ac.id ' +
  'WHERE p.planner_id = $1 ' +
  'GROUP BY p.id, ac.id ' +
  'ORDER BY p.sort_order, ac.sort_order';

// Each member's total over all categories (0 without allocations), weighted by
// FTE and divided by the team's summed FTE; 0 when that sum is 0.
const TEAM_UTILIZATION_SQL =
  'SELECT t.id as team_id, t.name as team_name, d.name as department_name, ' +
  'p.id as period_id, p.name as period_name, ' +
  'ROUND(COALESCE( SUM(COALESCE(sub.total_pct, 0) * tm.fte) / NULLIF(SUM(tm.fte), 0), 0), 1) ' +
  'as avg_utilization ' +
  'FROM team_members tm ' +
  'JOIN teams t ON tm.team_id = t.id ' +
  'JOIN departments d ON t.department_id = d.id ' +
  'JOIN periods p ON p.planner_id = d.planner_id ' +
  'LEFT JOIN ( SELECT member_id, period_id, SUM(percentage) as total_pct ' +
  'FROM allocations GROUP BY member_id, period_id ) sub ' +
  'ON sub.member_id = tm.id AND sub.period_id = p.id ' +
  'WHERE d.planner_id = $1 ' +
  'GROUP BY t.id, p.id ' +
  'ORDER BY t.name, p.sort_order';

/** Per period and category the FTE given, and per team and period the average load. */
export async function dbDashboardTotals(plannerId: number): Promise<DashboardTotals> {
  const db = await getDatabase();
  const periodTotals = await db.select(PERIOD_TOTALS_SQL, [plannerId], periodTotalRow);
  const teamUtilization = await db.select(TEAM_UTILIZATION_SQL, [plannerId], teamUtilizationRow);
  return { periodTotals, teamUtilization };
}
