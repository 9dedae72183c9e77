// The data-access functions against the real SQL service of the dev host.
import { describe, expect, it, vi } from 'vitest';
import { invoke, setBridgeTransport } from '../bridge/invoke';
import { controlledTransport } from '../test-support/controlledTransport';
import { setupDevhost, startDevhost } from '../test-support/devhost';
import { DATABASE_URL, getDatabase } from './database';
import {
  countRows,
  createPlannerFixture,
  onlySeededCategories,
  refuseRows,
  storedAllocations,
} from '../test-support/plannerFixture';
import {
  dbApplyAllocations,
  dbCopyPeriodAllocations,
  dbListAllocationValues,
  dbListAllocations,
  dbListCellNotes,
  dbSetAllocation,
  dbSetCellNote,
} from './allocations';
import {
  dbImportPublicHolidays,
  dbInsertPublicHoliday,
  dbInsertTimeOff,
  dbListPlannerMemberIds,
  dbListPublicHolidays,
  dbListTimeOff,
} from './absences';
import {
  dbCountCategoryAllocations,
  dbDeleteCategory,
  dbInsertCategory,
  dbListCategories,
} from './categories';
import {
  dbDeleteDepartment,
  dbDeleteMember,
  dbDeleteTeam,
  dbInsertDepartment,
  dbInsertMember,
  dbInsertTeam,
  dbListDepartments,
  dbListMembers,
  dbListOrganisation,
  dbListTeams,
  dbSetMemberSortOrder,
} from './organisation';
import { dbDeletePeriod, dbListPeriods, dbUpdatePeriod } from './periods';
import { dbDeletePlanner, dbGetPlanner, dbInsertPlanner } from './planners';
import { dbInsertProject, dbListProjectAllocations, dbSetProjectAllocation } from './projects';
import { dbGetSetting, dbUpsertSetting, persistSetting } from './settings';
import {
  dbAssignSkill,
  dbDeleteSkillCategory,
  dbInsertSkill,
  dbInsertSkillCategory,
  dbListMemberSkills,
  dbListSkillCategories,
  dbListSkills,
  dbRenameSkillCategory,
} from './skills';

// One test starts a host of its own.
const host = setupDevhost({ openDatabase: true });

