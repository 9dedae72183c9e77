// Import of a planner file as a new planner. The file is checked completely
// before the first write; the statements then run one by one, and a failure
// after the planner was stored deletes it again (the schema's cascades take
// everything below it).
import { getDatabase, type Database, type SqlValue } from '../data/database';
import { categoryKindOf } from '../data/types';
import { plannerFileFilter } from './plannerFile';
import { checkPlannerFileHeader, validatePlannerFile } from './plannerFileCheck';
import { chooseFileToOpen, readUserTextFile } from './textFile';

/** The largest planner file read, in characters; a real plan is a few megabytes at most. */
export const MAX_PLANNER_FILE_CHARS = 32 * 1024 * 1024;

type Entry = Record<string, unknown>;

// The file has passed `validatePlannerFile`, so the values read here are of
// the checked types; the helpers only narrow them for the compiler.
const list = (value: unknown): Entry[] => (Array.isArray(value) ? (value as Entry[]) : []);
function value(v: unknown): SqlValue {
  if (v === undefined || v === null) return null;
  if (typeof v === 'string' || (typeof v === 'number' && Number.isFinite(v))) return v;
  // Unreachable after the checks; never let a list or record reach a statement.
  throw new Error(`Invalid .brvx file: unexpected value ${typeof v}.`);
}
const text = (v: unknown, fallback: string): string => (typeof v === 'string' ? v : fallback);

/** Stores everything below the planner; the first failing statement rejects. */
export async function insertImportedPlanner(
  db: Database,
  plannerId: number,
  file: unknown,
): Promise<void> {
  const planner = (file as { planner: Entry }).planner;
  const skillIds = new Map<string, number>();
  const periodIds = new Map<string, number>();
  const categoryIds = new Map<string, number>();
  const projectIds = new Map<string, number>();
  const insert = async (sql: string, values: SqlValue[]) =>
    (await db.execute(sql, values)).lastInsertId;
  const firstId = async (sql: string, values: SqlValue[]) =>
    (await db.select<{ id: number }>(sql, values))[0]?.id;

  for (const skill of list(planner.skills)) {
    const name = value(skill.name);
    let id = await firstId('SELECT id FROM skills WHERE name = $1', [name]);
    if (id === undefined) {
      const categoryId = await firstId('SELECT id FROM skill_categories WHERE name = $1', [
        value(skill.category),
      ]);
      id = await insert(
        'INSERT INTO skills (name, category, color, category_id) VALUES ($1, $2, $3, $4)',
        [name, value(skill.category), value(skill.color), categoryId ?? null],
      );
    }
    skillIds.set(skill._ref as string, id);
  }

  for (const period of list(planner.periods)) {
    const id = await insert(
      'INSERT INTO periods (planner_id, name, start_date, end_date, sort_order, note) ' +
        'VALUES ($1, $2, $3, $4, $5, $6)',
      [
        plannerId,
        value(period.name),
        value(period.start_date),
        value(period.end_date),
        value(period.sort_order),
        text(period.note, ''),
      ],
    );
    periodIds.set(period._ref as string, id);
  }

  for (const category of list(planner.allocation_categories)) {
    let id = await firstId('SELECT id FROM allocation_categories WHERE name = $1', [
      value(category.name),
    ]);
    if (id === undefined) {
      id = await insert(
        'INSERT INTO allocation_categories (name, color, sort_order, kind) VALUES ($1, $2, $3, $4)',
        [
          value(category.name),
          value(category.color),
          value(category.sort_order),
          categoryKindOf(text(category.kind, '')),
        ],
      );
    }
    categoryIds.set(category._ref as string, id);
  }

  for (const project of list(planner.projects)) {
    const id = await insert(
      'INSERT INTO projects (planner_id, name, color, target_fte, start_date, end_date, sort_order) ' +
        'VALUES ($1, $2, $3, $4, $5, $6, $7)',
      [
        plannerId,
        value(project.name),
        value(project.color),
        value(project.target_fte),
        value(project.start_date),
        value(project.end_date),
        value(project.sort_order),
      ],
    );
    projectIds.set(project._ref as string, id);
  }

  for (const department of list(planner.departments)) {
    const departmentId = await insert(
      'INSERT INTO departments (planner_id, name, sort_order) VALUES ($1, $2, $3)',
      [plannerId, value(department.name), value(department.sort_order)],
    );
    for (const team of list(department.teams)) {
      const teamId = await insert(
        'INSERT INTO teams (department_id, name, color, sort_order) VALUES ($1, $2, $3, $4)',
        [departmentId, value(team.name), value(team.color), value(team.sort_order)],
      );
      for (const member of list(team.members)) {
        await insertMember(db, teamId, member, { skillIds, periodIds, categoryIds, projectIds });
      }
    }
  }

  for (const holiday of list(planner.public_holidays)) {
    await db.execute('INSERT INTO public_holidays (planner_id, date, name) VALUES ($1, $2, $3)', [
      plannerId,
      value(holiday.date),
      value(holiday.name),
    ]);
  }
}

