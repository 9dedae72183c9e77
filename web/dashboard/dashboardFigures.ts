// What the dashboard shows, computed from the stores and its two query results:
// the summary cards and the rows of each chart. Pure; the page and its tests
// call `computeDashboard`.
import {
  computeEffectiveCapacity,
  formatOneDecimal,
  projectFteInPeriod,
  roundTo1,
  type EffectiveCapacityRow,
} from '../rules/capacity';
import { groupSkills, skillGroupName } from '../rules/skillGroups';
import { currentPeriod } from '../rules/periods';
import {
  type AllocationCategory,
  type Department,
  type Period,
  type Project,
  type ProjectAllocationMap,
  type Skill,
  type SkillCategory,
  type SkillMatrixRow,
  type TeamMember,
} from '../model/types';
import type { DashboardTotals } from '../data/dashboardTotals';
import { dashboardCardTexts as texts } from '../texts/dashboard';

/** A member of the tree with its team. */
export interface DashboardMember extends TeamMember {
  teamName: string;
}

export interface StatCardData {
  label: string;
  value: string;
  highlight: boolean;
}

/** One key of a stacked bar chart: what the rows hold it under, and its colour. */
export interface BarSeries {
  key: string;
  color: string;
}

/** One bar: `period` names it, every series key holds a value. */
export type BarRow = { period: string } & Record<string, number | string>;

export interface BarChartData {
  rows: BarRow[];
  series: BarSeries[];
}

export interface ProjectTarget {
  project: Project;
  actual: number;
  delta: number;
}

export interface ProjectTargets {
  periodName: string;
  items: ProjectTarget[];
}

export interface LineSeries {
  id: string;
  data: { x: string; y: number }[];
}

export interface HeatRow {
  id: string;
  data: { x: string; y: number | null }[];
}

export interface DashboardView {
  cards: StatCardData[];
  effectiveCapacity: (BarChartData & { capacity: number }) | null;
  allocationBreakdown: BarChartData | null;
  projectAllocation: (BarChartData & { targets: ProjectTargets | null }) | null;
  teamUtilization: LineSeries[] | null;
  skillsCoverage: HeatRow[] | null;
  skillsHeatmap: HeatRow[] | null;
  /** Neither allocations nor skill assignments: "No Data Yet". */
  empty: boolean;
}

/** How many charts the view shows: one for each of its sections with data. */
export function chartCount(view: DashboardView): number {
  return [
    view.effectiveCapacity,
    view.allocationBreakdown,
    view.projectAllocation,
    view.teamUtilization,
    view.skillsCoverage,
    view.skillsHeatmap,
  ].filter((chart) => chart !== null).length;
}

export interface DashboardInput {
  departments: readonly Department[];
  periods: readonly Period[];
  categories: readonly AllocationCategory[];
  skills: readonly Skill[];
  skillCategories: readonly SkillCategory[];
  projects: readonly Project[];
  projectAllocations: ProjectAllocationMap;
  totals: DashboardTotals;
  matrix: readonly SkillMatrixRow[];
  /** Today's local date, "yyyy-MM-dd". */
  today: string;
}

export const effectiveCapacityKeys = [
  'Delivery',
  'Overhead',
  'Absence',
  'Free',
  'Over-committed',
] as const;

export const effectiveCapacityColors = ['#06b6d4', '#94a3b8', '#f59e0b', '#10b981', '#ef4444'];

/** The index field of the bar rows; no series key may take it. */
const INDEX_KEY = 'period';

/** Every member of the tree in department, team and member order. */
export function dashboardMembers(departments: readonly Department[]): DashboardMember[] {
  return departments.flatMap((department) =>
    department.teams.flatMap((team) =>
      team.members.map((member) => ({ ...member, team_id: team.id, teamName: team.name })),
    ),
  );
}

/** One decimal with a leading "+" above 0 (+0.5, 0.0, -0.5). */
export function formatSignedOneDecimal(value: number): string {
  const rounded = roundTo1(value);
  return (rounded > 0 ? '+' : '') + rounded.toFixed(1);
}

/**
 * Chart keys must be distinct: a name already taken (or the rows' index field)
 * gets " (2)", " (3)", … so that equal names keep their own values.
 */
export function distinctKeys(names: readonly string[], reserved: readonly string[] = []): string[] {
  const taken = new Set(reserved);
  return names.map((name) => {
    let key = name;
    for (let n = 2; taken.has(key); n++) key = `${name} (${n})`;
    taken.add(key);
    return key;
  });
}

interface TeamRef {
  team_id: number;
  team_name: string;
  department_name: string;
}

/**
 * One entry per distinct team id, in order of first appearance, labelled by
 * the team name, or "<team> (<department>)" when another team id among the
 * rows has that name too.
 */
