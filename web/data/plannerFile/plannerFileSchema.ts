// The planner file's shape, written once: the types the export writes and the
// import reads are inferred from it, and its checks are those a file passes
// before anything of it is stored, each with the text it reports.
//
// A file is outside input, so every value that reaches the database is checked
// for its type and range. The checks report in a fixed order: by step below,
// and within a step in file order (entry by entry, each entry's fields in the
// order written here). One pass collects every problem; the first of the
// earliest step is the error.
import * as v from 'valibot';
import { tryParseDay } from '../../rules/periods';
import { PLANNER_FILE_FORMAT, PLANNER_FILE_VERSION } from './plannerFile';
import { isSafeColor } from '../../model/safeColor';

/** The steps, in the order their problems are reported. */
export const Step = {
  planner: 1,
  name: 2,
  viewType: 3,
  sprintLength: 4,
  /** skills, periods, categories and departments are lists */
  sections: 5,
  /** every skill, period and category has a reference of its own */
  references: 6,
  periods: 7,
  /** departments, teams and members: their names, lists, FTE, skills, allocations, time off */
  organisation: 8,
  holidays: 9,
  /** project references and the members' project allocations */
  projects: 10,
  /** the type and range of every other stored value */
  values: 11,
} as const;
type Step = (typeof Step)[keyof typeof Step];

/** The largest sprint length a file may carry; generation works in whole days. */
export const MAX_SPRINT_LENGTH_DAYS = 365;

type Entry = Record<string, unknown>;

const isObject = (value: unknown): value is Entry =>
  typeof value === 'object' && value !== null && !Array.isArray(value);
const isText = (value: unknown): value is string => typeof value === 'string';
const isDay = (value: string) => tryParseDay(value) !== undefined;
/** The entry as a record: a value that is none reads as an empty one. */
const recordOf = (value: unknown): Entry => (isObject(value) ? value : {});

const MAX_SHOWN_CHARS = 80;
/** A value as the texts print it, cut short so that a hostile value cannot flood the message. */
export function shown(value: unknown): string {
  let textOf: string;
  try {
    textOf = Array.isArray(value) ? `[list of ${value.length}]` : String(value);
  } catch {
    textOf = typeof value;
  }
  return textOf.length > MAX_SHOWN_CHARS ? `${textOf.slice(0, MAX_SHOWN_CHARS)}…` : textOf;
}

/**
 * A value as it stands in the file, for a detail that names a wrong value: a
 * text in double quotes (so the text "1" is not taken for the number 1), an
 * object as its JSON, a number, true, false or null as written, and a missing
 * value as "undefined"; cut short like `shown`.
 */
export function shownAsInFile(value: unknown): string {
  if (typeof value === 'string') return `"${shown(value)}"`;
  return shownNotText(value);
}

/** A value put in double quotes by its detail: a text or a missing value so, an object as its JSON. */
export function quotedAsInFile(value: unknown): string {
  return typeof value === 'object' && value !== null ? shownNotText(value) : `"${shown(value)}"`;
}

function shownNotText(value: unknown): string {
  if (typeof value === 'object' && value !== null && !Array.isArray(value)) {
    let json: string;
    try {
      json = JSON.stringify(value);
    } catch {
      json = '{…}';
    }
    return shown(json);
  }
  return shown(value);
}

/** The part of a reference after its last ":". */
const refName = (ref: unknown) => {
  const text = String(ref);
  return text.slice(text.lastIndexOf(':') + 1);
};

// A check's message carries its step ahead of its detail; `firstProblem`
// takes them apart again.
type Detail = string | ((value: unknown) => string);
const says =
  (step: Step, detail: Detail) =>
  (issue: v.BaseIssue<unknown>): string =>
    `${step}:${typeof detail === 'string' ? detail : detail(issue.input)}`;

