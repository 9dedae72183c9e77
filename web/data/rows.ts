// Where a row from the database becomes a record: one mapper per table (and per
// joined row shape), each column read and checked once. A value of another
// type than its column holds is refused with the table and column named,
// instead of travelling on as a record that lies about its fields.
import type {
  AllocationCategory,
  AllocationRow,
  AllocationValue,
  CellNoteRow,
  DepartmentRow,
  MemberSkill,
  MemberSkillRow,
  Period,
  Planner,
  Project,
  ProjectAllocation,
  PublicHoliday,
  Skill,
  SkillCategory,
  SkillMatrixRow,
  TeamMember,
  TeamRow,
  TimeOff,
  ViewType,
} from '../model/types';
import type { SqlRow } from '../bridge/operations';

function refuse(row: SqlRow, column: string, expected: string): never {
  throw new Error(
    `Unexpected database value in column "${column}": expected ${expected}, ` +
      `found ${JSON.stringify(row[column] ?? null)}`,
  );
}

export function num(row: SqlRow, column: string): number {
  const value = row[column];
  return typeof value === 'number' ? value : refuse(row, column, 'a number');
}

export function text(row: SqlRow, column: string): string {
  const value = row[column];
  return typeof value === 'string' ? value : refuse(row, column, 'a text');
}

export function numOrNull(row: SqlRow, column: string): number | null {
  const value = row[column];
  if (value === null || value === undefined) return null;
  return typeof value === 'number' ? value : refuse(row, column, 'a number or null');
}

export function textOrNull(row: SqlRow, column: string): string | null {
  const value = row[column];
  if (value === null || value === undefined) return null;
  return typeof value === 'string' ? value : refuse(row, column, 'a text or null');
}

function viewType(row: SqlRow): ViewType {
  const value = text(row, 'view_type');
  return value === 'sprint' || value === 'weekly' || value === 'monthly'
    ? value
    : refuse(row, 'view_type', '"sprint", "weekly" or "monthly"');
}

export const plannerRow = (row: SqlRow): Planner => ({
  id: num(row, 'id'),
  name: text(row, 'name'),
  view_type: viewType(row),
  sprint_length_days: num(row, 'sprint_length_days'),
  start_date: text(row, 'start_date'),
  created_at: text(row, 'created_at'),
  updated_at: text(row, 'updated_at'),
  auto_fill_default: num(row, 'auto_fill_default'),
});

export const departmentRow = (row: SqlRow): DepartmentRow => ({
  id: num(row, 'id'),
  planner_id: num(row, 'planner_id'),
  name: text(row, 'name'),
  sort_order: num(row, 'sort_order'),
  created_at: text(row, 'created_at'),
});

export const teamRow = (row: SqlRow): TeamRow => ({
  id: num(row, 'id'),
  department_id: num(row, 'department_id'),
  name: text(row, 'name'),
  color: text(row, 'color'),
  sort_order: num(row, 'sort_order'),
  created_at: text(row, 'created_at'),
});

export const memberRow = (row: SqlRow): TeamMember => ({
  id: num(row, 'id'),
  team_id: num(row, 'team_id'),
  name: text(row, 'name'),
  role: text(row, 'role'),
  avatar_url: text(row, 'avatar_url'),
  fte: num(row, 'fte'),
  sort_order: num(row, 'sort_order'),
  created_at: text(row, 'created_at'),
  auto_fill_periods: num(row, 'auto_fill_periods'),
});

export const periodRow = (row: SqlRow): Period => ({
  id: num(row, 'id'),
  planner_id: num(row, 'planner_id'),
  name: text(row, 'name'),
  start_date: text(row, 'start_date'),
  end_date: text(row, 'end_date'),
  sort_order: num(row, 'sort_order'),
  note: text(row, 'note'),
});

export const categoryRow = (row: SqlRow): AllocationCategory => ({
  id: num(row, 'id'),
  name: text(row, 'name'),
  color: text(row, 'color'),
  is_default: num(row, 'is_default'),
  sort_order: num(row, 'sort_order'),
  kind: text(row, 'kind'),
});

