// Export of one planner as a planner file: fourteen queries of its rows, then
// the file assembled from them with names in place of ids.
import {
  allocationValueRow,
  categoryRow,
  cellNoteRow,
  departmentRow,
  memberRow,
  memberSkillRow,
  periodRow,
  plannerRow,
  projectAllocationRow,
  projectRow,
  publicHolidayRow,
  skillRow,
  teamRow,
  timeOffRow,
} from '../rows';
import { getDatabase } from '../database';
import { groupBy } from '../groupBy';
import { errorMessage } from '../errors';
import type {
  AllocationCategory,
  AllocationValue,
  CellNoteRow,
  DepartmentRow,
  MemberSkill,
  Period,
  Planner,
  Project,
  ProjectAllocation,
  PublicHoliday,
  Skill,
  TeamMember,
  TeamRow,
  TimeOff,
} from '../../model/types';
import {
  categoryRef,
  departmentRef,
  memberRef,
  periodRef,
  PLANNER_FILE_FORMAT,
  PLANNER_FILE_VERSION,
  plannerFileFilter,
  projectRef,
  skillRef,
  teamRef,
} from './plannerFile';
import {
  checkPlannerFileHeader,
  INVALID_FILE_PREFIX,
  validatePlannerFile,
} from './plannerFileCheck';
import type { PlannerFile, PlannerFileMember } from './plannerFileSchema';
import { saveTextFileAs } from '../textFile';

/** What the export reads of one planner, each list in the order the file keeps. */
export interface PlannerExportRows {
  planner: Planner;
  departments: DepartmentRow[];
  teams: TeamRow[];
  members: TeamMember[];
  skills: Skill[];
  memberSkills: MemberSkill[];
  periods: Period[];
  categories: AllocationCategory[];
  allocations: AllocationValue[];
  timeOff: TimeOff[];
  holidays: PublicHoliday[];
  projects: Project[];
  projectAllocations: ProjectAllocation[];
  cellNotes: CellNoteRow[];
}

// The planner's members, through their teams and departments.
const PLANNER_MEMBERS =
  'SELECT m.id FROM team_members m JOIN teams t ON m.team_id = t.id ' +
  'JOIN departments d ON t.department_id = d.id WHERE d.planner_id = $1';
const PLANNER_PERIODS = 'SELECT id FROM periods WHERE planner_id = $1';

/** Reads everything the file carries of one planner; rejects when there is no such planner. */
export async function readPlannerExportRows(plannerId: number): Promise<PlannerExportRows> {
  const db = await getDatabase();
  const p = [plannerId];
  const [planner] = await db.select('SELECT * FROM planners WHERE id = $1', p, plannerRow);
  if (!planner) throw new Error(`Planner ${plannerId} not found`);
  const departments = await db.select(
    'SELECT * FROM departments WHERE planner_id = $1 ORDER BY sort_order, id',
    p,
    departmentRow,
  );
  const teams = await db.select(
    'SELECT t.* FROM teams t JOIN departments d ON t.department_id = d.id ' +
      'WHERE d.planner_id = $1 ORDER BY t.sort_order, t.id',
    p,
    teamRow,
  );
  const members = await db.select(
    `SELECT * FROM team_members WHERE id IN (${PLANNER_MEMBERS}) ORDER BY sort_order, id`,
    p,
    memberRow,
  );
  const skills = await db.select(
    'SELECT * FROM skills WHERE id IN ' +
      `(SELECT skill_id FROM member_skills WHERE member_id IN (${PLANNER_MEMBERS})) ` +
      'ORDER BY category, name',
    p,
    skillRow,
  );
  const memberSkills = await db.select(
    `SELECT * FROM member_skills WHERE member_id IN (${PLANNER_MEMBERS})`,
    p,
    memberSkillRow,
  );
  const periods = await db.select(
    'SELECT * FROM periods WHERE planner_id = $1 ORDER BY sort_order, id',
    p,
    periodRow,
  );
  const categories = await db.select(
    'SELECT * FROM allocation_categories WHERE is_default = 1 OR id IN ' +
      `(SELECT category_id FROM allocations WHERE period_id IN (${PLANNER_PERIODS})) ` +
      'ORDER BY sort_order, id',
    p,
    categoryRow,
  );
  const allocations = await db.select(
    'SELECT member_id, period_id, category_id, percentage FROM allocations ' +
      `WHERE period_id IN (${PLANNER_PERIODS})`,
    p,
    allocationValueRow,
  );
  const timeOff = await db.select(
    `SELECT * FROM time_off WHERE member_id IN (${PLANNER_MEMBERS}) ORDER BY start_date, id`,
    p,
    timeOffRow,
  );
  const holidays = await db.select(
    'SELECT * FROM public_holidays WHERE planner_id = $1 ORDER BY date',
    p,
    publicHolidayRow,
  );
  const projects = await db.select(
    'SELECT * FROM projects WHERE planner_id = $1 ORDER BY sort_order, id',
    p,
    projectRow,
  );
  const projectAllocations = await db.select(
    `SELECT * FROM project_allocations WHERE period_id IN (${PLANNER_PERIODS})`,
    p,
    projectAllocationRow,
  );
  const cellNotes = await db.select(
    'SELECT member_id, period_id, note FROM cell_notes ' +
      `WHERE period_id IN (${PLANNER_PERIODS})`,
    p,
    cellNoteRow,
  );
  return {
    planner,
    departments,
    teams,
    members,
    skills,
    memberSkills,
    periods,
    categories,
    allocations,
    timeOff,
    holidays,
    projects,
    projectAllocations,
    cellNotes,
  };
}