/** The detail of the first problem of the earliest step. */
export function firstProblem(issues: readonly v.BaseIssue<unknown>[]): string {
  let first: { step: number; detail: string } | undefined;
  for (const { message } of issues) {
    const colon = message.indexOf(':');
    const step = Number(message.slice(0, colon));
    // Every check here names its step; anything else is a fault of this schema.
    if (colon < 1 || !Number.isInteger(step)) throw new Error(`Unexpected check: ${message}`);
    if (!first || step < first.step) first = { step, detail: message.slice(colon + 1) };
  }
  if (!first) throw new Error('No problem to report');
  return first.detail;
}

/**
 * An entry of the file: a value that is no record reads as an empty one and
 * an absent field as undefined, so that each field's own check reports it.
 * Fields not named here pass and are dropped.
 */
function record<E extends v.ObjectEntries>(entries: E) {
  const keys = Object.keys(entries);
  return v.pipe(
    v.unknown(),
    v.transform((input) => {
      const entry = recordOf(input);
      const fields: Entry = {};
      for (const key of keys) fields[key] = entry[key];
      return fields;
    }),
    v.object(entries),
  );
}

// Field kinds, each failing with the message given.
type Message = ReturnType<typeof says>;
const text = (message: Message) => v.string(message);
const finite = (message: Message) => v.pipe(v.number(message), v.finite(message));
const between = (low: number, high: number, message: Message) =>
  v.pipe(finite(message), v.minValue(low, message), v.maxValue(high, message));
const whole = (message: Message) => v.pipe(v.number(message), v.safeInteger(message));
const day = (message: Message) => v.pipe(v.string(message), v.check(isDay, message));
const color = (message: Message) => v.custom<string>(isSafeColor, message);
/** A reference that must name an entry of the given list. */
const oneOf = (refs: ReadonlySet<string>, message: Message) =>
  v.custom<string>((ref) => refs.has(ref as string), message);
/** A text the import does not read, kept for the reader of the file. */
const label = v.fallback(v.optional(v.string()), undefined);

/** The stored-value check of one field: "<what> has an invalid <field> (<value>)." */
const stored = (what: string) => (field: string) =>
  says(Step.values, (value) => `${what} has an invalid ${field} (${shownAsInFile(value)}).`);

/** The references of a list's entries, as far as they are texts. */
function refsOf(list: unknown): Set<string> {
  const refs = new Set<string>();
  if (Array.isArray(list)) {
    for (const entry of list) {
      const ref = recordOf(entry)._ref;
      if (isText(ref)) refs.add(ref);
    }
  }
  return refs;
}

/**
 * The `_ref` of the entries of one list: a text not seen earlier in the list.
 * It remembers what it has seen, so each check of a file makes its own.
 */
function ownRef(kind: string, step: Step) {
  const seen = new Set<string>();
  return v.pipe(
    v.string(says(step, `a ${kind} entry is missing its reference.`)),
    v.check(
      (ref) => !seen.has(ref) && Boolean(seen.add(ref)),
      says(
        step,
        (ref) => `duplicate ${kind} "${refName(ref)}" — names must be unique to import safely.`,
      ),
    ),
  );
}

/** What the members' entries refer to; projects only when the file has a projects list. */
interface References {
  skills: ReadonlySet<string>;
  periods: ReadonlySet<string>;
  categories: ReadonlySet<string>;
  projects: ReadonlySet<string> | undefined;
}

function skillSchema() {
  const _ref = ownRef('skill', Step.references);
  return v.lazy((input) => {
    const invalid = stored(`skill "${refName(recordOf(input)._ref)}"`);
    return record({
      _ref,
      name: text(invalid('name')),
      category: text(invalid('category')),
      color: color(invalid('color')),
    });
  });
}

function periodSchema() {
  const _ref = ownRef('period', Step.references);
  const incomplete = says(Step.periods, 'a period is missing its name or dates.');
  return v.lazy((input) => {
    const { name, start_date: start } = recordOf(input);
    const what = `period "${String(name)}"`;
    const invalid = stored(what);
    return record({
      _ref,
      name: text(incomplete),
      start_date: v.pipe(text(incomplete), v.check(isDay, invalid('start_date'))),
      end_date: v.pipe(
        text(incomplete),
        v.check(isDay, invalid('end_date')),
        v.check(
          (end) => !(end < (start as string)),
          says(
            Step.values,
            (end) =>
              `${what} ends before it starts (start ${shownAsInFile(start)}, end ${shownAsInFile(end)}).`,
          ),
        ),
      ),
      sort_order: whole(invalid('sort_order')),
      note: v.optional(text(invalid('note')), ''),
    });
  });
}