describe('sort orders', () => {
  const newPlanner = () => dbInsertPlanner('Sort', 'sprint', 14, '2026-01-05');
  it.each([
    {
      siblings: 'departments of a planner',
      parent: newPlanner,
      insert: (parent: number, i: number) => dbInsertDepartment(parent, `D${i}`),
      list: dbListDepartments,
      remove: dbDeleteDepartment,
    },
    {
      siblings: 'teams of a department',
      parent: async () => dbInsertDepartment(await newPlanner(), 'D'),
      insert: (parent: number, i: number) => dbInsertTeam(parent, `T${i}`, '#6366f1'),
      list: dbListTeams,
      remove: dbDeleteTeam,
    },
    {
      siblings: 'members of a team',
      parent: async () =>
        dbInsertTeam(await dbInsertDepartment(await newPlanner(), 'D'), 'T', '#6366f1'),
      insert: (parent: number, i: number) => dbInsertMember(parent, `M${i}`, '', 1),
      list: dbListMembers,
      remove: dbDeleteMember,
    },
  ])('$siblings follow the largest sort order and keep gaps', async (c) => {
    for (const [deleted, expectedNext] of [
      [0, 3],
      [2, 2],
    ]) {
      const parent = await c.parent();
      const ids = [await c.insert(parent, 0), await c.insert(parent, 1), await c.insert(parent, 2)];
      expect((await c.list(parent)).map((row) => row.sort_order)).toEqual([0, 1, 2]);
      await c.remove(ids[deleted]);
      const added = await c.insert(parent, 3);
      expect((await c.list(parent)).find((r) => r.id === added)?.sort_order).toBe(expectedNext);
    }
  });

  it('reads the organisation tree at once in the order of the reads level by level', async () => {
    const p = await createPlannerFixture('Tree', { members: 3 });
    await createPlannerFixture('Tree other');
    const second = await dbInsertDepartment(p.plannerId, 'Second');
    await dbInsertDepartment(p.plannerId, 'Empty');
    const late = await dbInsertTeam(second, 'Late', '#000000');
    const early = await dbInsertTeam(second, 'Early', '#ffffff');
    await dbInsertTeam(p.departmentId, 'No members', '#123456');
    await dbInsertMember(early, 'Only', 'Lead', 0.5);
    // Equal sort orders, and a member moved first.
    const [x, y, z] = p.memberIds;
    await dbSetMemberSortOrder(z, 0);
    await dbSetMemberSortOrder(x, 1);
    await dbSetMemberSortOrder(y, 1);
    const db = await getDatabase();
    await db.execute('UPDATE teams SET sort_order = 0 WHERE id IN ($1, $2)', [late, early]);

    const levelByLevel = [];
    for (const row of await dbListDepartments(p.plannerId)) {
      const teams = [];
      for (const team of await dbListTeams(row.id)) {
        teams.push({ ...team, members: await dbListMembers(team.id) });
      }
      levelByLevel.push({ ...row, teams });
    }
    const tree = await dbListOrganisation(p.plannerId);
    expect(tree).toEqual(levelByLevel);
    expect(tree.map((d) => d.teams.map((t) => [t.name, t.members.map((m) => m.name)]))).toEqual([
      [
        ['Platform', ['M2', 'M0', 'M1']],
        ['No members', []],
      ],
      [
        ['Late', []],
        ['Early', ['Only']],
      ],
      [],
    ]);
    expect(await dbListOrganisation(p.plannerId + 1000)).toEqual([]);
  });

  it('gives the first department, team and member sort order 0', async () => {
    const planner = await createPlannerFixture('Firsts', { members: 1 });
    expect((await dbListDepartments(planner.plannerId))[0].sort_order).toBe(0);
    expect((await dbListTeams(planner.departmentId))[0].sort_order).toBe(0);
    expect((await dbListMembers(planner.teamId))[0].sort_order).toBe(0);
  });

  it('puts a new category after the seeded seven, not as a default', async () => {
    await onlySeededCategories();
    const before = await dbListCategories();
    expect(before.map((c) => c.sort_order)).toEqual([0, 1, 2, 3, 4, 5, 6]);
    const id = await dbInsertCategory('Support', '#ef4444', 'overhead');
    const added = (await dbListCategories()).find((c) => c.id === id)!;
    expect(added).toMatchObject({ sort_order: 7, is_default: 0, kind: 'overhead' });
    await dbDeleteCategory(id);
  });

  it('puts the first skill category after "General" (999)', async () => {
    const id = await dbInsertSkillCategory('Backend');
    const categories = await dbListSkillCategories();
    expect(categories.map((c) => [c.name, c.sort_order])).toEqual([
      ['General', 999],
      ['Backend', 1000],
    ]);
    await dbDeleteSkillCategory(id);
  });
});