function byId<T extends { id: number }>(rows: readonly T[]): Map<number, T> {
  return new Map(rows.map((row) => [row.id, row]));
}

/** Builds the file from the rows; entries whose referenced row is missing are left out. */
export function assemblePlannerFile(rows: PlannerExportRows, exportedAt: Date): PlannerFile {
  const skills = byId(rows.skills);
  const periods = byId(rows.periods);
  const categories = byId(rows.categories);
  const projects = byId(rows.projects);
  const memberSkills = groupBy(rows.memberSkills, (r) => r.member_id);
  const allocations = groupBy(rows.allocations, (r) => r.member_id);
  const timeOff = groupBy(rows.timeOff, (r) => r.member_id);
  const projectAllocations = groupBy(rows.projectAllocations, (r) => r.member_id);
  const cellNotes = groupBy(rows.cellNotes, (r) => r.member_id);
  const teamsOf = groupBy(rows.teams, (t) => t.department_id);
  const membersOf = groupBy(rows.members, (m) => m.team_id);

  const member = (department: string, team: string, m: TeamMember): PlannerFileMember => ({
    _ref: memberRef(department, team, m.name),
    name: m.name,
    role: m.role,
    avatar_url: m.avatar_url,
    fte: m.fte,
    sort_order: m.sort_order,
    skills: (memberSkills.get(m.id) ?? []).flatMap((s) => {
      const skill = skills.get(s.skill_id);
      return skill ? [{ skill_ref: skillRef(skill.name), proficiency: s.proficiency }] : [];
    }),
    allocations: (allocations.get(m.id) ?? []).flatMap((a) => {
      const period = periods.get(a.period_id);
      const category = categories.get(a.category_id);
      if (!period || !category) return [];
      return [
        {
          period_ref: periodRef(period.name),
          category_ref: categoryRef(category.name),
          percentage: a.percentage,
        },
      ];
    }),
    time_off: (timeOff.get(m.id) ?? []).map((t) => ({
      start_date: t.start_date,
      end_date: t.end_date,
      type: t.type,
      note: t.note,
    })),
    project_allocations: (projectAllocations.get(m.id) ?? []).flatMap((a) => {
      const project = projects.get(a.project_id);
      const period = periods.get(a.period_id);
      if (!project || !period) return [];
      return [
        {
          project_ref: projectRef(project.name),
          period_ref: periodRef(period.name),
          percentage: a.percentage,
        },
      ];
    }),
    cell_notes: (cellNotes.get(m.id) ?? []).flatMap((n) => {
      const period = periods.get(n.period_id);
      return period ? [{ period_ref: periodRef(period.name), note: n.note }] : [];
    }),
  });

  const { planner } = rows;
  return {
    format: PLANNER_FILE_FORMAT,
    version: PLANNER_FILE_VERSION,
    exportedAt: exportedAt.toISOString(),
    planner: {
      name: planner.name,
      view_type: planner.view_type,
      sprint_length_days: planner.sprint_length_days,
      start_date: planner.start_date,
      departments: rows.departments.map((d) => ({
        _ref: departmentRef(d.name),
        name: d.name,
        sort_order: d.sort_order,
        teams: (teamsOf.get(d.id) ?? []).map((t) => ({
          _ref: teamRef(d.name, t.name),
          name: t.name,
          color: t.color,
          sort_order: t.sort_order,
          members: (membersOf.get(t.id) ?? []).map((m) => member(d.name, t.name, m)),
        })),
      })),
      skills: rows.skills.map((s) => ({
        _ref: skillRef(s.name),
        name: s.name,
        category: s.category,
        color: s.color,
      })),
      periods: rows.periods.map((p) => ({
        _ref: periodRef(p.name),
        name: p.name,
        start_date: p.start_date,
        end_date: p.end_date,
        sort_order: p.sort_order,
        note: p.note ?? '',
      })),
      allocation_categories: rows.categories.map((c) => ({
        _ref: categoryRef(c.name),
        name: c.name,
        color: c.color,
        sort_order: c.sort_order,
        kind: c.kind,
      })),
      public_holidays: rows.holidays.map((h) => ({ date: h.date, name: h.name })),
      projects: rows.projects.map((p) => ({
        _ref: projectRef(p.name),
        name: p.name,
        color: p.color,
        target_fte: p.target_fte,
        start_date: p.start_date,
        end_date: p.end_date,
        sort_order: p.sort_order,
      })),
    },
  };
}

