import { describe, expect, it } from 'vitest';
import { checkPlannerFileHeader, validatePlannerFile } from './plannerFileCheck';
import { samplePlannerFile } from './plannerFileFixture';

const REMOVE = Symbol('remove');
type Path = (string | number)[];

/** The file (the sample by default) with one value replaced (or removed) at the path. */
function fileWith(path: Path, value: unknown, from: unknown = samplePlannerFile()): unknown {
  const file = JSON.parse(JSON.stringify(from)) as Record<string | number, unknown>;
  let node = file;
  for (const key of path.slice(0, -1)) node = node[key] as Record<string | number, unknown>;
  const last = path[path.length - 1];
  if (value === REMOVE) delete node[last];
  else node[last] = value;
  return file;
}

const P = ['planner'];
const MEMBER = [...P, 'departments', 0, 'teams', 0, 'members', 0];
const sampleMember = () => samplePlannerFile().planner.departments[0].teams[0].members[0];

describe('checkPlannerFileHeader', () => {
  it.each([
    [{ format: 'brenvale', version: 1 }, null],
    [{ format: 'Brenvale', version: 1 }, 'Invalid file: not a Brenvale export file.'],
    [{ version: 1 }, 'Invalid file: not a Brenvale export file.'],
    [null, 'Invalid file: not a Brenvale export file.'],
    [['brenvale'], 'Invalid file: not a Brenvale export file.'],
    [{ format: 'brenvale', version: '1' }, 'Unsupported file version: "1"'],
    [{ format: 'brenvale', version: 2 }, 'Unsupported file version: 2'],
    [{ format: 'brenvale' }, 'Unsupported file version: undefined'],
  ])('%j', (file, message) => {
    if (message === null) expect(() => checkPlannerFileHeader(file)).not.toThrow();
    else expect(() => checkPlannerFileHeader(file)).toThrow(new Error(message));
  });
});

