// Import of a planner file as a new planner. The file is checked completely
// before anything is written; then the planner, everything below it and the
// shared skills and categories it adds are stored in one transaction, in one
// call: all of it, or (after a failure, or when the application is stopped
// part-way) nothing.
import { AtomicWrite, runAtomically, type JsonRow, type NumberedTable } from '../atomicWrite';
import type { SqlValue } from '../database';
import { categoryKindOf } from '../../model/types';
import { plannerFileFilter } from './plannerFile';
import { checkPlannerFileHeader, validatePlannerFile } from './plannerFileCheck';
import { chooseFileToOpen, readUserTextFile } from '../textFile';
import { fileActionTexts as texts } from '../../texts/files';
import { freeName } from '../../rules/freeName';
import { dbListPlanners } from '../planners';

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

type Ids = (table: NumberedTable, ordinal: string) => string;

/**
 * The entries of a list whose name has not come earlier in it, compared
 * exactly, or as `nameKey` gives it.
 */
function firstOfEachName(
  entries: readonly Entry[],
  nameKey: (name: unknown) => unknown = (name) => name,
): Entry[] {
  const seen = new Set<unknown>();
  return entries.filter((entry) => {
    // A missing name matches nothing: its insert meets the schema's refusal.
    if (entry.name === undefined || entry.name === null) return true;
    const key = nameKey(entry.name);
    if (seen.has(key)) return false;
    seen.add(key);
    return true;
  });
}

/**
 * The categories the application finds by name in any letter case (derived
 * leave goes to Leave, project splits live under Project Work), which the
 * categories page can neither rename nor delete: a file's "leave" is the
 * built-in Leave, not a second, locked absence category. Other names are
 * matched exactly.
 */
const FIXED_CATEGORY_NAMES = ['leave', 'project work'];

const categoryNameKey = (name: unknown): unknown =>
  typeof name === 'string' && FIXED_CATEGORY_NAMES.includes(name.toLowerCase())
    ? name.toLowerCase()
    : name;

/** The stored category of the name in `text` (SQL): one of exactly that name first. */
const storedCategoryId = (text: string) =>
  `coalesce((SELECT ac.id FROM allocation_categories ac WHERE ac.name = ${text} ` +
  `ORDER BY ac.id LIMIT 1), CASE WHEN lower(${text}) IN ` +
  `(${FIXED_CATEGORY_NAMES.map((n) => `'${n}'`).join(', ')}) ` +
  'THEN (SELECT ac.id FROM allocation_categories ac ' +
  `WHERE lower(ac.name) = lower(${text}) ORDER BY ac.id LIMIT 1) END)`;

/** How big a file is, for the progress shown while it is stored. */
export interface PlannerFileSize {
  members: number;
  periods: number;
  allocations: number;
}

export function plannerFileSize(file: unknown): PlannerFileSize {
  const planner = (file as { planner: Entry }).planner;
  const members = list(planner.departments)
    .flatMap((d) => list(d.teams))
    .flatMap((t) => list(t.members));
  return {
    members: members.length,
    periods: list(planner.periods).length,
    allocations: members.reduce((n, m) => n + list(m.allocations).length, 0),
  };
}

/** The places of a packed row: member, period, a third (category or project), hundredths. */
const PERIOD_PLACES = 2 ** 14;
const THIRD_PLACES = 2 ** 7;
const HUNDREDTHS = 2 ** 14;
const MEMBER_PLACES = 2 ** 53 / (PERIOD_PLACES * THIRD_PLACES * HUNDREDTHS);

/** Rows of [member place, period place, third place, percentage], and the SQL of each field. */
interface PlaceRows {
  rows: readonly (JsonRow | number)[];
  member: string;
  period: string;
  third: string;
  percentage: string;
}

/**
 * The largest inserts' rows, [member place, period place, third place,
 * percentage], as one whole number each where every row fits: json_each gives
 * a number as it is, where each field read out of a row's array parses the
 * row's text again, and those reads took a fifth of the largest insert. A
 * percentage fits when it is a whole number of hundredths, read back as the
 * very same number; rows that do not all fit go as they are.
 */