describe('allocations', () => {
  it('upserts in place, deletes at 0 or below, and refuses above 100', async () => {
    const p = await createPlannerFixture('Upserts');
    const [m] = p.memberIds;
    const [period] = p.periodIds;
    const rowId = async () => (await dbListAllocations(p.plannerId))[0]?.id;

    await dbSetAllocation(m, period, 1, 0); // no row: nothing happens
    expect(await storedAllocations(p.plannerId)).toEqual(new Map());
    await dbSetAllocation(m, period, 1, 40);
    const id = await rowId();
    await dbSetAllocation(m, period, 1, 60);
    expect(await rowId()).toBe(id);
    expect(await storedAllocations(p.plannerId)).toEqual(new Map([[`${m}-${period}-1`, 60]]));

    await expect(dbSetAllocation(m, period, 1, 150)).rejects.toThrow(/CHECK/i);
    expect(await storedAllocations(p.plannerId)).toEqual(new Map([[`${m}-${period}-1`, 60]]));

    await dbSetAllocation(m, period, 1, -5);
    expect(await storedAllocations(p.plannerId)).toEqual(new Map());
  });

  it('applies a list as one transaction: a refusal anywhere stores none of it', async () => {
    const p = await createPlannerFixture('Apply');
    const [m] = p.memberIds;
    const [period] = p.periodIds;
    await dbSetAllocation(m, period, 4, 25);
    const before = await storedAllocations(p.plannerId);
    await expect(
      dbApplyAllocations([
        { memberId: m, periodId: period, categoryId: 1, percentage: 10 },
        { memberId: m, periodId: period, categoryId: 4, percentage: 0 },
        { memberId: m, periodId: period, categoryId: 2, percentage: 101 },
        { memberId: m, periodId: period, categoryId: 3, percentage: 30 },
      ]),
    ).rejects.toThrow(/CHECK/i);
    expect(await storedAllocations(p.plannerId)).toEqual(before);

    // Without the refusal: one call, and a key given twice takes its last value.
    const transport = controlledTransport(host().transport);
    setBridgeTransport(transport);
    await dbApplyAllocations([
      { memberId: m, periodId: period, categoryId: 1, percentage: 10 },
      { memberId: m, periodId: period, categoryId: 4, percentage: 0 },
      { memberId: m, periodId: period, categoryId: 2, percentage: 45.5 },
      { memberId: m, periodId: period, categoryId: 1, percentage: 0 },
      { memberId: m, periodId: period, categoryId: 3, percentage: 30 },
      { memberId: m, periodId: period, categoryId: 3, percentage: 35 },
    ]);
    setBridgeTransport(host().transport);
    expect(transport.calls.map((c) => c.op)).toEqual(['sql.execute']);
    expect(await storedAllocations(p.plannerId)).toEqual(
      new Map([
        [`${m}-${period}-2`, 45.5],
        [`${m}-${period}-3`, 35],
      ]),
    );
  });

  it('copies a period by replacing the target, for every member', async () => {
    const p = await createPlannerFixture('Copy');
    const [a, b] = p.memberIds;
    const [source, target, empty] = p.periodIds;
    await dbApplyAllocations([
      { memberId: a, periodId: source, categoryId: 1, percentage: 50 },
      { memberId: b, periodId: source, categoryId: 2, percentage: 20 },
      { memberId: a, periodId: target, categoryId: 3, percentage: 70 },
    ]);
    await dbCopyPeriodAllocations(source, target);
    const stored = await storedAllocations(p.plannerId);
    expect(stored.get(`${a}-${target}-1`)).toBe(50);
    expect(stored.get(`${b}-${target}-2`)).toBe(20);
    expect(stored.has(`${a}-${target}-3`)).toBe(false);

    // A copy refused part-way leaves the target as it was.
    const before = await storedAllocations(p.plannerId);
    const allow = await refuseRows('allocations', 'INSERT', `NEW.member_id = ${b}`);
    await expect(dbCopyPeriodAllocations(source, target)).rejects.toThrow(/refused by test/);
    await allow();
    expect(await storedAllocations(p.plannerId)).toEqual(before);

    await dbCopyPeriodAllocations(empty, target);
    expect(
      [...(await storedAllocations(p.plannerId)).keys()].filter((k) => k.includes(`-${target}-`)),
    ).toEqual([]);
  });

  it('reads the same values packed as row by row, fractions and large ids exact, other planners left out', async () => {
    const p = await createPlannerFixture('Packed', { members: 3, periods: 2 });
    const other = await createPlannerFixture('Packed other');
    const [a, b] = p.memberIds;
    const [first] = p.periodIds;
    // Ids beyond what one packed number holds (18 bits for members and periods).
    const db = await getDatabase();
    const c = 2 ** 18 + 7;
    const second = 2 ** 40 + 3;
    await db.execute("INSERT INTO team_members (id, team_id, name) VALUES ($1, $2, 'Far')", [
      c,
      p.teamId,
    ]);
    await db.execute(
      "INSERT INTO periods (id, planner_id, name, start_date, end_date, sort_order) VALUES ($1, $2, 'Far', '2026-03-02', '2026-03-15', 2)",
      [second, p.plannerId],
    );
    const values: [number, number, number, number][] = [
      [a, first, 1, 10],
      [a, first, 2, 100],
      [a, second, 3, 0.1],
      [b, first, 1, 100 / 3],
      [b, second, 7, 1e-9],
      [b, second, 6, 99.99999999999999],
      [c, second, 4, 57],
      [c, first, 2, 100],
      [a, second, 5, 25],
    ];
    await dbApplyAllocations(
      values.map(([memberId, periodId, categoryId, percentage]) => ({
        memberId,
        periodId,
        categoryId,
        percentage,
      })),
    );
    await dbSetAllocation(other.memberIds[0], other.periodIds[0], 1, 40);

    const byMember = await dbListAllocationValues(p.plannerId);
    // Each member's keys in its own group.
    for (const [memberId, cells] of byMember) {
      for (const key of cells.keys()) expect(key.startsWith(`${memberId}-`)).toBe(true);
    }
    const packed = [...byMember.values()].flatMap((cells) => [...cells]);
    const rows = await dbListAllocations(p.plannerId);
    expect(new Map(packed)).toEqual(
      new Map(rows.map((r) => [`${r.member_id}-${r.period_id}-${r.category_id}`, r.percentage])),
    );
    expect(packed).toHaveLength(values.length);
    expect(new Map(packed)).toEqual(
      new Map(values.map(([m, per, cat, v]) => [`${m}-${per}-${cat}`, v])),
    );
    expect((await dbListAllocationValues(p.plannerId + 1000)).size).toBe(0);
  });

  it('reads values outside what a packed number holds as rows, exact', async () => {
    // A database whose allocations table has no check of the percentage, as another tool or an
    // older version could have left it; on a host of its own, so the other tests keep theirs.
    const other = await startDevhost();
    try {
      setBridgeTransport(other.transport);
      await invoke('sql.load', { url: DATABASE_URL });
      const db = await getDatabase();
      await db.execute(
        'CREATE TABLE unchecked (id INTEGER PRIMARY KEY AUTOINCREMENT, ' +
          'member_id INTEGER NOT NULL REFERENCES team_members(id) ON DELETE CASCADE, ' +
          'period_id INTEGER NOT NULL REFERENCES periods(id) ON DELETE CASCADE, ' +
          'category_id INTEGER NOT NULL REFERENCES allocation_categories(id) ON DELETE CASCADE, ' +
          'percentage REAL NOT NULL DEFAULT 0, UNIQUE (member_id, period_id, category_id)); ' +
          'DROP TABLE allocations; ALTER TABLE unchecked RENAME TO allocations;',
      );
      const p = await createPlannerFixture('Out of range', { members: 2, periods: 2 });
      const [a, b] = p.memberIds;
      const [first, second] = p.periodIds;
      const values: [number, number, number, number][] = [
        [a, first, 1, 150],
        [a, first, 2, 35],
        [a, second, 1, 128],
        [a, second, 3, 127],
        [b, first, 1, -5],
        [b, second, 4, 100],
      ];
      await db.execute(
        'INSERT INTO allocations (member_id, period_id, category_id, percentage) ' +
          'SELECT value->>0, value->>1, value->>2, value->>3 FROM json_each($1)',
        [JSON.stringify(values)],
      );
      const packed = [...(await dbListAllocationValues(p.plannerId)).values()].flatMap((cells) => [
        ...cells,
      ]);
      expect(new Map(packed)).toEqual(
        new Map(values.map(([m, per, cat, v]) => [`${m}-${per}-${cat}`, v])),
      );
    } finally {
      setBridgeTransport(host().transport);
      await other.stop();
    }
  });

  it("reads a planner's packed values by the range of its period ids, others left out", async () => {
    // Planners made one after the other: each one's period ids are one unbroken run.
    const first = await createPlannerFixture('Range first', { members: 2, periods: 2 });
    const second = await createPlannerFixture('Range second', { members: 2, periods: 2 });
    const changes = [first, second].flatMap((p, n) =>
      p.memberIds.flatMap((memberId) =>
        p.periodIds.map((periodId) => ({ memberId, periodId, categoryId: 2, percentage: 10 + n })),
      ),
    );
    await dbApplyAllocations(changes);
    for (const p of [first, second]) {
      const packed = [...(await dbListAllocationValues(p.plannerId)).values()].flatMap((cells) => [
        ...cells,
      ]);
      const rows = await dbListAllocations(p.plannerId);
      expect(packed).toHaveLength(4);
      expect(new Map(packed)).toEqual(
        new Map(rows.map((r) => [`${r.member_id}-${r.period_id}-${r.category_id}`, r.percentage])),
      );
    }
  });

  it("splits a later planner's rows between the two halves read side by side", async () => {
    const first = await createPlannerFixture('Halves first', { members: 4, periods: 2 });
    const second = await createPlannerFixture('Halves second', { members: 4, periods: 2 });
    // Written planner by planner, member by member, as an import or a new planner does.
    await dbApplyAllocations(
      [first, second].flatMap((p) =>
        p.memberIds.flatMap((memberId) =>
          p.periodIds.map((periodId) => ({ memberId, periodId, categoryId: 2, percentage: 10 })),
        ),
      ),
    );
    const halves: unknown[] = [];
    setBridgeTransport({
      async call(op, args, options) {
        const answer = await host().transport.call(op, args, options);
        if (String(args.sql).includes('group_concat')) halves.push(answer);
        return answer;
      },
    });
    try {
      const byMember = await dbListAllocationValues(second.plannerId);
      expect([...byMember.values()].reduce((n, cells) => n + cells.size, 0)).toBe(8);
    } finally {
      setBridgeTransport(host().transport);
    }
    // Each half carries some of the planner's rows: neither waits for the other's whole share.
    expect(halves).toHaveLength(2);
    for (const half of halves)
      expect(typeof (half as [{ packed: unknown }])[0].packed).toBe('string');
  });

  it('counts the allocations of a category over every planner', async () => {
    const id = await dbInsertCategory('Counted', '#64748b', 'delivery');
    expect(await dbCountCategoryAllocations(id)).toBe(0);
    const a = await createPlannerFixture('Count A');
    const b = await createPlannerFixture('Count B');
    await dbSetAllocation(a.memberIds[0], a.periodIds[0], id, 10);
    await dbSetAllocation(b.memberIds[0], b.periodIds[0], id, 10);
    expect(await dbCountCategoryAllocations(id)).toBe(2);
    await dbDeleteCategory(id);
  });
});