export const allocationRow = (row: SqlRow): AllocationRow => ({
  id: num(row, 'id'),
  member_id: num(row, 'member_id'),
  period_id: num(row, 'period_id'),
  category_id: num(row, 'category_id'),
  percentage: num(row, 'percentage'),
  category_name: text(row, 'category_name'),
  category_color: text(row, 'category_color'),
});

/** An allocation's cell and value, without its row id and category. */
export const allocationValueRow = (row: SqlRow): AllocationValue => ({
  member_id: num(row, 'member_id'),
  period_id: num(row, 'period_id'),
  category_id: num(row, 'category_id'),
  percentage: num(row, 'percentage'),
});

export const cellNoteRow = (row: SqlRow): CellNoteRow => ({
  member_id: num(row, 'member_id'),
  period_id: num(row, 'period_id'),
  note: text(row, 'note'),
});

export const skillRow = (row: SqlRow): Skill => ({
  id: num(row, 'id'),
  name: text(row, 'name'),
  category: text(row, 'category'),
  color: text(row, 'color'),
  created_at: text(row, 'created_at'),
  category_id: numOrNull(row, 'category_id'),
});

export const skillCategoryRow = (row: SqlRow): SkillCategory => ({
  id: num(row, 'id'),
  name: text(row, 'name'),
  sort_order: num(row, 'sort_order'),
  created_at: text(row, 'created_at'),
});

export const memberSkillRow = (row: SqlRow): MemberSkill => ({
  id: num(row, 'id'),
  member_id: num(row, 'member_id'),
  skill_id: num(row, 'skill_id'),
  proficiency: num(row, 'proficiency'),
});

export const memberSkillWithSkillRow = (row: SqlRow): MemberSkillRow => ({
  ...memberSkillRow(row),
  skill_name: text(row, 'skill_name'),
  skill_color: text(row, 'skill_color'),
  skill_category: text(row, 'skill_category'),
});

export const skillMatrixRow = (row: SqlRow): SkillMatrixRow => ({
  member_id: num(row, 'member_id'),
  member_name: text(row, 'member_name'),
  team_id: num(row, 'team_id'),
  team_name: text(row, 'team_name'),
  department_name: text(row, 'department_name'),
  skill_id: num(row, 'skill_id'),
  skill_name: text(row, 'skill_name'),
  skill_category: text(row, 'skill_category'),
  proficiency: num(row, 'proficiency'),
});

export const projectRow = (row: SqlRow): Project => ({
  id: num(row, 'id'),
  planner_id: num(row, 'planner_id'),
  name: text(row, 'name'),
  color: text(row, 'color'),
  target_fte: numOrNull(row, 'target_fte'),
  start_date: textOrNull(row, 'start_date'),
  end_date: textOrNull(row, 'end_date'),
  sort_order: num(row, 'sort_order'),
  created_at: text(row, 'created_at'),
});

export const projectAllocationRow = (row: SqlRow): ProjectAllocation => ({
  id: num(row, 'id'),
  member_id: num(row, 'member_id'),
  period_id: num(row, 'period_id'),
  project_id: num(row, 'project_id'),
  percentage: num(row, 'percentage'),
});

/** A project allocation read as the list [id, member_id, period_id, project_id, percentage]. */
export const packedProjectAllocationRow = (values: unknown): ProjectAllocation => {
  const list: readonly unknown[] = Array.isArray(values) ? (values as unknown[]) : [];
  const [id, member_id, period_id, project_id, percentage] = list;
  return projectAllocationRow({ id, member_id, period_id, project_id, percentage });
};

export const timeOffRow = (row: SqlRow): TimeOff => ({
  id: num(row, 'id'),
  member_id: num(row, 'member_id'),
  start_date: text(row, 'start_date'),
  end_date: text(row, 'end_date'),
  type: text(row, 'type'),
  note: text(row, 'note'),
  created_at: text(row, 'created_at'),
});

export const publicHolidayRow = (row: SqlRow): PublicHoliday => ({
  id: num(row, 'id'),
  planner_id: num(row, 'planner_id'),
  date: text(row, 'date'),
  name: text(row, 'name'),
});