export function placeRows(rows: readonly JsonRow[]): PlaceRows {
  const packed: number[] = [];
  for (const [member, period, third, percentage] of rows) {
    if (
      typeof member !== 'number' ||
      typeof period !== 'number' ||
      typeof third !== 'number' ||
      typeof percentage !== 'number'
    ) {
      return asRows(rows);
    }
    const hundredths = Math.round(percentage * 100);
    const fits =
      isPlace(member, MEMBER_PLACES) &&
      isPlace(period, PERIOD_PLACES) &&
      isPlace(third, THIRD_PLACES) &&
      isPlace(hundredths, HUNDREDTHS) &&
      hundredths / 100 === percentage;
    if (!fits) return asRows(rows);
    packed.push(
      ((member * PERIOD_PLACES + period) * THIRD_PLACES + third) * HUNDREDTHS + hundredths,
    );
  }
  return {
    rows: packed,
    member: `(j.value >> ${Math.log2(PERIOD_PLACES * THIRD_PLACES * HUNDREDTHS)})`,
    period: `((j.value >> ${Math.log2(THIRD_PLACES * HUNDREDTHS)}) & ${PERIOD_PLACES - 1})`,
    third: `((j.value >> ${Math.log2(HUNDREDTHS)}) & ${THIRD_PLACES - 1})`,
    // The same division as the check above, so the very number of the file.
    percentage: `((j.value & ${HUNDREDTHS - 1}) / 100.0)`,
  };
}

function isPlace(n: number, limit: number): boolean {
  return Number.isInteger(n) && n >= 0 && n < limit;
}

function asRows(rows: readonly JsonRow[]): PlaceRows {
  return {
    rows,
    member: 'j.value->>0',
    period: 'j.value->>1',
    third: 'j.value->>2',
    percentage: 'j.value->>3',
  };
}

/**
 * The whole import as one write, giving what storing it statement by
 * statement in file order gives: skills and allocation categories are matched
 * by exact name (a category by its first row; Leave and Project Work in any
 * letter case) and inserted only when missing,
 * rows refer to each other by their place in the file (turned into ids inside
 * the call), and a later entry of a member's skills, allocations, notes or
 * project allocations replaces an earlier one of the same key. The call
 * answers the new planner's id.
 */