export function teamSeriesLabels(rows: readonly TeamRef[]): { id: number; label: string }[] {
  const teams = new Map<number, TeamRef>();
  for (const row of rows) if (!teams.has(row.team_id)) teams.set(row.team_id, row);
  const idsByName = new Map<string, number>();
  for (const team of teams.values())
    idsByName.set(team.team_name, (idsByName.get(team.team_name) ?? 0) + 1);
  return [...teams.values()].map((team) => ({
    id: team.team_id,
    label:
      (idsByName.get(team.team_name) ?? 0) > 1
        ? `${team.team_name} (${team.department_name})`
        : team.team_name,
  }));
}

/** A team label per entry, made distinct for use as a chart id. */
function teamChartIds(rows: readonly TeamRef[]): { id: number; key: string }[] {
  const entries = teamSeriesLabels(rows);
  const keys = distinctKeys(entries.map((e) => e.label));
  return entries.map((entry, i) => ({ id: entry.id, key: keys[i] }));
}

function summaryCards(
  members: readonly DashboardMember[],
  totalFte: number,
  departmentCount: number,
  periods: readonly Period[],
  current: EffectiveCapacityRow | undefined,
  currentName: string | undefined,
): StatCardData[] {
  const cards: StatCardData[] = [
    { label: texts.totalMembers, value: String(members.length), highlight: false },
    { label: texts.totalFte, value: formatOneDecimal(totalFte), highlight: false },
    { label: texts.departments, value: String(departmentCount), highlight: false },
    { label: texts.periods, value: String(periods.length), highlight: false },
  ];
  if (current && currentName !== undefined) {
    cards.push({
      label: texts.freeFte(currentName),
      value: formatOneDecimal(current.free),
      highlight: current.free > 0,
    });
  }
  return cards;
}

function effectiveCapacityChart(
  capacityRows: readonly EffectiveCapacityRow[],
  periodKeys: readonly string[],
): BarChartData {
  const [delivery, overhead, absence, free, over] = effectiveCapacityKeys;
  return {
    rows: capacityRows.map((row, i) => ({
      period: periodKeys[i],
      [delivery]: row.delivery,
      [overhead]: row.overhead,
      [absence]: row.absence,
      [free]: row.free,
      [over]: row.overCommitted,
    })),
    series: effectiveCapacityKeys.map((key, i) => ({ key, color: effectiveCapacityColors[i] })),
  };
}

function allocationBreakdownChart(
  periods: readonly Period[],
  periodKeys: readonly string[],
  categories: readonly AllocationCategory[],
  totals: DashboardTotals,
): BarChartData {
  const fte = new Map<string, number>();
  for (const row of totals.periodTotals) {
    fte.set(`${row.period_id}\u0000${row.category_name}`, row.total_fte);
  }
  const keys = distinctKeys(
    categories.map((c) => c.name),
    [INDEX_KEY],
  );
  return {
    rows: periods.map((period, i) => {
      const row: BarRow = { period: periodKeys[i] };
      categories.forEach((category, c) => {
        row[keys[c]] = roundTo1(fte.get(`${period.id}\u0000${category.name}`) ?? 0);
      });
      return row;
    }),
    series: categories.map((category, c) => ({ key: keys[c], color: category.color })),
  };
}

function projectAllocationChart(
  periods: readonly Period[],
  periodKeys: readonly string[],
  projects: readonly Project[],
  members: readonly DashboardMember[],
  projectAllocations: ProjectAllocationMap,
  current: Period | undefined,
): BarChartData & { targets: ProjectTargets | null } {
  const keys = distinctKeys(
    projects.map((p) => p.name),
    [INDEX_KEY],
  );
  const rows = periods.map((period, i) => {
    const row: BarRow = { period: periodKeys[i] };
    projects.forEach((project, p) => {
      row[keys[p]] = projectFteInPeriod(project.id, period.id, members, projectAllocations);
    });
    return row;
  });
  const withTarget = projects.filter((p) => p.target_fte !== null);
  const targets =
    current && withTarget.length > 0
      ? {
          periodName: current.name,
          items: withTarget.map((project) => {
            const actual = projectFteInPeriod(project.id, current.id, members, projectAllocations);
            return { project, actual, delta: roundTo1(actual - (project.target_fte ?? 0)) };
          }),
        }
      : null;
  return {
    rows,
    series: projects.map((project, p) => ({ key: keys[p], color: project.color })),
    targets,
  };
}

function teamUtilizationSeries(
  periods: readonly Period[],
  periodKeys: readonly string[],
  totals: DashboardTotals,
): LineSeries[] {
  const average = new Map<string, number>();
  for (const row of totals.teamUtilization) {
    average.set(`${row.team_id}-${row.period_id}`, row.avg_utilization);
  }
  return teamChartIds(totals.teamUtilization).map(({ id, key }) => ({
    id: key,
    data: periods.map((period, i) => ({
      x: periodKeys[i],
      y: Math.round(average.get(`${id}-${period.id}`) ?? 0),
    })),
  }));
}