describe('cell notes and periods', () => {
  it('deletes a blank note and stores any other as passed', async () => {
    const p = await createPlannerFixture('Notes');
    const [m] = p.memberIds;
    const [period] = p.periodIds;
    await dbSetCellNote(m, period, '  on call  ');
    expect((await dbListCellNotes(p.plannerId))[0].note).toBe('  on call  ');
    await dbSetCellNote(m, period, ' \t ');
    expect(await dbListCellNotes(p.plannerId)).toEqual([]);
  });

  it('updates a period by its id, given first', async () => {
    const p = await createPlannerFixture('Period update');
    await dbUpdatePeriod(p.periodIds[1], 'Renamed', '2026-02-02', '2026-02-13', 'a note');
    const periods = await dbListPeriods(p.plannerId);
    expect(periods[1]).toMatchObject({
      id: p.periodIds[1],
      name: 'Renamed',
      start_date: '2026-02-02',
      end_date: '2026-02-13',
      note: 'a note',
      sort_order: 1,
    });
    expect(periods[0].name).toBe('Sprint 1');
  });

  it('reads a missing planner as nothing and gives a new one the defaults', async () => {
    expect(await dbGetPlanner(987654)).toBeUndefined();
    const id = await dbInsertPlanner('Defaults', 'weekly', 14, '2026-03-02');
    expect(await dbGetPlanner(id)).toMatchObject({ auto_fill_default: 1, view_type: 'weekly' });
    await expect(dbInsertPlanner('Bad', 'daily' as 'weekly', 14, '2026-03-02')).rejects.toThrow(
      /CHECK/i,
    );
  });
});