export function plannerImportWrite(file: unknown, plannerName?: string): AtomicWrite {
  const planner = (file as { planner: Entry }).planner;
  const write = new AtomicWrite();
  const id: Ids = write.newIds([
    'planners',
    'periods',
    'projects',
    'departments',
    'teams',
    'team_members',
  ]);
  const plannerId = id('planners', '0');
  /**
   * INSERT of the JSON rows, read as `j.value->>n` in file order. The rows are
   * taken out of the JSON text once, into a temporary table: read straight
   * from json_each, a row's text is made again for each of its fields, which
   * cost a seventh of the time of the largest insert.
   */
  const insert = (
    into: string,
    select: string,
    rows: readonly (JsonRow | number)[],
    { where = 'true', upsert = '' } = {},
  ) => {
    if (rows.length === 0) return;
    write.add(
      `WITH j AS MATERIALIZED (SELECT key, value FROM json_each(${write.rows(rows)})) ` +
        `INSERT ${into} SELECT ${select} FROM j WHERE ${where} ORDER BY j.key${upsert && ` ${upsert}`}`,
    );
  };

  write.add(
    'INSERT INTO planners (id, name, view_type, sprint_length_days, start_date) ' +
      `VALUES (${plannerId}, ${write.value(plannerName ?? value(planner.name))}, ` +
      `${write.value(value(planner.view_type))}, ${write.value(value(planner.sprint_length_days))}, ` +
      `${write.value(value(planner.start_date))})`,
  );

  const skills = list(planner.skills);
  insert(
    'INTO skills (name, category, color, category_id)',
    'j.value->>0, j.value->>1, j.value->>2, ' +
      '(SELECT sc.id FROM skill_categories sc WHERE sc.name = j.value->>1)',
    firstOfEachName(skills).map((s) => [value(s.name), value(s.category), value(s.color)]),
    // A skill stored under the name already is kept as it is.
    { where: 'NOT EXISTS (SELECT 1 FROM skills s WHERE s.name = j.value->>0)' },
  );

  const periods = list(planner.periods);
  insert(
    'INTO periods (id, planner_id, name, start_date, end_date, sort_order, note)',
    `${id('periods', 'j.key')}, ${plannerId}, j.value->>0, j.value->>1, j.value->>2, ` +
      'j.value->>3, j.value->>4',
    periods.map((p) => [
      value(p.name),
      value(p.start_date),
      value(p.end_date),
      value(p.sort_order),
      text(p.note, ''),
    ]),
  );

  const categories = list(planner.allocation_categories);
  insert(
    'INTO allocation_categories (name, color, sort_order, kind)',
    'j.value->>0, j.value->>1, j.value->>2, j.value->>3',
    firstOfEachName(categories, categoryNameKey).map((c) => [
      value(c.name),
      value(c.color),
      value(c.sort_order),
      categoryKindOf(text(c.kind, '')),
    ]),
    { where: `${storedCategoryId('j.value->>0')} IS NULL` },
  );

  const projects = list(planner.projects);
  insert(
    'INTO projects (id, planner_id, name, color, target_fte, start_date, end_date, sort_order)',
    `${id('projects', 'j.key')}, ${plannerId}, j.value->>0, j.value->>1, j.value->>2, ` +
      'j.value->>3, j.value->>4, j.value->>5',
    projects.map((p) => [
      value(p.name),
      value(p.color),
      value(p.target_fte),
      value(p.start_date),
      value(p.end_date),
      value(p.sort_order),
    ]),
  );

  const rows = organisationRows(planner, {
    skillNames: new Map(skills.map((s) => [s._ref as string, value(s.name)])),
    periodPlaces: new Map(periods.map((p, i) => [p._ref as string, i])),
    categoryPlaces: new Map(categories.map((c, i) => [c._ref as string, i])),
    projectPlaces: new Map(projects.map((p, i) => [p._ref as string, i])),
  });
  insert(
    'INTO departments (id, planner_id, name, sort_order)',
    `${id('departments', 'j.key')}, ${plannerId}, j.value->>0, j.value->>1`,
    rows.departments,
  );
  insert(
    'INTO teams (id, department_id, name, color, sort_order)',
    `${id('teams', 'j.key')}, ${id('departments', 'j.value->>0')}, j.value->>1, j.value->>2, ` +
      'j.value->>3',
    rows.teams,
  );
  insert(
    'INTO team_members (id, team_id, name, role, avatar_url, fte, sort_order)',
    `${id('team_members', 'j.key')}, ${id('teams', 'j.value->>0')}, j.value->>1, j.value->>2, ` +
      'j.value->>3, j.value->>4, j.value->>5',
    rows.members,
  );
  const member = id('team_members', 'j.value->>0');
  const period = id('periods', 'j.value->>1');
  insert(
    'OR REPLACE INTO member_skills (member_id, skill_id, proficiency)',
    `${member}, (SELECT s.id FROM skills s WHERE s.name = j.value->>1), j.value->>2`,
    rows.memberSkills,
  );
  if (rows.allocations.length > 0) {
    // The id of each category of the file as stored now, by its place in the file.
    write.add(
      'CREATE TEMP TABLE IF NOT EXISTS import_category (place INTEGER PRIMARY KEY, id INTEGER)',
    );
    write.add('DELETE FROM temp.import_category');
    insert(
      'INTO temp.import_category (place, id)',
      `j.key, ${storedCategoryId('j.value->>0')}`,
      categories.map((c) => [value(c.name)]),
    );
    const allocations = placeRows(rows.allocations);
    insert(
      'INTO allocations (member_id, period_id, category_id, percentage)',
      `${id('team_members', allocations.member)}, ${id('periods', allocations.period)}, ` +
        `(SELECT ic.id FROM temp.import_category ic WHERE ic.place = ${allocations.third}), ` +
        allocations.percentage,
      allocations.rows,
      {
        upsert:
          'ON CONFLICT(member_id, period_id, category_id) DO UPDATE SET percentage = excluded.percentage',
      },
    );
  }
  insert(
    'INTO time_off (member_id, start_date, end_date, type, note)',
    `${member}, j.value->>1, j.value->>2, j.value->>3, j.value->>4`,
    rows.timeOff,
  );
  insert(
    'OR REPLACE INTO cell_notes (member_id, period_id, note)',
    `${member}, ${period}, j.value->>2`,
    rows.cellNotes,
  );
  const projectAllocations = placeRows(rows.projectAllocations);
  insert(
    'INTO project_allocations (member_id, period_id, project_id, percentage)',
    `${id('team_members', projectAllocations.member)}, ${id('periods', projectAllocations.period)}, ` +
      `${id('projects', projectAllocations.third)}, ${projectAllocations.percentage}`,
    projectAllocations.rows,
    {
      upsert:
        'ON CONFLICT(member_id, period_id, project_id) DO UPDATE SET percentage = excluded.percentage',
    },
  );
  insert(
    'INTO public_holidays (planner_id, date, name)',
    `${plannerId}, j.value->>0, j.value->>1`,
    list(planner.public_holidays).map((h) => [value(h.date), value(h.name)]),
  );
  return write.answer(plannerId);
}

