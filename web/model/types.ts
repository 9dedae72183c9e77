// Records of the page's tables and the small records passed between the grid,
// the planning rules and the stores. Rows keep their column names; ids are
// integers, flags the numbers 0 and 1, dates "yyyy-MM-dd" texts, missing
// values null.

export type ViewType = 'sprint' | 'weekly' | 'monthly';

/** The meant values of `allocation_categories.kind`; read stored text with `categoryKindOf`. */
export type CategoryKind = 'delivery' | 'overhead' | 'absence';

export type TimeOffType = 'holiday' | 'sick' | 'parental' | 'other';

/** -1 follows the planner's default, 0 is off, 1 is on. */
export type AutoFillOverride = -1 | 0 | 1;

export type ProficiencyLevel = 1 | 2 | 3 | 4 | 5;

/** The skill category text of a skill without a category. */
export const defaultSkillCategory = 'General';

export interface Planner {
  id: number;
  name: string;
  view_type: ViewType;
  sprint_length_days: number;
  start_date: string;
  created_at: string;
  updated_at: string;
  /** 0 or 1. */
  auto_fill_default: number;
}

export interface DepartmentRow {
  id: number;
  planner_id: number;
  name: string;
  sort_order: number;
  created_at: string;
}

export interface TeamRow {
  id: number;
  department_id: number;
  name: string;
  color: string;
  sort_order: number;
  created_at: string;
}

export interface TeamMember {
  id: number;
  team_id: number;
  name: string;
  role: string;
  avatar_url: string;
  fte: number;
  sort_order: number;
  created_at: string;
  /** An `AutoFillOverride`; any other stored value behaves like -1. */
  auto_fill_periods: number;
}

/** A team as held in memory: its members in sort order. */
export interface Team extends TeamRow {
  members: TeamMember[];
}

/** A department as held in memory: its teams in sort order. */
export interface Department extends DepartmentRow {
  teams: Team[];
}

export interface Period {
  id: number;
  planner_id: number;
  name: string;
  start_date: string;
  /** Inclusive. */
  end_date: string;
  sort_order: number;
  note: string;
}

export interface AllocationCategory {
  id: number;
  name: string;
  color: string;
  /** 0 or 1. */
  is_default: number;
  sort_order: number;
  /** Stored text; see `categoryKindOf`. */
  kind: string;
}

/** A row of `dbListAllocations`. */
export interface AllocationRow {
  id: number;
  member_id: number;
  period_id: number;
  category_id: number;
  percentage: number;
  category_name: string;
  category_color: string;
}

/** One stored value of a cell: whose, which period, which category, how much. */
export type AllocationValue = Pick<
  AllocationRow,
  'member_id' | 'period_id' | 'category_id' | 'percentage'
>;

/** A row of `dbListCellNotes`. */
export interface CellNoteRow {
  member_id: number;
  period_id: number;
  note: string;
}

export interface Skill {
  id: number;
  name: string;
  category: string;
  color: string;
  created_at: string;
  category_id: number | null;
}

export interface SkillCategory {
  id: number;
  name: string;
  sort_order: number;
  created_at: string;
}

export interface MemberSkill {
  id: number;
  member_id: number;
  skill_id: number;
  proficiency: number;
}

/** A row of `dbListMemberSkills`. */
export interface MemberSkillRow extends MemberSkill {
  skill_name: string;
  skill_color: string;
  skill_category: string;
}

export interface SkillMatrixRow {
  member_id: number;
  member_name: string;
  team_id: number;
  team_name: string;
  department_name: string;
  skill_id: number;
  skill_name: string;
  skill_category: string;
  proficiency: number;
}

export interface Project {
  id: number;
  planner_id: number;
  name: string;
  color: string;
  target_fte: number | null;
  start_date: string | null;
  end_date: string | null;
  sort_order: number;
  created_at: string;
}

export interface ProjectAllocation {
  id: number;
  member_id: number;
  period_id: number;
  project_id: number;
  percentage: number;
}

export interface TimeOff {
  id: number;
  member_id: number;
  start_date: string;
  /** Inclusive. */
  end_date: string;
  /** A `TimeOffType`. */
  type: string;
  note: string;
  created_at: string;
}

export interface PublicHoliday {
  id: number;
  planner_id: number;
  date: string;
  name: string;
}

export interface CellRef {
  memberId: number;
  periodId: number;
}

export interface CategoryValue {
  categoryId: number;
  percentage: number;
}

export interface AllocationChange {
  memberId: number;
  periodId: number;
  categoryId: number;
  percentage: number;
}

/** A period computed before it is stored. */
export interface NextPeriod {
  name: string;
  startDate: string;
  endDate: string;
}

/** A period to be inserted by `dbInsertPeriods`. */
export interface NewPeriod {
  plannerId: number;
  name: string;
  startDate: string;
  endDate: string;
  sortOrder: number;
}

/** One public holiday of a built-in calendar. */
export interface HolidayEntry {
  date: string;
  name: string;
}

/** Options of the leave derivation. */
export interface ApplyLeaveOptions {
  forceMemberIds?: number[];
  announce?: boolean;
}

/**
 * In-memory maps of cell values. Each change replaces the map with a new one
 * (the stores use `CellMap`, which shares unchanged parts between versions),
 * so a changed reference tells subscribers to redraw; a map once handed out
 * never changes.
 */
export type AllocationMap = ReadonlyMap<string, number>; // allocationKey -> percentage
export type CellNoteMap = ReadonlyMap<string, string>; // cellKey -> note
export type ProjectAllocationMap = ReadonlyMap<string, number>; // projectAllocationKey -> percentage

/** Any stored kind other than the three meant ones counts as delivery. */
export function categoryKindOf(kind: string): CategoryKind {
  return kind === 'overhead' || kind === 'absence' ? kind : 'delivery';
}
