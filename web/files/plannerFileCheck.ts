// The checks a planner file passes before anything of it is stored. A file is
// outside input: every value that reaches the database is checked for its type
// and range here, and the first problem found is the error.
import { tryParseDay } from '../rules/periods';
import { PLANNER_FILE_FORMAT, PLANNER_FILE_VERSION } from './plannerFile';
import { isSafeColor } from './safeColor';

export const INVALID_FILE_PREFIX = 'Invalid .brvx file: ';

/** The largest sprint length a file may carry; generation works in whole days. */
export const MAX_SPRINT_LENGTH_DAYS = 365;

type Entry = Record<string, unknown>;

const isObject = (value: unknown): value is Entry =>
  typeof value === 'object' && value !== null && !Array.isArray(value);
const isText = (value: unknown): value is string => typeof value === 'string';
const isNumber = (value: unknown): value is number =>
  typeof value === 'number' && Number.isFinite(value);
const inRange = (value: unknown, low: number, high: number): value is number =>
  isNumber(value) && value >= low && value <= high;
const isWholeNumber = (value: unknown): value is number =>
  typeof value === 'number' && Number.isSafeInteger(value);
const isDay = (value: unknown): value is string =>
  isText(value) && tryParseDay(value) !== undefined;
const present = (value: unknown) => value !== undefined;
const MAX_SHOWN_CHARS = 80;
/** A value as the error texts print it, cut short so that a hostile value cannot flood the message. */
function shown(value: unknown): string {
  let textOf: string;
  try {
    textOf = Array.isArray(value) ? `[list of ${value.length}]` : String(value);
  } catch {
    textOf = typeof value;
  }
  return textOf.length > MAX_SHOWN_CHARS ? `${textOf.slice(0, MAX_SHOWN_CHARS)}…` : textOf;
}
/** An optional list: absent counts as empty, anything else but a list is refused elsewhere. */
const listOf = (value: unknown): unknown[] => (Array.isArray(value) ? value : []);
const entriesOf = (value: unknown): Entry[] => listOf(value).map((e) => (isObject(e) ? e : {}));

const fail = (detail: string): never => {
  throw new Error(INVALID_FILE_PREFIX + detail);
};

/** The checks of the file's header: its format tag, then its version. */
export function checkPlannerFileHeader(file: unknown): void {
  const entry = isObject(file) ? file : {};
  if (entry.format !== PLANNER_FILE_FORMAT) {
    throw new Error('Invalid file: not a Brenvale export file.');
  }
  if (entry.version !== PLANNER_FILE_VERSION) {
    throw new Error(`Unsupported file version: ${shown(entry.version)}`);
  }
}

/** The part of a reference after its last ":". */
const refName = (ref: string) => ref.slice(ref.lastIndexOf(':') + 1);

function collectRefs(entries: unknown[], kind: string): Set<string> {
  const refs = new Set<string>();
  for (const entry of entries) {
    const ref = isObject(entry) ? entry._ref : undefined;
    if (!isText(ref)) fail(`a ${kind} entry is missing its reference.`);
    const text = ref as string;
    if (refs.has(text)) {
      fail(`duplicate ${kind} "${refName(text)}" — names must be unique to import safely.`);
    }
    refs.add(text);
  }
  return refs;
}

interface MemberEntry extends Entry {
  name: string;
}

/** Every member of every team of every department, in file order (after the structure passed). */
function membersOf(planner: Entry): MemberEntry[] {
  const members: MemberEntry[] = [];
  for (const department of listOf(planner.departments) as Entry[]) {
    for (const team of listOf(department.teams) as Entry[]) {
      members.push(...(listOf(team.members) as MemberEntry[]));
    }
  }
  return members;
}

/**
 * Throws "Invalid .brvx file: …" at the first failed
 * check: first the structure, the references and the members' values the
 * format is read by, then the type and range of every other stored value.
 */