function skillsCoverageRows(
  teams: readonly { id: number; key: string }[],
  matrix: readonly SkillMatrixRow[],
  skills: readonly Skill[],
  skillCategories: readonly SkillCategory[],
  memberCountByTeam: ReadonlyMap<number, number>,
): HeatRow[] {
  // the columns are the skills matrix's groups, in its order
  const groups = groupSkills(skills, skillCategories);
  const columns = groups.map((group) => group.name);
  const skillsPerText = new Map(groups.map((group) => [group.name, group.skills.length]));
  const textBySkill = new Map(skills.map((s) => [s.id, skillGroupName(s.category)]));

  const filled = new Map<string, number>();
  for (const row of matrix) {
    const text = textBySkill.get(row.skill_id) ?? skillGroupName(row.skill_category);
    const key = `${row.team_id}\u0000${text}`;
    filled.set(key, (filled.get(key) ?? 0) + 1);
  }
  return teams.map(({ id, key }) => ({
    id: key,
    data: columns.map((text) => {
      const slots = (memberCountByTeam.get(id) ?? 0) * (skillsPerText.get(text) ?? 0);
      const held = filled.get(`${id}\u0000${text}`) ?? 0;
      return { x: text, y: slots === 0 ? null : Math.round((100 * held) / slots) };
    }),
  }));
}

function skillsHeatmapRows(
  teams: readonly { id: number; key: string }[],
  matrix: readonly SkillMatrixRow[],
  skills: readonly Skill[],
): HeatRow[] {
  const sums = new Map<string, { total: number; count: number }>();
  for (const row of matrix) {
    const key = `${row.team_id}-${row.skill_id}`;
    const sum = sums.get(key) ?? { total: 0, count: 0 };
    sum.total += row.proficiency;
    sum.count += 1;
    sums.set(key, sum);
  }
  return teams.map(({ id, key }) => ({
    id: key,
    data: skills.map((skill) => {
      const sum = sums.get(`${id}-${skill.id}`);
      return { x: skill.name, y: sum ? roundTo1(sum.total / sum.count) : null };
    }),
  }));
}

export function computeDashboard(input: DashboardInput): DashboardView {
  const { departments, periods, categories, skills, totals, matrix } = input;
  const members = dashboardMembers(departments);
  const totalFte = members.reduce((sum, m) => sum + m.fte, 0);
  const current = currentPeriod(periods, input.today);
  const capacityRows = computeEffectiveCapacity(periods, totals.periodTotals, categories, totalFte);
  const currentRow = current && capacityRows.find((row) => row.periodId === current.id);
  const periodKeys = distinctKeys(periods.map((p) => p.name));

  const memberCountByTeam = new Map<number, number>();
  for (const department of departments)
    for (const team of department.teams) memberCountByTeam.set(team.id, team.members.length);
  const matrixTeams = teamChartIds(matrix);

  const hasTotals = totals.periodTotals.length > 0;
  const coverage =
    input.skillCategories.length > 0 && matrix.length > 0
      ? skillsCoverageRows(matrixTeams, matrix, skills, input.skillCategories, memberCountByTeam)
      : [];

  return {
    cards: summaryCards(members, totalFte, departments.length, periods, currentRow, current?.name),
    effectiveCapacity:
      hasTotals && periods.length > 0
        ? { ...effectiveCapacityChart(capacityRows, periodKeys), capacity: totalFte }
        : null,
    allocationBreakdown: hasTotals
      ? allocationBreakdownChart(periods, periodKeys, categories, totals)
      : null,
    projectAllocation:
      input.projects.length > 0 && input.projectAllocations.size > 0
        ? projectAllocationChart(
            periods,
            periodKeys,
            input.projects,
            members,
            input.projectAllocations,
            current,
          )
        : null,
    // A line needs points: while the periods are still loading (or a planner
    // has none) there is nothing to draw, and an empty series draws a broken path.
    teamUtilization:
      totals.teamUtilization.length > 0 && periods.length > 0
        ? teamUtilizationSeries(periods, periodKeys, totals)
        : null,
    skillsCoverage: matrix.length > 0 && skills.length > 0 && coverage.length > 0 ? coverage : null,
    skillsHeatmap:
      matrix.length > 0 && skills.length > 0
        ? skillsHeatmapRows(matrixTeams, matrix, skills)
        : null,
    empty: !hasTotals && matrix.length === 0,
  };
}

/** Height of a heat map box: 50 px per row plus room for the axes, at least 200. */
export function heatmapHeight(rowCount: number): number {
  return Math.max(200, 50 * rowCount + 80);
}