interface RefPlaces {
  skillNames: Map<string, SqlValue>;
  periodPlaces: Map<string, number>;
  categoryPlaces: Map<string, number>;
  projectPlaces: Map<string, number>;
}

interface OrganisationRows {
  /** [name, sort order] */
  departments: JsonRow[];
  /** [department place, name, colour, sort order] */
  teams: JsonRow[];
  /** [team place, name, role, avatar, FTE, sort order] */
  members: JsonRow[];
  /** [member place, skill name, proficiency] */
  memberSkills: JsonRow[];
  /** [member place, period place, category place, percentage] */
  allocations: JsonRow[];
  /** [member place, start, end, type, note] */
  timeOff: JsonRow[];
  /** [member place, period place, note] */
  cellNotes: JsonRow[];
  /** [member place, period place, project place, percentage] */
  projectAllocations: JsonRow[];
}

/** The departments, teams and members with their rows, in file order, by place. */
function organisationRows(planner: Entry, refs: RefPlaces): OrganisationRows {
  const rows: OrganisationRows = {
    departments: [],
    teams: [],
    members: [],
    memberSkills: [],
    allocations: [],
    timeOff: [],
    cellNotes: [],
    projectAllocations: [],
  };
  const place = (map: Map<string, number>, ref: unknown) => map.get(ref as string);
  for (const department of list(planner.departments)) {
    const d = rows.departments.length;
    rows.departments.push([value(department.name), value(department.sort_order)]);
    for (const team of list(department.teams)) {
      const t = rows.teams.length;
      rows.teams.push([d, value(team.name), value(team.color), value(team.sort_order)]);
      for (const member of list(team.members)) {
        const m = rows.members.length;
        rows.members.push([
          t,
          value(member.name),
          value(member.role),
          value(member.avatar_url),
          value(member.fte),
          value(member.sort_order),
        ]);
        for (const skill of list(member.skills)) {
          const name = refs.skillNames.get(skill.skill_ref as string);
          if (name === undefined) continue;
          rows.memberSkills.push([m, name, value(skill.proficiency)]);
        }
        for (const allocation of list(member.allocations)) {
          const p = place(refs.periodPlaces, allocation.period_ref);
          const c = place(refs.categoryPlaces, allocation.category_ref);
          if (p === undefined || c === undefined) continue;
          rows.allocations.push([m, p, c, value(allocation.percentage)]);
        }
        for (const entry of list(member.time_off)) {
          const type = typeof entry.type === 'string' && entry.type !== '' ? entry.type : 'holiday';
          rows.timeOff.push([
            m,
            value(entry.start_date),
            value(entry.end_date),
            type,
            text(entry.note, ''),
          ]);
        }
        for (const note of list(member.cell_notes)) {
          const p = place(refs.periodPlaces, note.period_ref);
          if (p === undefined || typeof note.note !== 'string' || note.note === '') continue;
          rows.cellNotes.push([m, p, note.note]);
        }
        for (const allocation of list(member.project_allocations)) {
          const project = place(refs.projectPlaces, allocation.project_ref);
          const p = place(refs.periodPlaces, allocation.period_ref);
          if (project === undefined || p === undefined) continue;
          rows.projectAllocations.push([m, p, project, value(allocation.percentage)]);
        }
      }
    }
  }
  return rows;
}