export function validatePlannerFile(file: unknown): void {
  const root = isObject(file) ? file : {};
  const planner = root.planner;
  if (!isObject(planner)) return fail('missing planner data.');
  if (!isText(planner.name) || planner.name.trim() === '') fail('planner has no name.');
  if (!['sprint', 'weekly', 'monthly'].includes(planner.view_type as string)) {
    fail(`unknown view type "${shown(planner.view_type)}".`);
  }
  if (!isNumber(planner.sprint_length_days) || planner.sprint_length_days < 1) {
    fail('sprint length must be a number of at least 1 day.');
  }
  const { skills, periods, allocation_categories: categories, departments } = planner;
  if (![skills, periods, categories, departments].every(Array.isArray)) {
    fail('skills, periods, categories, or departments section is missing.');
  }
  const skillRefs = collectRefs(skills as unknown[], 'skill');
  const periodRefs = collectRefs(periods as unknown[], 'period');
  const categoryRefs = collectRefs(categories as unknown[], 'category');
  for (const period of periods as Entry[]) {
    if (!isText(period.name) || !isText(period.start_date) || !isText(period.end_date)) {
      fail('a period is missing its name or dates.');
    }
  }

  for (const department of departments as unknown[]) {
    if (!isObject(department) || !isText(department.name) || !Array.isArray(department.teams)) {
      return fail('a department entry is malformed.');
    }
    for (const team of department.teams as unknown[]) {
      if (!isObject(team) || !isText(team.name) || !Array.isArray(team.members)) {
        return fail(`a team in "${department.name}" is malformed.`);
      }
      for (const member of team.members as unknown[]) {
        checkMember(member, team.name, skillRefs, periodRefs, categoryRefs);
      }
    }
  }

  if (present(planner.public_holidays)) {
    if (!Array.isArray(planner.public_holidays)) fail('public holidays section is malformed.');
    for (const holiday of planner.public_holidays as unknown[]) {
      if (!isObject(holiday) || !isText(holiday.date) || !isText(holiday.name)) {
        fail('a public holiday entry is malformed.');
      }
    }
  }

  if (present(planner.projects)) {
    if (!Array.isArray(planner.projects)) fail('projects section is malformed.');
    const projectRefs = collectRefs(planner.projects as unknown[], 'project');
    for (const member of membersOf(planner)) {
      const who = `"${member.name}"`;
      for (const allocation of entriesOf(member.project_allocations)) {
        if (!projectRefs.has(allocation.project_ref as string)) {
          fail(`${who} references unknown project "${shown(allocation.project_ref)}".`);
        }
        if (!periodRefs.has(allocation.period_ref as string)) {
          fail(
            `${who} has a project allocation for unknown period "${shown(allocation.period_ref)}".`,
          );
        }
        if (!inRange(allocation.percentage, 0, 100)) {
          fail(
            `${who} has a project allocation of ${shown(allocation.percentage)}% — must be 0-100.`,
          );
        }
      }
    }
  }

  checkStoredValues(planner);
  checkTextsStorable(planner);
}

function checkMember(
  member: unknown,
  teamName: string,
  skillRefs: Set<string>,
  periodRefs: Set<string>,
  categoryRefs: Set<string>,
): void {
  if (
    !isObject(member) ||
    !isText(member.name) ||
    !Array.isArray(member.skills) ||
    !Array.isArray(member.allocations)
  ) {
    return fail(`a member in "${teamName}" is malformed.`);
  }
  const who = `"${member.name}"`;
  if (!inRange(member.fte, 0, 2)) fail(`${who} has an invalid FTE (${shown(member.fte)}).`);
  for (const skill of entriesOf(member.skills)) {
    if (!skillRefs.has(skill.skill_ref as string)) {
      fail(`${who} references unknown skill "${shown(skill.skill_ref)}".`);
    }
    // Proficiency is a level: a whole number.
    if (!inRange(skill.proficiency, 1, 5) || !Number.isInteger(skill.proficiency)) {
      fail(`${who} has an invalid proficiency (${shown(skill.proficiency)}) — must be 1-5.`);
    }
  }
  for (const allocation of entriesOf(member.allocations)) {
    if (!periodRefs.has(allocation.period_ref as string)) {
      fail(`${who} references unknown period "${shown(allocation.period_ref)}".`);
    }
    if (!categoryRefs.has(allocation.category_ref as string)) {
      fail(`${who} references unknown category "${shown(allocation.category_ref)}".`);
    }
    if (!inRange(allocation.percentage, 0, 100)) {
      fail(`${who} has an allocation of ${shown(allocation.percentage)}% — must be 0-100.`);
    }
  }
  if (present(member.time_off)) {
    if (!Array.isArray(member.time_off)) fail(`${who} has a malformed time-off section.`);
    for (const entry of entriesOf(member.time_off)) {
      if (
        !isText(entry.start_date) ||
        !isText(entry.end_date) ||
        entry.end_date < entry.start_date
      ) {
        fail(`${who} has a time-off entry with invalid dates.`);
      }
    }
  }
}

/**
 * The values the structural checks leave open, each of the type and range the
 * schema and the views rely on, so that nothing odd is stored half-way and
 * nothing but a colour reaches a style.
 */