describe('cascades', () => {
  /** A planner with one of everything below it, and the counts that belong to it. */
  async function populated(name: string) {
    const p = await createPlannerFixture(name, { members: 2, periods: 2 });
    const [m, other] = p.memberIds;
    const [period] = p.periodIds;
    const categoryId = await dbInsertCategory(`${name} category`, '#10b981', 'delivery');
    const projectId = await dbInsertProject(p.plannerId, 'Apollo', '#3b82f6', 1, null, null, 0);
    const skillId = await dbInsertSkill(`${name} skill`, 'General', '#6366f1');
    await dbApplyAllocations([
      { memberId: m, periodId: period, categoryId: 1, percentage: 50 },
      { memberId: m, periodId: period, categoryId, percentage: 20 },
      { memberId: other, periodId: p.periodIds[1], categoryId: 1, percentage: 30 },
    ]);
    await dbSetCellNote(m, period, 'note');
    await dbSetProjectAllocation(m, period, projectId, 40);
    await dbInsertTimeOff(m, '2026-01-06', '2026-01-07', 'holiday', '');
    await dbInsertPublicHoliday(p.plannerId, '2026-01-08', 'Holiday');
    await dbAssignSkill(m, skillId, 3);
    const counts = async () => ({
      allocations: (await dbListAllocations(p.plannerId)).length,
      notes: (await dbListCellNotes(p.plannerId)).length,
      projectAllocations: (await dbListProjectAllocations(p.plannerId)).length,
      timeOff: (await dbListTimeOff(p.plannerId)).length,
      memberSkills: (await dbListMemberSkills(m)).length,
      members: (await dbListPlannerMemberIds(p.plannerId)).length,
    });
    return { ...p, m, period, categoryId, skillId, counts };
  }

  it.each([
    {
      deleted: 'planner',
      remove: (p: Awaited<ReturnType<typeof populated>>) => dbDeletePlanner(p.plannerId),
      left: {
        allocations: 0,
        notes: 0,
        projectAllocations: 0,
        timeOff: 0,
        memberSkills: 0,
        members: 0,
      },
    },
    {
      deleted: 'department',
      remove: (p: Awaited<ReturnType<typeof populated>>) => dbDeleteDepartment(p.departmentId),
      left: {
        allocations: 0,
        notes: 0,
        projectAllocations: 0,
        timeOff: 0,
        memberSkills: 0,
        members: 0,
      },
    },
    {
      deleted: 'member',
      remove: (p: Awaited<ReturnType<typeof populated>>) => dbDeleteMember(p.m),
      left: {
        allocations: 1,
        notes: 0,
        projectAllocations: 0,
        timeOff: 0,
        memberSkills: 0,
        members: 1,
      },
    },
    {
      deleted: 'period',
      remove: (p: Awaited<ReturnType<typeof populated>>) => dbDeletePeriod(p.period),
      left: {
        allocations: 1,
        notes: 0,
        projectAllocations: 0,
        timeOff: 1,
        memberSkills: 1,
        members: 2,
      },
    },
    {
      deleted: 'category',
      remove: (p: Awaited<ReturnType<typeof populated>>) => dbDeleteCategory(p.categoryId),
      left: {
        allocations: 2,
        notes: 1,
        projectAllocations: 1,
        timeOff: 1,
        memberSkills: 1,
        members: 2,
      },
    },
  ])('deleting a $deleted removes what lies below it', async ({ deleted, remove, left }) => {
    const p = await populated(`Cascade ${deleted}`);
    expect(await p.counts()).toEqual({
      allocations: 3,
      notes: 1,
      projectAllocations: 1,
      timeOff: 1,
      memberSkills: 1,
      members: 2,
    });
    await remove(p);
    expect(await p.counts()).toEqual(left);
    if (deleted === 'planner') {
      expect(
        await countRows('SELECT COUNT(*) as n FROM public_holidays WHERE planner_id = $1', [
          p.plannerId,
        ]),
      ).toBe(0);
      // shared records stay
      expect((await dbListSkills()).some((s) => s.id === p.skillId)).toBe(true);
      expect((await dbListCategories()).some((c) => c.id === p.categoryId)).toBe(true);
    }
  });
});