describe('validatePlannerFile', () => {
  it('passes the sample, a file without the optional lists, and FTE 0 and 2', () => {
    expect(() => validatePlannerFile(samplePlannerFile())).not.toThrow();
    let file = fileWith([...P, 'projects'], REMOVE);
    file = { ...(file as object) };
    expect(() => validatePlannerFile(fileWith([...P, 'public_holidays'], REMOVE))).not.toThrow();
    for (const key of ['time_off', 'project_allocations', 'cell_notes']) {
      expect(() => validatePlannerFile(fileWith([...MEMBER, key], REMOVE))).not.toThrow();
    }
    // Project allocations of a file without projects pass unchecked.
    expect(() => validatePlannerFile(file)).not.toThrow();
    expect(() => validatePlannerFile(fileWith([...MEMBER, 'fte'], 0))).not.toThrow();
    expect(() => validatePlannerFile(fileWith([...MEMBER, 'fte'], 2))).not.toThrow();
    // What the import defaults: no period note, an empty time-off type.
    expect(() => validatePlannerFile(fileWith([...P, 'periods', 0, 'note'], REMOVE))).not.toThrow();
    expect(() =>
      validatePlannerFile(fileWith([...MEMBER, 'time_off', 0, 'type'], '')),
    ).not.toThrow();
  });

  const twoOf = <T>(entry: T) => [entry, entry];
  const skills = samplePlannerFile().planner.skills;
  const periods = samplePlannerFile().planner.periods;
  const categories = samplePlannerFile().planner.allocation_categories;
  const projects = samplePlannerFile().planner.projects;

  it.each<[string, Path, unknown, string]>([
    ['no planner', [...P], REMOVE, 'missing planner data.'],
    ['planner is a list', [...P], [], 'missing planner data.'],
    ['name missing', [...P, 'name'], REMOVE, 'planner has no name.'],
    ['name blank', [...P, 'name'], '  ', 'planner has no name.'],
    ['name a number', [...P, 'name'], 7, 'planner has no name.'],
    ['view type', [...P, 'view_type'], 'daily', 'unknown view type "daily".'],
    ['view type missing', [...P, 'view_type'], REMOVE, 'unknown view type "undefined".'],
    [
      'sprint length 0',
      [...P, 'sprint_length_days'],
      0,
      'sprint length must be a number of at least 1 day.',
    ],
    [
      'sprint length text',
      [...P, 'sprint_length_days'],
      '14',
      'sprint length must be a number of at least 1 day.',
    ],
    [
      'skills missing',
      [...P, 'skills'],
      REMOVE,
      'skills, periods, categories, or departments section is missing.',
    ],
    [
      'departments not a list',
      [...P, 'departments'],
      {},
      'skills, periods, categories, or departments section is missing.',
    ],
    [
      'skill without reference',
      [...P, 'skills', 0, '_ref'],
      REMOVE,
      'a skill entry is missing its reference.',
    ],
    [
      'period entry not an object',
      [...P, 'periods', 0],
      5,
      'a period entry is missing its reference.',
    ],
    [
      'category reference a number',
      [...P, 'allocation_categories', 0, '_ref'],
      1,
      'a category entry is missing its reference.',
    ],
    [
      'duplicate skill',
      [...P, 'skills'],
      twoOf(skills[0]),
      'duplicate skill "Go" — names must be unique to import safely.',
    ],
    [
      'duplicate period',
      [...P, 'periods'],
      twoOf(periods[0]),
      'duplicate period "Sprint 1" — names must be unique to import safely.',
    ],
    [
      'duplicate category, named after the last colon',
      [...P, 'allocation_categories'],
      twoOf({ ...categories[0], _ref: 'cat:a:b' }),
      'duplicate category "b" — names must be unique to import safely.',
    ],
    [
      'period without end',
      [...P, 'periods', 0, 'end_date'],
      REMOVE,
      'a period is missing its name or dates.',
    ],
    [
      'department without teams',
      [...P, 'departments', 0, 'teams'],
      REMOVE,
      'a department entry is malformed.',
    ],
    ['department not an object', [...P, 'departments', 0], 'x', 'a department entry is malformed.'],
    [
      'team without members',
      [...P, 'departments', 0, 'teams', 0, 'members'],
      null,
      'a team in "Engineering" is malformed.',
    ],
    ['member without name', [...MEMBER, 'name'], REMOVE, 'a member in "Platform" is malformed.'],
    ['member skills not a list', [...MEMBER, 'skills'], {}, 'a member in "Platform" is malformed.'],
    ['FTE 2.5', [...MEMBER, 'fte'], 2.5, '"Ada" has an invalid FTE (2.5).'],
    ['FTE negative', [...MEMBER, 'fte'], -0.1, '"Ada" has an invalid FTE (-0.1).'],
    ['FTE text', [...MEMBER, 'fte'], '1', '"Ada" has an invalid FTE ("1").'],
    ['FTE missing', [...MEMBER, 'fte'], REMOVE, '"Ada" has an invalid FTE (undefined).'],
    // values as they stand in the file: never "[object Object]"
    ['FTE an object', [...MEMBER, 'fte'], { n: 1 }, '"Ada" has an invalid FTE ({"n":1}).'],
    [
      'proficiency text',
      [...MEMBER, 'skills', 0, 'proficiency'],
      '3',
      '"Ada" has an invalid proficiency ("3") — must be 1-5.',
    ],
    [
      'skill reference an object',
      [...MEMBER, 'skills', 0, 'skill_ref'],
      { ref: 'skill:Go' },
      '"Ada" references unknown skill {"ref":"skill:Go"}.',
    ],
    [
      'unknown skill',
      [...MEMBER, 'skills', 0, 'skill_ref'],
      'skill:Rust',
      '"Ada" references unknown skill "skill:Rust".',
    ],
    [
      'proficiency 6',
      [...MEMBER, 'skills', 0, 'proficiency'],
      6,
      '"Ada" has an invalid proficiency (6) — must be 1-5.',
    ],
    [
      'proficiency not whole',
      [...MEMBER, 'skills', 0, 'proficiency'],
      2.5,
      '"Ada" has an invalid proficiency (2.5) — must be 1-5.',
    ],
    [
      'unknown period',
      [...MEMBER, 'allocations', 0, 'period_ref'],
      'period:Sprint 9',
      '"Ada" references unknown period "period:Sprint 9".',
    ],
    [
      'unknown category',
      [...MEMBER, 'allocations', 0, 'category_ref'],
      'cat:bau',
      '"Ada" references unknown category "cat:bau".',
    ],
    [
      'allocation above 100',
      [...MEMBER, 'allocations', 0, 'percentage'],
      100.5,
      '"Ada" has an allocation of 100.5% — must be 0-100.',
    ],
    [
      'time off not a list',
      [...MEMBER, 'time_off'],
      'none',
      '"Ada" has a malformed time-off section.',
    ],
    [
      'time off ending before it starts',
      [...MEMBER, 'time_off', 0, 'end_date'],
      '2026-01-05',
      '"Ada" has a time-off entry with invalid dates.',
    ],
    [
      'time off without start',
      [...MEMBER, 'time_off', 0, 'start_date'],
      REMOVE,
      '"Ada" has a time-off entry with invalid dates.',
    ],
    ['holidays not a list', [...P, 'public_holidays'], {}, 'public holidays section is malformed.'],
    [
      'holiday without name',
      [...P, 'public_holidays', 0, 'name'],
      REMOVE,
      'a public holiday entry is malformed.',
    ],
    ['projects not a list', [...P, 'projects'], 'x', 'projects section is malformed.'],
    [
      'duplicate project',
      [...P, 'projects'],
      twoOf(projects[0]),
      'duplicate project "Apollo" — names must be unique to import safely.',
    ],
    [
      'unknown project',
      [...MEMBER, 'project_allocations', 0, 'project_ref'],
      'project:Zeus',
      '"Ada" references unknown project "project:Zeus".',
    ],
    [
      'project allocation for unknown period',
      [...MEMBER, 'project_allocations', 0, 'period_ref'],
      'period:X',
      '"Ada" has a project allocation for unknown period "period:X".',
    ],
    [
      'project allocation below 0',
      [...MEMBER, 'project_allocations', 0, 'percentage'],
      -5,
      '"Ada" has a project allocation of -5% — must be 0-100.',
    ],
    // Values the structural checks leave open, checked before anything is stored.
    [
      'planner start date',
      [...P, 'start_date'],
      '2026-02-30',
      'the planner has an invalid start date ("2026-02-30").',
    ],
    [
      'sprint length not whole',
      [...P, 'sprint_length_days'],
      1.5,
      'sprint length must be a whole number of days from 1 to 365.',
    ],
    [
      'team colour carrying a declaration',
      [...P, 'departments', 0, 'teams', 0, 'color'],
      'red;background:url(https://example.com/x)',
      'team "Platform" has an invalid color ("red;background:url(https://example.com/x)").',
    ],
    [
      'skill colour missing',
      [...P, 'skills', 0, 'color'],
      REMOVE,
      'skill "Go" has an invalid color (undefined).',
    ],
    [
      'period date not a day',
      [...P, 'periods', 0, 'start_date'],
      'soon',
      'period "Sprint 1" has an invalid start_date ("soon").',
    ],
    [
      'period ending before it starts',
      [...P, 'periods', 0, 'end_date'],
      '2026-01-04',
      'period "Sprint 1" ends before it starts (start "2026-01-05", end "2026-01-04").',
    ],
    [
      'member name with a lone surrogate',
      [...MEMBER, 'name'],
      'Ad\ud800a',
      'the file holds text that cannot be stored ("Ad\ufffda").',
    ],
    [
      'member name holding U+0000',
      [...MEMBER, 'name'],
      'P\u0000t',
      'the file holds text that cannot be stored ("P\ufffdt").',
    ],
    [
      'note deep in a member with a lone low surrogate',
      [...MEMBER, 'cell_notes', 0, 'note'],
      '\udc00',
      'the file holds text that cannot be stored ("\ufffd").',
    ],
    [
      'category sort order text',
      [...P, 'allocation_categories', 0, 'sort_order'],
      '0',
      'category "BAU" has an invalid sort_order ("0").',
    ],
    [
      'project target negative',
      [...P, 'projects', 0, 'target_fte'],
      -1,
      'project "Apollo" has an invalid target_fte (-1).',
    ],
    [
      'holiday date',
      [...P, 'public_holidays', 0, 'date'],
      '01/01/2026',
      `public holiday "New Year's Day" has an invalid date ("01/01/2026").`,
    ],
    [
      'department sort order missing',
      [...P, 'departments', 0, 'sort_order'],
      REMOVE,
      'department "Engineering" has an invalid sort_order (undefined).',
    ],
    ['member role an object', [...MEMBER, 'role'], {}, '"Ada" has an invalid role ({}).'],
    [
      'cell notes not a list',
      [...MEMBER, 'cell_notes'],
      'x',
      '"Ada" has an invalid cell_notes ("x").',
    ],
    [
      'time off type a number',
      [...MEMBER, 'time_off', 0, 'type'],
      3,
      '"Ada" time off has an invalid type (3).',
    ],
  ])('%s', (_name, path, value, detail) => {
    expect(() => validatePlannerFile(fileWith(path, value))).toThrow(
      new Error(`Invalid .brvx file: ${detail}`),
    );
  });

  it('reports members in file order, each completely before the next', () => {
    const file = samplePlannerFile();
    const team = file.planner.departments[0].teams[0];
    const bo = { ...sampleMember(), _ref: 'member:x', name: 'Bo', fte: 3 };
    team.members = [
      {
        ...sampleMember(),
        allocations: [{ period_ref: 'period:?', category_ref: 'cat:BAU', percentage: 1 }],
      },
      bo,
    ];
    expect(() => validatePlannerFile(file)).toThrow('"Ada" references unknown period "period:?".');
  });

  it.each<[string, [Path, unknown][], string]>([
    [
      'a member check before a stored value earlier in the file',
      [
        [[...MEMBER, 'role'], 5],
        [
          [...P, 'departments', 0, 'teams', 0, 'members', 1],
          { ...sampleMember(), name: 'Bo', fte: 3 },
        ],
      ],
      '"Bo" has an invalid FTE (3).',
    ],
    [
      'the sections before a reference of the first list',
      [
        [[...P, 'skills', 0, '_ref'], REMOVE],
        [[...P, 'departments'], 'x'],
      ],
      'skills, periods, categories, or departments section is missing.',
    ],
    [
      'every reference before the period names',
      [
        [[...P, 'periods', 0, 'name'], REMOVE],
        [[...P, 'allocation_categories', 0, '_ref'], 7],
      ],
      'a category entry is missing its reference.',
    ],
    [
      'the first of a missing and a duplicate reference in list order',
      [
        [
          [...P, 'skills'],
          [...skills, ...skills, { name: 'x' }],
        ],
      ],
      'duplicate skill "Go" — names must be unique to import safely.',
    ],
    [
      'holidays before project references',
      [
        [[...P, 'projects', 0, '_ref'], REMOVE],
        [[...P, 'public_holidays', 0, 'date'], 1],
      ],
      'a public holiday entry is malformed.',
    ],
    [
      'a stored value before a text that cannot be stored',
      [
        [[...P, 'name'], 'Plan \ud800'],
        [[...MEMBER, 'sort_order'], 'x'],
      ],
      '"Ada" has an invalid sort_order ("x").',
    ],
  ])('reports %s', (_name, changes, detail) => {
    let file: unknown = samplePlannerFile();
    const team = (file as ReturnType<typeof samplePlannerFile>).planner.departments[0].teams[0];
    team.members.push({ ...sampleMember(), _ref: 'member:Bo', name: 'Bo' });
    for (const [path, value] of changes) file = fileWith(path, value, file);
    expect(() => validatePlannerFile(file)).toThrow(new Error(`Invalid .brvx file: ${detail}`));
  });

  it('reads what the import stores: defaults for what may be absent, none of what it cannot use', () => {
    let file: unknown = samplePlannerFile();
    for (const [path, value] of [
      [[...P, 'public_holidays'], REMOVE],
      [[...P, 'periods', 0, 'note'], REMOVE],
      [[...P, 'allocation_categories', 0, 'kind'], 3],
      [[...MEMBER, 'time_off', 0, 'type'], null],
      [[...MEMBER, 'time_off', 0, 'note'], REMOVE],
      [
        [...MEMBER, 'cell_notes'],
        [{ period_ref: 'period:Sprint 1', note: 'x' }, null, 4, {}],
      ],
      [[...MEMBER, 'extra'], 'ignored'],
    ] as [Path, unknown][]) {
      file = fileWith(path, value, file);
    }
    const { planner } = validatePlannerFile(file);
    const member = planner.departments[0].teams[0].members[0];
    expect(planner.public_holidays).toEqual([]);
    expect(planner.periods[0].note).toBe('');
    expect(planner.allocation_categories[0].kind).toBe('');
    expect(member.time_off[0]).toMatchObject({ type: 'holiday', note: '' });
    expect(member.cell_notes).toEqual([
      { period_ref: 'period:Sprint 1', note: 'x' },
      null,
      null,
      null,
    ]);
    expect(member).not.toHaveProperty('extra');
    expect(member.project_allocations).toHaveLength(1);

    // Without a projects list no project allocation can be resolved, whatever it holds.
    const noProjects = fileWith(
      [...P, 'projects'],
      REMOVE,
      fileWith([...MEMBER, 'project_allocations'], [null, 5, { percentage: 900 }]),
    );
    const read = validatePlannerFile(noProjects).planner;
    expect(read.projects).toEqual([]);
    expect(read.departments[0].teams[0].members[0].project_allocations).toEqual([null, null, null]);
  });

  it('passes a one-day period and texts with paired surrogates', () => {
    const file = fileWith([...P, 'periods', 0, 'end_date'], '2026-01-05');
    (file as ReturnType<typeof samplePlannerFile>).planner.name = 'Plan 🚀 𝔘';
    expect(() => validatePlannerFile(file)).not.toThrow();
  });

  // The JSON text decides whether the texts are walked: each spelling must give the walk's answer.
  it.each<[string, string, string | null]>([
    ['a lone surrogate as an escape', '"Ad\\ud800a"', 'Ad\ufffda'],
    ['a lone low surrogate in capitals', '"\\uDC00"', '\ufffd'],
    ['U+0000 as an escape', '"P\\u0000t"', 'P\ufffdt'],
    ['a lone surrogate as it stands', '"Ad\ud800a"', 'Ad\ufffda'],
    ['an escaped backslash before u0000', '"C:\\\\u0000"', null],
    ['a pair as escapes', '"Plan \\ud83d\\ude80"', null],
    ['a pair as it stands', '"Plan 🚀"', null],
    ['other escapes', '"Tab\\tand \\"quote\\""', null],
  ])('checks the texts of a file written with %s', (_name, nameJson, unstorable) => {
    const text = JSON.stringify(samplePlannerFile()).replace('"Ada"', nameJson);
    const check = () => validatePlannerFile(JSON.parse(text), { fromText: text });
    if (unstorable === null) expect(check).not.toThrow();
    else
      expect(check).toThrow(
        new Error(
          `Invalid .brvx file: the file holds text that cannot be stored ("${unstorable}").`,
        ),
      );
  });

  it('cuts a long value short in its message', () => {
    const file = fileWith([...P, 'view_type'], 'x'.repeat(10_000));
    expect(() => validatePlannerFile(file)).toThrow(`unknown view type "${'x'.repeat(80)}…".`);
  });
});