/** The file's text: two-space JSON in the objects' key order, no final line break. */
export function plannerFileText(file: PlannerFile): string {
  return JSON.stringify(file, null, 2);
}

/** The planner file of one planner, built now. */
export async function buildPlannerExport(plannerId: number): Promise<PlannerFile> {
  const rows = await readPlannerExportRows(plannerId);
  return assemblePlannerFile(rows, new Date());
}

const DUPLICATE_KINDS = [
  ['periods', 'periods'],
  ['allocation_categories', 'allocation categories'],
  ['projects', 'projects'],
  ['skills', 'skills'],
] as const;

/**
 * Throws, with what to change, when the import would refuse the file's text:
 * a backup that cannot be restored is found out now, not when it is needed.
 * Names that occur twice (kept from before names had to be unique) are named
 * first; anything else the import's checks find is given in their words.
 */
export function checkImportable(file: PlannerFile, text: string): void {
  for (const [list, kinds] of DUPLICATE_KINDS) {
    const counts = new Map<string, number>();
    for (const entry of file.planner[list] ?? []) {
      counts.set(entry.name, (counts.get(entry.name) ?? 0) + 1);
    }
    for (const [name, count] of counts) {
      if (count < 2) continue;
      throw new Error(
        `${count === 2 ? 'Two' : count} ${kinds} are named "${name}", and a planner file ` +
          'needs each name once to import. Rename all but one of them, then export again.',
      );
    }
  }
  try {
    const read: unknown = JSON.parse(text);
    checkPlannerFileHeader(read);
    validatePlannerFile(read);
  } catch (error) {
    const detail = errorMessage(error).replace(INVALID_FILE_PREFIX, '');
    throw new Error(
      `This planner's file would not import: ${detail} Correct that in the planner, then export again.`,
    );
  }
}

/**
 * Asks where to save the planner's file and writes it: true when written,
 * false when the save panel was cancelled. A file the import would refuse is
 * not written: that rejects before the panel opens. Shows nothing; callers
 * report.
 */
export async function exportPlannerToFile(
  plannerId: number,
  plannerName: string,
): Promise<boolean> {
  const file = await buildPlannerExport(plannerId);
  const text = plannerFileText(file);
  checkImportable(file, text);
  return saveTextFileAs(`${plannerName}.brvx`, plannerFileFilter, text);
}