describe('skills and skill categories', () => {
  it('replaces an assignment, refuses proficiency 0 and duplicate names', async () => {
    const p = await createPlannerFixture('Skills', { members: 1 });
    const skillId = await dbInsertSkill('Rust', 'General', '#6366f1');
    await dbAssignSkill(p.memberIds[0], skillId, 2);
    await dbAssignSkill(p.memberIds[0], skillId, 5);
    expect((await dbListMemberSkills(p.memberIds[0])).map((s) => s.proficiency)).toEqual([5]);
    await expect(dbAssignSkill(p.memberIds[0], skillId, 0)).rejects.toThrow();
    await expect(dbInsertSkill('Rust', 'Other', '#000000')).rejects.toThrow(/UNIQUE/i);
  });

  it('keeps skill texts in step with category renames and deletes', async () => {
    const ops = await dbInsertSkillCategory('Ops');
    const linked = await dbInsertSkill('Terraform', 'Ops', '#6366f1', ops);
    const textOnly = await dbInsertSkill('Ansible', 'Ops', '#6366f1', null);
    const skill = async (id: number) => (await dbListSkills()).find((s) => s.id === id)!;

    await dbRenameSkillCategory(ops, 'Platform');
    expect(await skill(linked)).toMatchObject({ category: 'Platform', category_id: ops });
    expect(await skill(textOnly)).toMatchObject({ category: 'Ops', category_id: null });

    const taken = await dbInsertSkillCategory('Taken');
    await expect(dbRenameSkillCategory(ops, 'Taken')).rejects.toThrow(/UNIQUE/i);
    expect(await skill(linked)).toMatchObject({ category: 'Platform' });

    await dbDeleteSkillCategory(ops);
    expect(await skill(linked)).toMatchObject({ category: 'General', category_id: null });
    expect((await dbListSkillCategories()).map((c) => c.id)).not.toContain(ops);
    await dbDeleteSkillCategory(taken);
  });
});