interface RefMaps {
  skillIds: Map<string, number>;
  periodIds: Map<string, number>;
  categoryIds: Map<string, number>;
  projectIds: Map<string, number>;
}

async function insertMember(db: Database, teamId: number, member: Entry, refs: RefMaps) {
  const { lastInsertId: memberId } = await db.execute(
    'INSERT INTO team_members (team_id, name, role, avatar_url, fte, sort_order) ' +
      'VALUES ($1, $2, $3, $4, $5, $6)',
    [
      teamId,
      value(member.name),
      value(member.role),
      value(member.avatar_url),
      value(member.fte),
      value(member.sort_order),
    ],
  );
  const id = (map: Map<string, number>, ref: unknown) => map.get(ref as string);

  for (const skill of list(member.skills)) {
    const skillId = id(refs.skillIds, skill.skill_ref);
    if (skillId === undefined) continue;
    await db.execute(
      'INSERT OR REPLACE INTO member_skills (member_id, skill_id, proficiency) VALUES ($1, $2, $3)',
      [memberId, skillId, value(skill.proficiency)],
    );
  }
  for (const allocation of list(member.allocations)) {
    const periodId = id(refs.periodIds, allocation.period_ref);
    const categoryId = id(refs.categoryIds, allocation.category_ref);
    if (periodId === undefined || categoryId === undefined) continue;
    await db.execute(
      'INSERT INTO allocations (member_id, period_id, category_id, percentage) ' +
        'VALUES ($1, $2, $3, $4) ' +
        'ON CONFLICT(member_id, period_id, category_id) DO UPDATE SET percentage = $4',
      [memberId, periodId, categoryId, value(allocation.percentage)],
    );
  }
  for (const entry of list(member.time_off)) {
    const type = typeof entry.type === 'string' && entry.type !== '' ? entry.type : 'holiday';
    await db.execute(
      'INSERT INTO time_off (member_id, start_date, end_date, type, note) VALUES ($1, $2, $3, $4, $5)',
      [memberId, value(entry.start_date), value(entry.end_date), type, text(entry.note, '')],
    );
  }
  for (const note of list(member.cell_notes)) {
    const periodId = id(refs.periodIds, note.period_ref);
    if (periodId === undefined || typeof note.note !== 'string' || note.note === '') continue;
    await db.execute(
      'INSERT OR REPLACE INTO cell_notes (member_id, period_id, note) VALUES ($1, $2, $3)',
      [memberId, periodId, note.note],
    );
  }
  for (const allocation of list(member.project_allocations)) {
    const projectId = id(refs.projectIds, allocation.project_ref);
    const periodId = id(refs.periodIds, allocation.period_ref);
    if (projectId === undefined || periodId === undefined) continue;
    await db.execute(
      'INSERT INTO project_allocations (member_id, period_id, project_id, percentage) ' +
        'VALUES ($1, $2, $3, $4) ' +
        'ON CONFLICT(member_id, period_id, project_id) DO UPDATE SET percentage = $4',
      [memberId, periodId, projectId, value(allocation.percentage)],
    );
  }
}

/**
 * Checks the file and stores it as a new planner; resolves with its id. A
 * failed check writes nothing; a failed statement deletes the new planner.
 */
export async function importPlannerFile(file: unknown): Promise<number> {
  validatePlannerFile(file);
  const planner = (file as { planner: Entry }).planner;
  const db = await getDatabase();
  const { lastInsertId: plannerId } = await db.execute(
    'INSERT INTO planners (name, view_type, sprint_length_days, start_date) VALUES ($1, $2, $3, $4)',
    [
      value(planner.name),
      value(planner.view_type),
      value(planner.sprint_length_days),
      value(planner.start_date),
    ],
  );
  try {
    await insertImportedPlanner(db, plannerId, file);
  } catch (error) {
    try {
      await db.execute('DELETE FROM planners WHERE id = $1', [plannerId]);
    } catch (cleanupError) {
      console.error('Import cleanup failed:', cleanupError);
    }
    throw error;
  }
  return plannerId;
}

/**
 * Asks for a planner file, reads, checks and imports it: the new planner's id,
 * or null when the open panel was cancelled. Shows nothing; the caller reports.
 */
export async function importPlannerFromFile(): Promise<number | null> {
  const path = await chooseFileToOpen(plannerFileFilter);
  if (path === null) return null;
  const content = await readUserTextFile(path, MAX_PLANNER_FILE_CHARS);
  const file: unknown = JSON.parse(content);
  checkPlannerFileHeader(file);
  return importPlannerFile(file);
}