function categorySchema() {
  const _ref = ownRef('category', Step.references);
  return v.lazy((input) => {
    const invalid = stored(`category "${refName(recordOf(input)._ref)}"`);
    return record({
      _ref,
      name: text(invalid('name')),
      color: color(invalid('color')),
      sort_order: whole(invalid('sort_order')),
      /** Stored text: any text the import reads as a kind, anything else as none. */
      kind: v.pipe(
        v.unknown(),
        v.transform((kind) => (isText(kind) ? kind : '')),
      ),
    });
  });
}

function projectSchema() {
  const _ref = ownRef('project', Step.projects);
  return v.lazy((input) => {
    const invalid = stored(`project "${refName(recordOf(input)._ref)}"`);
    return record({
      _ref,
      name: text(invalid('name')),
      color: color(invalid('color')),
      target_fte: v.nullish(
        v.pipe(finite(invalid('target_fte')), v.minValue(0, invalid('target_fte'))),
        null,
      ),
      start_date: v.nullish(day(invalid('start_date')), null),
      end_date: v.nullish(day(invalid('end_date')), null),
      sort_order: whole(invalid('sort_order')),
    });
  });
}

function holidaySchema() {
  const malformed = says(Step.holidays, 'a public holiday entry is malformed.');
  return v.lazy((input) => {
    const invalid = stored(`public holiday "${String(recordOf(input).name)}"`);
    return record({
      date: v.pipe(text(malformed), v.check(isDay, invalid('date'))),
      name: text(malformed),
    });
  });
}

function departmentSchema(refs: References) {
  const malformed = says(Step.organisation, 'a department entry is malformed.');
  return v.lazy((input) => {
    const { name } = recordOf(input);
    return record({
      _ref: label,
      name: text(malformed),
      sort_order: whole(stored(`department "${String(name)}"`)('sort_order')),
      teams: v.array(teamSchema(refs, String(name)), malformed),
    });
  });
}

function teamSchema(refs: References, department: string) {
  const malformed = says(Step.organisation, `a team in "${department}" is malformed.`);
  return v.lazy((input) => {
    const { name } = recordOf(input);
    const invalid = stored(`team "${String(name)}"`);
    return record({
      _ref: label,
      name: text(malformed),
      color: color(invalid('color')),
      sort_order: whole(invalid('sort_order')),
      members: v.array(memberSchema(refs, String(name)), malformed),
    });
  });
}

/** A member: its own fields, then its skills, allocations and time off. */
function memberSchema(refs: References, team: string) {
  const malformed = says(Step.organisation, `a member in "${team}" is malformed.`);
  const isMember = (member: unknown) =>
    isObject(member) &&
    isText(member.name) &&
    Array.isArray(member.skills) &&
    Array.isArray(member.allocations);
  return v.pipe(
    v.unknown(),
    v.check(isMember, malformed),
    v.lazy((input) => {
      const who = `"${String(recordOf(input).name)}"`;
      const invalid = stored(who);
      return record({
        _ref: label,
        name: text(malformed),
        fte: between(
          0,
          2,
          says(Step.organisation, (fte) => `${who} has an invalid FTE (${shownAsInFile(fte)}).`),
        ),
        role: text(invalid('role')),
        avatar_url: text(invalid('avatar_url')),
        sort_order: whole(invalid('sort_order')),
        skills: v.array(memberSkillSchema(refs, who), malformed),
        allocations: allocationsSchema(refs, who, malformed),
        project_allocations: v.optional(
          projectAllocationsSchema(refs, who, invalid('project_allocations')),
          [],
        ),
        // A note the import cannot use is skipped.
        cell_notes: v.optional(
          v.array(
            v.fallback(v.nullable(record({ period_ref: v.string(), note: v.string() })), null),
            invalid('cell_notes'),
          ),
          [],
        ),
        time_off: v.optional(
          v.array(
            timeOffSchema(who),
            says(Step.organisation, `${who} has a malformed time-off section.`),
          ),
          [],
        ),
      });
    }),
  );
}