describe('time off and public holidays', () => {
  it('imports holidays skipping taken dates and counts what it inserted', async () => {
    const p = await createPlannerFixture('Holidays', { members: 1 });
    const other = await createPlannerFixture('Holidays elsewhere', { members: 1 });
    await dbInsertPublicHoliday(p.plannerId, '2026-01-01', 'New Year');
    await expect(dbInsertPublicHoliday(p.plannerId, '2026-01-01', 'Again')).rejects.toThrow(
      /UNIQUE/i,
    );
    await dbInsertPublicHoliday(other.plannerId, '2026-01-01', 'Same date elsewhere');

    expect(await dbImportPublicHolidays(p.plannerId, [{ date: '2026-01-01', name: 'x' }])).toBe(0);
    expect(
      await dbImportPublicHolidays(p.plannerId, [
        { date: '2026-12-25', name: 'Christmas' },
        { date: '2026-12-25', name: 'Second' },
        { date: '2026-04-03', name: 'Good Friday' },
      ]),
    ).toBe(2);
    expect((await dbListPublicHolidays(p.plannerId)).map((h) => [h.date, h.name])).toEqual([
      ['2026-01-01', 'New Year'],
      ['2026-04-03', 'Good Friday'],
      ['2026-12-25', 'Christmas'],
    ]);
  });

  it('lists time off latest start first and refuses a range that ends before it starts', async () => {
    const p = await createPlannerFixture('Time off', { members: 2 });
    const [a, b] = p.memberIds;
    await dbInsertTimeOff(a, '2026-02-02', '2026-02-03', 'sick', '');
    await dbInsertTimeOff(b, '2026-03-02', '2026-03-02', 'holiday', 'trip');
    await dbInsertTimeOff(a, '2026-01-12', '2026-01-16', 'other', '');
    expect((await dbListTimeOff(p.plannerId)).map((t) => t.start_date)).toEqual([
      '2026-03-02',
      '2026-02-02',
      '2026-01-12',
    ]);
    await expect(dbInsertTimeOff(a, '2026-05-02', '2026-05-01', 'holiday', '')).rejects.toThrow(
      /CHECK/i,
    );
  });
});

describe('settings', () => {
  it('reads a missing key as null and keeps one row per key', async () => {
    expect(await dbGetSetting('sidebar_open')).toBeNull();
    await dbUpsertSetting('sidebar_open', '1');
    await dbUpsertSetting('sidebar_open', '0');
    expect(await dbGetSetting('sidebar_open')).toBe('0');
    expect(
      await countRows("SELECT COUNT(*) as n FROM app_settings WHERE key = 'sidebar_open'"),
    ).toBe(1);
  });

  it('only logs a failed background write', async () => {
    const transport = controlledTransport(host().transport);
    transport.fail = (op) => (op === 'sql.execute' ? new Error('disk full') : null);
    setBridgeTransport(transport);
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    try {
      expect(persistSetting('active_view', 'teams')).toBeUndefined();
      await vi.waitFor(() =>
        expect(logged).toHaveBeenCalledWith('Failed to persist active_view:', expect.any(Error)),
      );
    } finally {
      logged.mockRestore();
      setBridgeTransport(host().transport);
    }
  });
});
