// Export and import of planner files against the real dev host: files written
// and read through the host's panels and file service, rows through its SQL.
import { rowAs } from '../../test-support/records';
import { readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { invoke, setBridgeTransport } from '../../bridge/invoke';
import { DATABASE_URL, getDatabase, type Database, type SqlValue } from '../database';
import { controlledTransport } from '../../test-support/controlledTransport';
import { setupDevhost, startDevhost, type Devhost } from '../../test-support/devhost';
import { countRows } from '../../test-support/plannerFixture';
import type { PlannerFile } from './plannerFileSchema';
import { samplePlannerFile } from './plannerFileFixture';
import { buildPlannerExport, exportPlannerToFile } from './plannerExport';
import { importPlannerFile, importPlannerFromFile } from './plannerImport';
import { readUserTextFile } from '../textFile';

// Some tests start hosts of their own.
const host = setupDevhost({ openDatabase: true });
beforeEach(() => setBridgeTransport(host().transport));

async function run(sql: string, values: SqlValue[] = []): Promise<number> {
  const db = await getDatabase();
  return (await db.execute(sql, values)).lastInsertId;
}

/**
 * Whether another connection holds the database's write lock: a write transaction
 * here is refused once the host's busy timeout has passed.
 */
async function writeLockHeld(db: Database): Promise<boolean> {
  try {
    await db.execute('BEGIN IMMEDIATE; ROLLBACK');
    return false;
  } catch (error) {
    if (error instanceof Error && /database is locked/.test(error.message)) return true;
    throw error;
  }
}

async function idOf(sql: string, values: SqlValue[]): Promise<number> {
  const db = await getDatabase();
  return (await db.select(sql, values, rowAs<{ id: number }>()))[0].id;
}

/** A planner with one of everything the file carries, and things it must leave out. */
async function createRichPlanner(name: string): Promise<number> {
  const p = await run(
    "INSERT INTO planners (name, view_type, sprint_length_days, start_date, auto_fill_default) VALUES ($1, 'weekly', 7, '2026-01-05', 0)",
    [name],
  );
  const eng = await run(
    'INSERT INTO departments (planner_id, name, sort_order) VALUES ($1, $2, 0)',
    [p, 'Engineering'],
  );
  await run('INSERT INTO departments (planner_id, name, sort_order) VALUES ($1, $2, 4)', [
    p,
    'Ops',
  ]);
  const core = await run(
    "INSERT INTO teams (department_id, name, color, sort_order) VALUES ($1, 'Core', '#ec4899', 0)",
    [eng],
  );
  await run(
    "INSERT INTO teams (department_id, name, color, sort_order) VALUES ($1, 'Idle', '#000000', 1)",
    [eng],
  );
  const member = (n: string, role: string, fte: number, order: number) =>
    run(
      'INSERT INTO team_members (team_id, name, role, fte, sort_order, auto_fill_periods) VALUES ($1, $2, $3, $4, $5, 1)',
      [core, n, role, fte, order],
    );
  const ada = await member('Ada', 'Lead', 0.5, 0);
  const bo = await member('Bo "B" <b>', '', 1, 2);
  await run("INSERT OR IGNORE INTO skill_categories (name, sort_order) VALUES ('Frontend', 1)");
  const frontend = await idOf("SELECT id FROM skill_categories WHERE name = 'Frontend'", []);
  const ts = await run(
    "INSERT INTO skills (name, category, color, category_id) VALUES ($1, 'Frontend', '#3b82f6', $2)",
    [`${name} TS`, frontend],
  );
  await run("INSERT INTO skills (name, category, color) VALUES ($1, 'General', '#64748b')", [
    `${name} unassigned`,
  ]);
  await run('INSERT INTO member_skills (member_id, skill_id, proficiency) VALUES ($1, $2, 5)', [
    ada,
    ts,
  ]);
  await run('INSERT INTO member_skills (member_id, skill_id, proficiency) VALUES ($1, $2, 2)', [
    bo,
    ts,
  ]);
  const periods: number[] = [];
  for (const [i, [start, end]] of [
    ['2026-01-05', '2026-01-11'],
    ['2026-01-12', '2026-01-18'],
  ].entries()) {
    periods.push(
      await run(
        'INSERT INTO periods (planner_id, name, start_date, end_date, sort_order, note) VALUES ($1, $2, $3, $4, $5, $6)',
        [p, `W${i + 2} 2026`, start, end, i, i === 0 ? 'Kick-off' : ''],
      ),
    );
  }
  const spikes = await run(
    "INSERT INTO allocation_categories (name, color, sort_order, kind) VALUES ($1, '#f97316', 20, 'delivery')",
    [`${name} Spikes`],
  );
  await run(
    "INSERT INTO allocation_categories (name, color, sort_order, kind) VALUES ($1, '#f97316', 21, 'overhead')",
    [`${name} Unused`],
  );
  const bau = await idOf("SELECT id FROM allocation_categories WHERE name = 'BAU'", []);
  const allocate = (m: number, period: number, category: number, percentage: number) =>
    run(
      'INSERT INTO allocations (member_id, period_id, category_id, percentage) VALUES ($1, $2, $3, $4)',
      [m, period, category, percentage],
    );
  await allocate(ada, periods[0], bau, 40);
  await allocate(ada, periods[0], spikes, 10);
  await allocate(bo, periods[1], bau, 0); // a stored zero survives the trip
  await run(
    "INSERT INTO time_off (member_id, start_date, end_date, type, note) VALUES ($1, '2026-01-06', '2026-01-07', 'sick', 'flu')",
    [ada],
  );
  await run(
    "INSERT INTO public_holidays (planner_id, date, name) VALUES ($1, '2026-01-01', 'New Year')",
    [p],
  );
  const apollo = await run(
    "INSERT INTO projects (planner_id, name, color, target_fte, start_date, end_date, sort_order) VALUES ($1, 'Apollo', '#10b981', 1.5, '2026-01-01', '2026-06-30', 0)",
    [p],
  );
  await run(
    "INSERT INTO projects (planner_id, name, color, sort_order) VALUES ($1, 'Zeus', '#8b5cf6', 1)",
    [p],
  );
  await run(
    'INSERT INTO project_allocations (member_id, period_id, project_id, percentage) VALUES ($1, $2, $3, 30)',
    [ada, periods[0], apollo],
  );
  await run(
    "INSERT INTO cell_notes (member_id, period_id, note) VALUES ($1, $2, ' mind the gap ')",
    [bo, periods[1]],
  );
  return p;
}

const withoutTime = (file: PlannerFile) => ({ ...file, exportedAt: '' });

describe('export and import round trip', () => {
  it('writes the file where the save panel says and imports it as an equal planner under a new id', async () => {
    const name = 'Trip: Q1/Core';
    const id = await createRichPlanner(name);
    const path = join(host().homeDir, 'trip.brvx');
    await host().pushDialogAnswers([path]);
    expect(await exportPlannerToFile(id, name)).toBe(true);
    const saved = (await host().dialogRequests()).at(-1);
    expect(saved).toMatchObject({
      kind: 'save',
      options: {
        defaultPath: `${name}.brvx`,
        filters: [{ name: 'Brenvale', extensions: ['brvx'] }],
      },
    });

    const text = await readFile(path, 'utf8');
    expect(text.charCodeAt(0)).toBe('{'.charCodeAt(0)); // no byte-order mark
    expect(text.endsWith('}')).toBe(true);
    const written = JSON.parse(text) as PlannerFile;
    expect(written.exportedAt).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    const exported = written.planner;
    // What the file leaves out: unused skills and non-default unused categories.
    expect(exported.skills.map((s) => s.name)).toEqual([`${name} TS`]);
    expect(exported.allocation_categories.map((c) => c.name)).toEqual([
      'BAU',
      'Sprint Ceremonies',
      'Project Work',
      'R&D',
      'Leave',
      'Training',
      'Other',
      `${name} Spikes`,
    ]);
    expect(exported.projects[1]).toMatchObject({
      target_fte: null,
      start_date: null,
      end_date: null,
    });
    expect(exported.departments.map((d) => d.teams.length)).toEqual([2, 0]);

    const skillsBefore = await countRows('SELECT COUNT(*) AS n FROM skills');
    const categoriesBefore = await countRows('SELECT COUNT(*) AS n FROM allocation_categories');
    await host().pushDialogAnswers([path]);
    const imported = await importPlannerFromFile();
    expect(imported).not.toBeNull();
    const newId = imported!.id;
    expect(newId).not.toBe(id);
    // The name is taken by the planner exported: the import is told apart.
    expect(imported).toMatchObject({ name: `${name} (2)`, takenName: name });
    const renamed = { ...written, planner: { ...written.planner, name: `${name} (2)` } };
    expect(withoutTime(await buildPlannerExport(newId))).toEqual(withoutTime(renamed));
    // Shared skills and categories are matched by name, not copied.
    expect(await countRows('SELECT COUNT(*) AS n FROM skills')).toBe(skillsBefore);
    expect(await countRows('SELECT COUNT(*) AS n FROM allocation_categories')).toBe(
      categoriesBefore,
    );
    // What the file does not carry takes the schema's defaults.
    expect(
      await countRows('SELECT auto_fill_default AS n FROM planners WHERE id = $1', [newId]),
    ).toBe(1);
    const opened = (await host().dialogRequests()).at(-1);
    expect(opened).toMatchObject({
      kind: 'open',
      options: { multiple: false, filters: [{ name: 'Brenvale', extensions: ['brvx'] }] },
    });

    // A second import is a third planner, under the next free name.
    await host().pushDialogAnswers([path]);
    const third = await importPlannerFromFile();
    expect(third).toMatchObject({ name: `${name} (3)`, takenName: name });
    expect(third!.id).not.toBe(newId);
    expect(await countRows('SELECT COUNT(*) AS n FROM planners WHERE name = $1', [name])).toBe(1);
  });

  it('rejects before any panel for a planner that does not exist; a cancelled panel writes nothing', async () => {
    const before = (await host().dialogRequests()).length;
    await expect(exportPlannerToFile(999_999, 'Ghost')).rejects.toThrow('Planner 999999 not found');
    expect(await host().dialogRequests()).toHaveLength(before);

    const id = await createRichPlanner('Cancelled');
    await host().pushDialogAnswers([null]);
    expect(await exportPlannerToFile(id, 'Cancelled')).toBe(false);
    await host().pushDialogAnswers([null]);
    expect(await importPlannerFromFile()).toBeNull();
  });

  it.each([
    [
      'two projects of one name',
      "UPDATE projects SET name = 'Same' WHERE planner_id = $1",
      'Two projects are named "Same", and a planner file needs each name once to import. ' +
        'Rename all but one of them, then export again.',
    ],
    [
      'two periods of one name',
      "UPDATE periods SET name = 'W1' WHERE planner_id = $1",
      'Two periods are named "W1", and a planner file needs each name once to import. ' +
        'Rename all but one of them, then export again.',
    ],
    [
      'a member with an FTE beyond 2',
      'UPDATE team_members SET fte = 2.5 WHERE name = $2 AND team_id IN (SELECT t.id FROM teams t ' +
        'JOIN departments d ON t.department_id = d.id WHERE d.planner_id = $1)',
      'This planner\'s file would not import: "Ada" has an invalid FTE (2.5). ' +
        'Correct that in the planner, then export again.',
    ],
  ])(
    'refuses, before the save panel, a planner whose file the import would refuse: %s',
    async (_name, change, message) => {
      const id = await createRichPlanner(`Unimportable ${_name}`);
      await run(change, change.includes('$2') ? [id, 'Ada'] : [id]);
      const before = (await host().dialogRequests()).length;
      await expect(exportPlannerToFile(id, 'Unimportable')).rejects.toThrow(new Error(message));
      expect(await host().dialogRequests()).toHaveLength(before);
    },
  );

  it('reports a failed write with the file service text', async () => {
    const id = await createRichPlanner('Unwritable');
    const path = join(host().homeDir, 'missing-dir', 'x.brvx');
    await host().pushDialogAnswers([path]);
    await expect(exportPlannerToFile(id, 'Unwritable')).rejects.toThrow(
      `failed to write bytes to file at path: ${path}`,
    );
  });
});

describe('import refusals', () => {
  const plannerCount = () => countRows('SELECT COUNT(*) AS n FROM planners');

  async function importText(text: string) {
    const path = join(host().homeDir, `import-${Math.random().toString(36).slice(2)}.brvx`);
    await writeFile(path, text);
    await host().pushDialogAnswers([path]);
    return (await importPlannerFromFile())?.id;
  }

  it.each([
    [
      'cut short',
      '{"format": "brenvale",',
      'The file is not a complete planner file (it ends early or is not JSON).',
    ],
    [
      'not JSON at all',
      'Name,Team\nAda,Platform\n',
      'The file is not a complete planner file (it ends early or is not JSON).',
    ],
    [
      'another format',
      '{"format": "other", "version": 1}',
      'Invalid file: not a Brenvale export file.',
    ],
    ['version as text', '{"format": "brenvale", "version": "1"}', 'Unsupported file version: "1"'],
    [
      'a failed check',
      '{"format": "brenvale", "version": 1}',
      'Invalid .brvx file: missing planner data.',
    ],
  ])('%s writes nothing', async (_name, text, message) => {
    const before = await plannerCount();
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await expect(importText(text)).rejects.toThrow(message);
    logged.mockRestore();
    expect(await plannerCount()).toBe(before);
  });

  it.each([
    [
      'a period ending before it starts',
      (file: PlannerFile) => {
        file.planner.periods[0].end_date = '2026-01-01';
      },
      'Invalid .brvx file: period "Sprint 1" ends before it starts (start "2026-01-05", end "2026-01-01").',
    ],
    [
      // Spelled as a JSON escape; the file itself is valid UTF-8.
      'a name holding a lone surrogate',
      (file: PlannerFile) => {
        file.planner.departments[0].teams[0].members[0].name = 'Ad\ud83da';
      },
      'Invalid .brvx file: the file holds text that cannot be stored ("Ad\ufffda").',
    ],
    [
      // SQLite ends a text read out of the file's rows at U+0000: "P\u0000t" would be stored as "P".
      'a name holding U+0000',
      (file: PlannerFile) => {
        file.planner.departments[0].teams[0].members[0].name = 'P\u0000t';
      },
      'Invalid .brvx file: the file holds text that cannot be stored ("P\ufffdt").',
    ],
  ])('refuses %s before writing anything', async (_name, change, message) => {
    const file = samplePlannerFile();
    file.planner.name = 'Refused file';
    change(file);
    const before = await plannerCount();
    await expect(importText(JSON.stringify(file))).rejects.toThrow(new Error(message));
    expect(await plannerCount()).toBe(before);
  });

  it('finds the built-in categories whatever the letter case of the file, making no copy', async () => {
    const file = samplePlannerFile();
    file.planner.name = 'Lower-case leave';
    file.planner.allocation_categories = [
      { _ref: 'cat:leave', name: 'leave', color: '#06b6d4', sort_order: 4, kind: 'absence' },
      {
        _ref: 'cat:PROJECT WORK',
        name: 'PROJECT WORK',
        color: '#000000',
        sort_order: 2,
        kind: 'delivery',
      },
    ];
    const member = file.planner.departments[0].teams[0].members[0];
    member.allocations = [
      { period_ref: file.planner.periods[0]._ref, category_ref: 'cat:leave', percentage: 20 },
      {
        period_ref: file.planner.periods[0]._ref,
        category_ref: 'cat:PROJECT WORK',
        percentage: 30,
      },
    ];
    const categoriesBefore = await countRows('SELECT COUNT(*) AS n FROM allocation_categories');
    const id = await importText(JSON.stringify(file));
    expect(await countRows('SELECT COUNT(*) AS n FROM allocation_categories')).toBe(
      categoriesBefore,
    );
    const db = await getDatabase();
    const stored = await db.select(
      'SELECT ac.name, a.percentage FROM allocations a ' +
        'JOIN allocation_categories ac ON a.category_id = ac.id ' +
        'JOIN periods p ON a.period_id = p.id WHERE p.planner_id = $1 ORDER BY ac.name',
      [id!],
      rowAs<{ name: string; percentage: number }>(),
    );
    expect(stored).toEqual([
      { name: 'Leave', percentage: 20 },
      { name: 'Project Work', percentage: 30 },
    ]);
  });

  it('imports a file with a byte-order mark like one without', async () => {
    const file = samplePlannerFile();
    file.planner.name = 'With BOM';
    const id = await importText(`\uFEFF${JSON.stringify(file)}`);
    expect(await countRows('SELECT COUNT(*) AS n FROM planners WHERE id = $1', [id!])).toBe(1);
  });

  it('refuses a text above the size limit', async () => {
    const path = join(host().homeDir, 'big.csv');
    await writeFile(path, 'x'.repeat(2000));
    await expect(readUserTextFile(path, 1000)).rejects.toThrow('The file is too large to import');
    expect(await readUserTextFile(path, 2000)).toHaveLength(2000);
  });

  it('stores nothing when a statement fails part-way, shared rows included, in one call', async () => {
    const file = samplePlannerFile();
    file.planner.name = 'Undone import';
    file.planner.skills[0] = { ...file.planner.skills[0], name: 'Undone skill' };
    // Two holidays on one date: the last statement of the import fails on the schema.
    file.planner.public_holidays = [
      { date: '2026-01-01', name: 'One' },
      { date: '2026-01-01', name: 'Two' },
    ];
    const tables = ['planners', 'periods', 'team_members', 'allocations', 'skills'];
    const counts = () =>
      Promise.all(tables.map((t) => countRows(`SELECT COUNT(*) AS n FROM ${t}`)));
    const before = await counts();
    const transport = controlledTransport(host().transport);
    setBridgeTransport(transport);
    await expect(importPlannerFile(file)).rejects.toThrow(/UNIQUE/);
    setBridgeTransport(host().transport);
    // The planners' names are read for a free one; the write is one call.
    expect(transport.calls.map((c) => c.op)).toEqual(['sql.select', 'sql.execute']);
    expect(await counts()).toEqual(before);
  });

  it('leaves no planner behind when the application is killed while it imports', async () => {
    const first = await startDevhost();
    let second: Devhost | undefined;
    try {
      setBridgeTransport(first.transport);
      await invoke('sql.load', { url: DATABASE_URL });
      const db = await getDatabase();
      // Holidays come last; each one keeps the import busy for long enough.
      const many = `[${Array.from({ length: 2000 }, (_, i) => i).join(',')}]`;
      await db.execute(
        'CREATE TRIGGER slow_holiday BEFORE INSERT ON public_holidays BEGIN ' +
          `SELECT count(*) FROM json_each('${many}') a, json_each('${many}') b, json_each('${many}') c; END`,
      );
      const file = samplePlannerFile();
      file.planner.name = 'Killed import';
      const importing = importPlannerFile(file).catch((error: unknown) => error);
      // The kill comes once the import's transaction holds the database, stuck in the trigger.
      while (!(await writeLockHeld(db))) await new Promise((resolve) => setTimeout(resolve, 20));
      await first.kill();
      expect(await importing).toBeInstanceOf(Error);

      second = await startDevhost({ configDir: first.configDir, homeDir: first.homeDir });
      setBridgeTransport(second.transport);
      await invoke('sql.load', { url: DATABASE_URL });
      for (const table of ['planners', 'periods', 'departments', 'team_members', 'skills']) {
        expect(await countRows(`SELECT COUNT(*) AS n FROM ${table}`), table).toBe(0);
      }
    } finally {
      setBridgeTransport(host().transport);
      await second?.stop();
      await first.stop();
    }
  });
});

describe('import into another database', () => {
  it('creates the file’s skills and non-seeded categories, matching the seeded ones by exact name', async () => {
    const other = await startDevhost();
    try {
      setBridgeTransport(other.transport);
      await invoke('sql.load', { url: DATABASE_URL });
      const file = samplePlannerFile();
      file.planner.skills.push({
        _ref: 'skill:Docs',
        name: 'Docs',
        category: 'General',
        color: '#64748b',
      });
      file.planner.allocation_categories.push({
        _ref: 'cat:bau',
        name: 'bau',
        color: '#000000',
        sort_order: 9,
        kind: 'strange',
      });
      file.planner.departments[0].teams[0].members[0].allocations.push({
        period_ref: 'period:Sprint 1',
        category_ref: 'cat:bau',
        percentage: 5,
      });
      const id = await importPlannerFile(file);
      const db = await getDatabase();
      const skills = await db.select(
        'SELECT name, category, category_id FROM skills ORDER BY name',
        [],
        rowAs<{
          name: string;
          category: string;
          category_id: number | null;
        }>(),
      );
      const general = await idOf("SELECT id FROM skill_categories WHERE name = 'General'", []);
      // A category text that names no skill category gets no reference; none is created.
      expect(skills).toEqual([
        { name: 'Docs', category: 'General', category_id: general },
        { name: 'Go', category: 'Backend', category_id: null },
      ]);
      expect(await countRows('SELECT COUNT(*) AS n FROM skill_categories')).toBe(1);
      // "BAU" is the seeded row; "bau" differs in case, so it is new, not default, of kind delivery.
      const categories = await db.select(
        'SELECT name, is_default, kind FROM allocation_categories WHERE is_default = 0',
        [],
        rowAs<{ name: string; is_default: number; kind: string }>(),
      );
      expect(categories).toEqual([{ name: 'bau', is_default: 0, kind: 'delivery' }]);
      const exported = await buildPlannerExport(id);
      expect(exported.planner.departments[0].teams[0].members[0]).toMatchObject({
        time_off: [{ start_date: '2026-01-06', end_date: '2026-01-07', type: 'sick', note: '' }],
        cell_notes: [{ period_ref: 'period:Sprint 1', note: 'on call' }],
      });
    } finally {
      setBridgeTransport(host().transport);
      await other.stop();
    }
  });

  it.each([
    ['whole numbers and hundredths', [0, 0.01, 12.5, 33.33, 100], 2],
    ['a percentage finer than hundredths', [12.5, 33.333, 50], 2],
    ['a project beyond the first 128', [40, 60], 130],
  ])(
    'stores every percentage exactly as the file gives it, the later of two for a cell: %s',
    async (_case, percentages, projects) => {
      const file = samplePlannerFile();
      file.planner.name = `Percentages ${projects} ${percentages.join(' ')}`;
      const [sprint] = file.planner.periods;
      file.planner.periods = percentages.map((_, i) => ({
        ...sprint,
        _ref: `period:${i}`,
        name: `Sprint ${i + 1}`,
        sort_order: i,
      }));
      file.planner.projects = Array.from({ length: projects }, (_, i) => ({
        ...file.planner.projects[0],
        _ref: `project:${i}`,
        name: `Project ${i}`,
        sort_order: i,
      }));
      const member = file.planner.departments[0].teams[0].members[0];
      const last = `project:${projects - 1}`;
      member.allocations = [
        { period_ref: 'period:0', category_ref: 'cat:BAU', percentage: 99 },
        ...percentages.map((percentage, i) => ({
          period_ref: `period:${i}`,
          category_ref: 'cat:BAU',
          percentage,
        })),
      ];
      member.project_allocations = percentages.map((percentage, i) => ({
        project_ref: last,
        period_ref: `period:${i}`,
        percentage,
      }));
      const id = await importPlannerFile(file);
      const db = await getDatabase();
      const stored = (table: string, extra = '') =>
        db.select(
          `SELECT t.percentage FROM ${table} t JOIN periods p ON p.id = t.period_id ${extra} ` +
            'WHERE p.planner_id = $1 ORDER BY p.sort_order',
          [id],
          rowAs<{ percentage: number }>(),
        );
      expect((await stored('allocations')).map((row) => row.percentage)).toEqual(percentages);
      const onLast = `JOIN projects pr ON pr.id = t.project_id AND pr.name = 'Project ${projects - 1}'`;
      expect((await stored('project_allocations', onLast)).map((row) => row.percentage)).toEqual(
        percentages,
      );
    },
  );

  it('skips unresolvable notes and project allocations, and stores an empty time-off type as holiday', async () => {
    const file = samplePlannerFile();
    file.planner.name = 'Skips';
    delete (file.planner as Partial<PlannerFile['planner']>).projects;
    const member = file.planner.departments[0].teams[0].members[0];
    member.time_off[0].type = '';
    member.cell_notes = [
      { period_ref: 'period:Nope', note: 'lost' },
      { period_ref: 'period:Sprint 1', note: '' },
    ];
    const id = await importPlannerFile(file);
    const exported = (await buildPlannerExport(id)).planner.departments[0].teams[0].members[0];
    expect(exported.cell_notes).toEqual([]);
    expect(exported.project_allocations).toEqual([]);
    expect(exported.time_off[0].type).toBe('holiday');
  });
});
