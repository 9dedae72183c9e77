// The portable planner file (".brvx"): one planner with everything under it,
// its entities referring to one another by name so that it can be imported
// into any database as a new planner.

export const PLANNER_FILE_FORMAT = 'brenvale';
export const PLANNER_FILE_VERSION = 1;

/** The file filter of the planner file's open and save panels. */
export const plannerFileFilter = { name: 'Brenvale', extensions: ['brvx'] };

export interface PlannerFileMemberSkill {
  skill_ref: string;
  proficiency: number;
}

export interface PlannerFileAllocation {
  period_ref: string;
  category_ref: string;
  percentage: number;
}

export interface PlannerFileTimeOff {
  start_date: string;
  end_date: string;
  type: string;
  note: string;
}

export interface PlannerFileProjectAllocation {
  project_ref: string;
  period_ref: string;
  percentage: number;
}

export interface PlannerFileCellNote {
  period_ref: string;
  note: string;
}

export interface PlannerFileMember {
  _ref: string;
  name: string;
  role: string;
  avatar_url: string;
  fte: number;
  sort_order: number;
  skills: PlannerFileMemberSkill[];
  allocations: PlannerFileAllocation[];
  time_off: PlannerFileTimeOff[];
  project_allocations: PlannerFileProjectAllocation[];
  cell_notes: PlannerFileCellNote[];
}

export interface PlannerFileTeam {
  _ref: string;
  name: string;
  color: string;
  sort_order: number;
  members: PlannerFileMember[];
}

export interface PlannerFileDepartment {
  _ref: string;
  name: string;
  sort_order: number;
  teams: PlannerFileTeam[];
}

export interface PlannerFileSkill {
  _ref: string;
  name: string;
  category: string;
  color: string;
}

export interface PlannerFilePeriod {
  _ref: string;
  name: string;
  start_date: string;
  end_date: string;
  sort_order: number;
  note: string;
}

export interface PlannerFileCategory {
  _ref: string;
  name: string;
  color: string;
  sort_order: number;
  kind: string;
}

export interface PlannerFileHoliday {
  date: string;
  name: string;
}

export interface PlannerFileProject {
  _ref: string;
  name: string;
  color: string;
  target_fte: number | null;
  start_date: string | null;
  end_date: string | null;
  sort_order: number;
}

export interface PlannerFilePlanner {
  name: string;
  view_type: string;
  sprint_length_days: number;
  start_date: string;
  departments: PlannerFileDepartment[];
  skills: PlannerFileSkill[];
  periods: PlannerFilePeriod[];
  allocation_categories: PlannerFileCategory[];
  public_holidays: PlannerFileHoliday[];
  projects: PlannerFileProject[];
}

export interface PlannerFile {
  format: typeof PLANNER_FILE_FORMAT;
  version: typeof PLANNER_FILE_VERSION;
  /** ISO-8601 UTC with milliseconds. */
  exportedAt: string;
  planner: PlannerFilePlanner;
}

// References are the names as they stand, without escaping.
export const departmentRef = (department: string) => `dept:${department}`;
export const teamRef = (department: string, team: string) => `team:${department}/${team}`;
export const memberRef = (department: string, team: string, member: string) =>
  `member:${department}/${team}/${member}`;
export const skillRef = (skill: string) => `skill:${skill}`;
export const periodRef = (period: string) => `period:${period}`;
export const categoryRef = (category: string) => `cat:${category}`;
export const projectRef = (project: string) => `project:${project}`;

/** The file's text: two-space JSON in the objects' key order, no final line break. */
export function plannerFileText(file: PlannerFile): string {
  return JSON.stringify(file, null, 2);
}