function memberSkillSchema(refs: References, who: string) {
  const badLevel = says(
    Step.organisation,
    (level) => `${who} has an invalid proficiency (${shownAsInFile(level)}) — must be 1-5.`,
  );
  return record({
    skill_ref: oneOf(
      refs.skills,
      says(Step.organisation, (ref) => `${who} references unknown skill ${quotedAsInFile(ref)}.`),
    ),
    // Proficiency is a level: a whole number.
    proficiency: v.pipe(between(1, 5, badLevel), v.integer(badLevel)),
  });
}

/**
 * A list of a member's many small entries (allocations, project allocations),
 * checked in one loop: a schema per entry costs too much for the hundreds of
 * thousands a large planner's file holds. Each entry reads as a record (a value
 * that is none as an empty one) and its fields are checked in the order given,
 * each with its own message, as a schema per entry would report them; the
 * entries come out as they stand.
 */
function entryList<T>(
  notList: Message,
  fields: readonly (readonly [
    field: string,
    valid: (value: unknown) => boolean,
    message: Message,
  ])[],
) {
  return v.pipe(
    // A list's entries are not copied: their fields are looked at below.
    v.custom<T[]>(Array.isArray, notList),
    v.rawCheck(({ dataset, addIssue }) => {
      if (!Array.isArray(dataset.value)) return;
      for (const item of dataset.value as unknown[]) {
        const entry = recordOf(item);
        for (const [field, valid, message] of fields) {
          const input = entry[field];
          if (!valid(input)) addIssue({ message: message({ input } as v.BaseIssue<unknown>) });
        }
      }
    }),
  );
}

/** A share of 0 to 100 percent, as `between(0, 100, …)` takes it. */
const isPercentage = (value: unknown) =>
  typeof value === 'number' && Number.isFinite(value) && value >= 0 && value <= 100;
const isOneOf = (refs: ReadonlySet<string>) => (value: unknown) => refs.has(value as string);

function allocationsSchema(refs: References, who: string, notList: Message) {
  const problem = (detail: (value: unknown) => string) => says(Step.organisation, detail);
  return entryList<{ period_ref: string; category_ref: string; percentage: number }>(notList, [
    [
      'period_ref',
      isOneOf(refs.periods),
      problem((ref) => `${who} references unknown period ${quotedAsInFile(ref)}.`),
    ],
    [
      'category_ref',
      isOneOf(refs.categories),
      problem((ref) => `${who} references unknown category ${quotedAsInFile(ref)}.`),
    ],
    [
      'percentage',
      isPercentage,
      problem((share) => `${who} has an allocation of ${shownAsInFile(share)}% — must be 0-100.`),
    ],
  ]);
}

/**
 * A member's project allocations: checked against the file's projects; in a
 * file without a projects list none can be resolved, so none is read.
 */
function projectAllocationsSchema(refs: References, who: string, notList: Message) {
  const problem = (detail: (value: unknown) => string) => says(Step.projects, detail);
  if (!refs.projects) {
    return v.array(
      v.pipe(
        v.unknown(),
        v.transform(() => null),
      ),
      notList,
    );
  }
  return entryList<{ project_ref: string; period_ref: string; percentage: number }>(notList, [
    [
      'project_ref',
      isOneOf(refs.projects),
      problem((ref) => `${who} references unknown project ${quotedAsInFile(ref)}.`),
    ],
    [
      'period_ref',
      isOneOf(refs.periods),
      problem(
        (ref) => `${who} has a project allocation for unknown period ${quotedAsInFile(ref)}.`,
      ),
    ],
    [
      'percentage',
      isPercentage,
      problem(
        (share) => `${who} has a project allocation of ${shownAsInFile(share)}% — must be 0-100.`,
      ),
    ],
  ]);
}