function checkStoredValues(planner: Entry): void {
  const bad = (what: string, field: string, value: unknown) =>
    fail(`${what} has an invalid ${field} (${shown(value)}).`);
  const need = (ok: boolean, what: string, entry: Entry, field: string) => {
    if (!ok) bad(what, field, entry[field]);
  };
  const optionalText = (entry: Entry, field: string) =>
    !present(entry[field]) || isText(entry[field]);
  const optionalDay = (entry: Entry, field: string) =>
    entry[field] === undefined || entry[field] === null || isDay(entry[field]);

  if (!isDay(planner.start_date)) bad('the planner', 'start date', planner.start_date);
  if (
    !isWholeNumber(planner.sprint_length_days) ||
    planner.sprint_length_days > MAX_SPRINT_LENGTH_DAYS
  ) {
    fail(`sprint length must be a whole number of days from 1 to ${MAX_SPRINT_LENGTH_DAYS}.`);
  }

  for (const skill of planner.skills as Entry[]) {
    const what = `skill "${refName(skill._ref as string)}"`;
    need(isText(skill.name), what, skill, 'name');
    need(isText(skill.category), what, skill, 'category');
    need(isSafeColor(skill.color), what, skill, 'color');
  }
  for (const period of planner.periods as Entry[]) {
    const what = `period "${period.name as string}"`;
    need(isDay(period.start_date), what, period, 'start_date');
    need(isDay(period.end_date), what, period, 'end_date');
    if ((period.end_date as string) < (period.start_date as string)) {
      fail(
        `${what} ends before it starts (start ${shown(period.start_date)}, end ${shown(period.end_date)}).`,
      );
    }
    need(isWholeNumber(period.sort_order), what, period, 'sort_order');
    need(optionalText(period, 'note'), what, period, 'note');
  }
  for (const category of planner.allocation_categories as Entry[]) {
    const what = `category "${refName(category._ref as string)}"`;
    need(isText(category.name), what, category, 'name');
    need(isSafeColor(category.color), what, category, 'color');
    need(isWholeNumber(category.sort_order), what, category, 'sort_order');
  }
  for (const project of listOf(planner.projects) as Entry[]) {
    const what = `project "${refName(project._ref as string)}"`;
    need(isText(project.name), what, project, 'name');
    need(isSafeColor(project.color), what, project, 'color');
    const target = project.target_fte;
    need(
      target === undefined || target === null || (isNumber(target) && target >= 0),
      what,
      project,
      'target_fte',
    );
    need(optionalDay(project, 'start_date'), what, project, 'start_date');
    need(optionalDay(project, 'end_date'), what, project, 'end_date');
    need(isWholeNumber(project.sort_order), what, project, 'sort_order');
  }
  for (const holiday of listOf(planner.public_holidays) as Entry[]) {
    need(isDay(holiday.date), `public holiday "${holiday.name as string}"`, holiday, 'date');
  }

  for (const department of planner.departments as Entry[]) {
    const what = `department "${department.name as string}"`;
    need(isWholeNumber(department.sort_order), what, department, 'sort_order');
    for (const team of department.teams as Entry[]) {
      const teamWhat = `team "${team.name as string}"`;
      need(isSafeColor(team.color), teamWhat, team, 'color');
      need(isWholeNumber(team.sort_order), teamWhat, team, 'sort_order');
      for (const member of team.members as MemberEntry[]) checkMemberValues(member, need);
    }
  }
}

type Need = (ok: boolean, what: string, entry: Entry, field: string) => void;

function checkMemberValues(member: MemberEntry, need: Need): void {
  const what = `"${member.name}"`;
  need(isText(member.role), what, member, 'role');
  need(isText(member.avatar_url), what, member, 'avatar_url');
  need(isWholeNumber(member.sort_order), what, member, 'sort_order');
  for (const field of ['time_off', 'project_allocations', 'cell_notes']) {
    need(!present(member[field]) || Array.isArray(member[field]), what, member, field);
  }
  for (const entry of entriesOf(member.time_off)) {
    const timeOff = `${what} time off`;
    need(isDay(entry.start_date), timeOff, entry, 'start_date');
    need(isDay(entry.end_date), timeOff, entry, 'end_date');
    const type = entry.type;
    need(type === undefined || type === null || isText(type), timeOff, entry, 'type');
    need(!present(entry.note) || isText(entry.note), timeOff, entry, 'note');
  }
}

// A UTF-16 surrogate without its partner: no UTF-8 text can carry it.
const LONE_SURROGATES = /\p{Surrogate}/gu;

/**
 * Every text of the planner can be stored: a file may spell a lone surrogate
 * as a JSON escape ("\ud800"), which the database cannot hold. Walks the
 * values without recursion, so a deeply nested file cannot exhaust the stack.
 */
function checkTextsStorable(planner: Entry): void {
  const pending: unknown[] = [planner];
  while (pending.length > 0) {
    const value = pending.pop();
    if (isText(value)) {
      const readable = value.replace(LONE_SURROGATES, '\uFFFD');
      if (readable !== value)
        fail(`the file holds text that cannot be stored ("${shown(readable)}").`);
    } else if (Array.isArray(value) || isObject(value)) {
      // Onto the stack last first, so texts are met in file order.
      const inner = Object.values(value);
      for (let i = inner.length - 1; i >= 0; i--) pending.push(inner[i]);
    }
  }
}