/**
 * Checks the file and stores it as a new planner in one transaction; resolves
 * with its id. A failed check writes nothing, and a failed statement stores
 * nothing of it: the planner, its rows and the shared rows commit together.
 */
export async function importPlannerFile(file: unknown): Promise<number> {
  validatePlannerFile(file);
  return (await storeCheckedPlannerFile(file)).id;
}

/** The planner an import stored, and the name the file gave it when that one was taken. */
export interface ImportedPlanner {
  id: number;
  name: string;
  /** The file's name for it, when another planner bears it: the import got `name` instead. */
  takenName: string | null;
}

/**
 * Stores the checked file as a new planner under a name no other planner bears: the file's,
 * or the first free "<name> (2)", "<name> (3)", …, so the picker never lists two alike.
 */
async function storeCheckedPlannerFile(file: unknown): Promise<ImportedPlanner> {
  // A string after the checks.
  const inFile = text((file as { planner: Entry }).planner.name, '');
  const name = freeName(
    inFile,
    (await dbListPlanners()).map((planner) => planner.name),
  );
  const { lastInsertId } = await runAtomically(plannerImportWrite(file, name));
  return { id: lastInsertId, name, takenName: name === inFile ? null : inFile };
}

export const INCOMPLETE_FILE_TEXT =
  'The file is not a complete planner file (it ends early or is not JSON).';

/** The file's JSON; a text that is not JSON (cut short, or another kind of file) says so in words. */
export function parsePlannerFileText(content: string): unknown {
  try {
    return JSON.parse(content) as unknown;
  } catch (error) {
    // The parser's own words stay in the console.
    console.error('Planner file is not JSON:', error);
    throw new Error(INCOMPLETE_FILE_TEXT);
  }
}

/** The steps of an import from a file that the caller shows; the panel is not one of them. */
export type ImportStepReport = (step: number, text: string) => void;

/**
 * Asks for a planner file, reads, checks and imports it: the new planner's id,
 * or null when the open panel was cancelled. Shows nothing itself; `report`
 * hears each step once a file is chosen, and the caller reports the outcome.
 */
export async function importPlannerFromFile(
  report: ImportStepReport = () => undefined,
): Promise<ImportedPlanner | null> {
  const path = await chooseFileToOpen(plannerFileFilter);
  if (path === null) return null;
  const name = path.slice(path.lastIndexOf('/') + 1);
  report(1, texts.reading(name));
  const content = await readUserTextFile(path, MAX_PLANNER_FILE_CHARS);
  report(2, texts.checking(name));
  const file = parsePlannerFileText(content);
  checkPlannerFileHeader(file);
  validatePlannerFile(file, { fromText: content });
  const size = plannerFileSize(file);
  report(3, texts.storing(size));
  return storeCheckedPlannerFile(file);
}