function timeOffSchema(who: string) {
  const invalidDates = says(Step.organisation, `${who} has a time-off entry with invalid dates.`);
  // Compared as texts: "yyyy-MM-dd" sorts by day.
  const hasDates = (entry: unknown) =>
    isObject(entry) &&
    isText(entry.start_date) &&
    isText(entry.end_date) &&
    entry.end_date >= entry.start_date;
  const invalid = stored(`${who} time off`);
  return v.pipe(
    v.unknown(),
    v.check(hasDates, invalidDates),
    record({
      start_date: day(invalid('start_date')),
      end_date: day(invalid('end_date')),
      // An empty or missing type is a holiday.
      type: v.pipe(
        v.nullish(text(invalid('type'))),
        v.transform((type) => type || 'holiday'),
      ),
      note: v.optional(text(invalid('note')), ''),
    }),
  );
}

function plannerSchema(refs: References) {
  const sectionMissing = says(
    Step.sections,
    'skills, periods, categories, or departments section is missing.',
  );
  const noName = says(Step.name, 'planner has no name.');
  const shortSprint = says(Step.sprintLength, 'sprint length must be a number of at least 1 day.');
  const longSprint = says(
    Step.values,
    `sprint length must be a whole number of days from 1 to ${MAX_SPRINT_LENGTH_DAYS}.`,
  );
  return v.pipe(
    v.unknown(),
    v.check(isObject, says(Step.planner, 'missing planner data.')),
    record({
      name: v.pipe(
        text(noName),
        v.check((name) => name.trim() !== '', noName),
      ),
      view_type: v.picklist(
        ['sprint', 'weekly', 'monthly'],
        says(Step.viewType, (type) => `unknown view type ${quotedAsInFile(type)}.`),
      ),
      start_date: day(stored('the planner')('start date')),
      sprint_length_days: v.pipe(
        finite(shortSprint),
        v.minValue(1, shortSprint),
        v.safeInteger(longSprint),
        v.maxValue(MAX_SPRINT_LENGTH_DAYS, longSprint),
      ),
      skills: v.array(skillSchema(), sectionMissing),
      periods: v.array(periodSchema(), sectionMissing),
      allocation_categories: v.array(categorySchema(), sectionMissing),
      projects: v.optional(
        v.array(projectSchema(), says(Step.projects, 'projects section is malformed.')),
        [],
      ),
      public_holidays: v.optional(
        v.array(holidaySchema(), says(Step.holidays, 'public holidays section is malformed.')),
        [],
      ),
      departments: v.array(departmentSchema(refs), sectionMissing),
    }),
  );
}

/**
 * The checks of one file's content (`planner` and everything in it). The
 * references the members' entries may name are taken from the file first.
 */
export function plannerContentSchema(file: unknown) {
  const planner = recordOf(recordOf(file).planner);
  return record({
    planner: plannerSchema({
      skills: refsOf(planner.skills),
      periods: refsOf(planner.periods),
      categories: refsOf(planner.allocation_categories),
      projects: planner.projects === undefined ? undefined : refsOf(planner.projects),
    }),
  });
}

/** The file's header, checked before its content: its format tag, then its version. */
export const plannerFileHeaderSchema = record({
  format: v.literal(PLANNER_FILE_FORMAT, 'Invalid file: not a Brenvale export file.'),
  version: v.literal(
    PLANNER_FILE_VERSION,
    (issue) => `Unsupported file version: ${shownAsInFile(issue.input)}`,
  ),
});

type Content = v.InferOutput<ReturnType<typeof plannerContentSchema>>;

/** A planner file as the export writes it and the import reads it after its checks. */
export type PlannerFile = v.InferOutput<typeof plannerFileHeaderSchema> & {
  /** When the content was built, ISO-8601 in UTC with milliseconds; the import ignores it. */
  exportedAt: string;
} & Content;
export type PlannerFilePlanner = Content['planner'];
export type PlannerFileMember =
  PlannerFilePlanner['departments'][number]['teams'][number]['members'][number];
