// PlannerStore, TeamStore and SkillStore against the real dev host.
import { toast } from 'sonner';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { setBridgeTransport } from '../bridge/invoke';
import { controlledTransport } from '../test-support/controlledTransport';
import { setupDevhost } from '../test-support/devhost';
import {
  createPlannerFixture,
  refuseRows,
  type PlannerFixture,
} from '../test-support/plannerFixture';
import { getDatabase } from './database';
import { dbListDepartments, dbListMembers, dbListOrganisation } from './organisation';
import { dbDeletePlanner, dbInsertPlanner, dbListPlanners } from './planners';
import { ACTIVE_PLANNER_SETTING, isActivePlanner, usePlannerStore } from './plannerStore';
import { dbGetSetting, dbUpsertSetting } from './settings';
import { dbListSkillCategories, dbListSkills } from './skills';
import { useSkillStore } from './skillStore';
import { useTeamStore } from './teamStore';
import { ERROR_TOAST_DURATION_MS } from './errors';

vi.mock('sonner', () => ({ toast: { error: vi.fn(), success: vi.fn() } }));

const host = setupDevhost();

beforeEach(() => {
  usePlannerStore.setState({ planners: [], activePlannerId: null, loading: false });
  useTeamStore.setState({ departments: [], loading: false });
  vi.mocked(toast.error).mockClear();
  setBridgeTransport(host().transport);
});

async function deleteAllPlanners() {
  for (const planner of await dbListPlanners()) await dbDeletePlanner(planner.id);
}

describe('PlannerStore', () => {
  it('starts with no planner and reads no setting when there is none', async () => {
    await deleteAllPlanners();
    const transport = controlledTransport(host().transport);
    setBridgeTransport(transport);
    await usePlannerStore.getState().loadPlanners();
    expect(usePlannerStore.getState()).toMatchObject({ planners: [], activePlannerId: null });
    expect(transport.calls.some((c) => String(c.args.sql).includes('app_settings'))).toBe(false);
  });

  it.each([
    { saved: 'older', expected: 'older' },
    { saved: 'deleted', expected: 'newest' },
    { saved: 'not a number', expected: 'newest' },
    { saved: null, expected: 'newest' },
  ])('restores the saved planner ($saved) or else the newest', async ({ saved, expected }) => {
    await deleteAllPlanners();
    const older = await dbInsertPlanner('Older', 'sprint', 14, '2026-01-05');
    // created_at has one-second resolution: make the order explicit
    const db = await getDatabase();
    await db.execute("UPDATE planners SET created_at = '2020-01-01 00:00:00' WHERE id = $1", [
      older,
    ]);
    const newest = await dbInsertPlanner('Newest', 'sprint', 14, '2026-01-05');
    const deleted = await dbInsertPlanner('Deleted', 'sprint', 14, '2026-01-05');
    await dbDeletePlanner(deleted);
    const value = { older: String(older), deleted: String(deleted), 'not a number': 'abc' };
    await dbUpsertSetting(
      ACTIVE_PLANNER_SETTING,
      saved === null ? '' : value[saved as keyof typeof value],
    );

    await usePlannerStore.getState().loadPlanners();
    const state = usePlannerStore.getState();
    expect(state.planners.map((p) => p.name)).toEqual(['Newest', 'Older']);
    expect(state.activePlannerId).toBe(expected === 'older' ? older : newest);
    expect(state.loading).toBe(false);
  });

  it('keeps an active planner when reloading, and choosing one stores it', async () => {
    const a = await dbInsertPlanner('Kept', 'sprint', 14, '2026-01-05');
    usePlannerStore.getState().setActivePlanner(a);
    await usePlannerStore.getState().loadPlanners();
    expect(usePlannerStore.getState().activePlannerId).toBe(a);
    expect(isActivePlanner(a)).toBe(true);
    await vi.waitFor(async () =>
      expect(await dbGetSetting(ACTIVE_PLANNER_SETTING)).toBe(String(a)),
    );
  });

  it('creates planners in front and moves on from a deleted active one', async () => {
    await deleteAllPlanners();
    await dbUpsertSetting(ACTIVE_PLANNER_SETTING, '41'); // the last planner chosen in the picker
    const store = usePlannerStore.getState();
    const first = await store.createPlanner('First', 'sprint', 14, '2026-01-05');
    const second = await store.createPlanner('Second', 'weekly', 14, '2026-01-05');
    const third = await store.createPlanner('Third', 'monthly', 14, '2026-01-05');
    expect(usePlannerStore.getState().planners.map((p) => p.id)).toEqual([third, second, first]);
    expect(usePlannerStore.getState().activePlannerId).toBe(third);

    await store.deletePlanner(second); // not active: active stays
    expect(usePlannerStore.getState().activePlannerId).toBe(third);
    await store.deletePlanner(third);
    expect(usePlannerStore.getState().activePlannerId).toBe(first);
    await store.deletePlanner(first);
    expect(usePlannerStore.getState().activePlannerId).toBeNull();
    // Neither creating nor deleting is a choice a restart should reopen.
    expect(await dbGetSetting(ACTIVE_PLANNER_SETTING)).toBe('41');
  });

  it('changes the auto-fill default and planner fields in memory after storing them', async () => {
    const store = usePlannerStore.getState();
    const id = await store.createPlanner('Edit', 'sprint', 14, '2026-01-05');
    await store.updateAutoFillDefault(id, false);
    await store.updatePlanner(id, {
      name: 'Edited',
      viewType: 'weekly',
      sprintLengthDays: 7,
      startDate: '2026-02-02',
    });
    expect(usePlannerStore.getState().getActivePlanner()).toMatchObject({
      name: 'Edited',
      view_type: 'weekly',
      sprint_length_days: 7,
      start_date: '2026-02-02',
      auto_fill_default: 0,
    });
    expect((await dbListPlanners()).find((p) => p.id === id)).toMatchObject({
      name: 'Edited',
      auto_fill_default: 0,
    });
  });
});

describe('TeamStore', () => {
  it('loads the tree and drops a result that arrives after the planner changed', async () => {
    const a = await createPlannerFixture('Tree A', { members: 2 });
    const b = await createPlannerFixture('Tree B', { members: 1 });
    usePlannerStore.setState({ activePlannerId: b.plannerId });
    await useTeamStore.getState().loadDepartments(b.plannerId);
    const bTree = useTeamStore.getState().departments;
    expect(bTree[0].teams[0].members.map((m) => m.id)).toEqual(b.memberIds);

    const transport = controlledTransport(host().transport);
    transport.hold = (_op, args) => String(args.sql).includes('FROM team_members');
    setBridgeTransport(transport);
    usePlannerStore.setState({ activePlannerId: a.plannerId });
    const loading = useTeamStore.getState().loadDepartments(a.plannerId);
    await transport.waitForHeld(1);
    usePlannerStore.setState({ activePlannerId: b.plannerId }); // the user moves on
    await transport.held[0].release();
    await loading;
    expect(useTeamStore.getState().departments).toBe(bTree);
    expect(useTeamStore.getState().loading).toBe(false);
  });

  it('reports a failed load and keeps the tree', async () => {
    const transport = controlledTransport(host().transport);
    transport.fail = () => new Error('gone');
    setBridgeTransport(transport);
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const before = useTeamStore.getState().departments;
    usePlannerStore.setState({ activePlannerId: 1 });
    await useTeamStore.getState().loadDepartments(1);
    logged.mockRestore();
    expect(useTeamStore.getState().departments).toBe(before);
    expect(toast.error).toHaveBeenCalledWith('Failed to load teams', {
      description: 'gone',
      duration: ERROR_TOAST_DURATION_MS,
    });
  });

  it('reorders members in the database and in memory', async () => {
    const p = await createPlannerFixture('Reorder', { members: 3 });
    usePlannerStore.setState({ activePlannerId: p.plannerId });
    await useTeamStore.getState().loadDepartments(p.plannerId);
    const [x, y, z] = p.memberIds;
    await useTeamStore.getState().reorderMembers(p.teamId, [z, x, y]);
    const members = useTeamStore.getState().departments[0].teams[0].members;
    expect(members.map((m) => [m.id, m.sort_order])).toEqual([
      [z, 0],
      [x, 1],
      [y, 2],
    ]);
    expect((await dbListMembers(p.teamId)).map((m) => m.id)).toEqual([z, x, y]);

    // Refused at its last member, the reorder stores nothing and the team shows the stored order.
    const allow = await refuseRows('team_members', 'UPDATE', `NEW.id = ${y}`);
    const shown = useTeamStore.getState().departments;
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    expect(await useTeamStore.getState().reorderMembers(p.teamId, [y, x, z])).toBe(false);
    logged.mockRestore();
    await allow();
    expect(toast.error).toHaveBeenCalledWith('Failed to reorder members', {
      description: 'The database could not complete the change (refused by test).',
      duration: ERROR_TOAST_DURATION_MS,
    });
    expect(useTeamStore.getState().departments).toBe(shown);
    expect((await dbListMembers(p.teamId)).map((m) => [m.id, m.sort_order])).toEqual([
      [z, 0],
      [x, 1],
      [y, 2],
    ]);
  });

  it('holds a new department at the count of siblings until the next load', async () => {
    const p = await createPlannerFixture('Gap', { members: 0 });
    usePlannerStore.setState({ activePlannerId: p.plannerId });
    const store = useTeamStore.getState();
    await store.loadDepartments(p.plannerId);
    const middle = (await store.createDepartment(p.plannerId, 'Middle'))!;
    await store.createDepartment(p.plannerId, 'Last');
    await store.deleteDepartment(middle);
    const added = (await store.createDepartment(p.plannerId, 'Added'))!;
    const held = useTeamStore.getState().departments.find((d) => d.id === added)!;
    expect(held).toMatchObject({ sort_order: 2, teams: [] });
    expect((await dbListDepartments(p.plannerId)).find((d) => d.id === added)?.sort_order).toBe(3);

    const team = (await store.createTeam(added, 'New team', '#ec4899'))!;
    await store.createMember(team, 'Ada', 'Lead', 0.8);
    const newMember = useTeamStore.getState().departments.at(-1)!.teams[0].members[0];
    expect(newMember).toMatchObject({
      name: 'Ada',
      avatar_url: '',
      auto_fill_periods: -1,
      sort_order: 0,
    });
  });

  // Each refused write is reported under its own title in the user's words, answers that
  // nothing was stored, and leaves the tree as stored.
  it.each([
    {
      title: 'Failed to create department',
      refuse: ['departments', 'INSERT'],
      write: (p: PlannerFixture) => useTeamStore.getState().createDepartment(p.plannerId, 'New'),
    },
    {
      title: 'Failed to rename department',
      refuse: ['departments', 'UPDATE'],
      write: (p: PlannerFixture) => useTeamStore.getState().updateDepartment(p.departmentId, 'R'),
    },
    {
      title: 'Failed to delete department',
      refuse: ['departments', 'DELETE'],
      write: (p: PlannerFixture) => useTeamStore.getState().deleteDepartment(p.departmentId),
    },
    {
      title: 'Failed to create team',
      refuse: ['teams', 'INSERT'],
      write: (p: PlannerFixture) =>
        useTeamStore.getState().createTeam(p.departmentId, 'T', '#6366f1'),
    },
    {
      title: 'Failed to update team',
      refuse: ['teams', 'UPDATE'],
      write: (p: PlannerFixture) => useTeamStore.getState().updateTeam(p.teamId, 'T', '#6366f1'),
    },
    {
      title: 'Failed to delete team',
      refuse: ['teams', 'DELETE'],
      write: (p: PlannerFixture) => useTeamStore.getState().deleteTeam(p.teamId),
    },
    {
      title: 'Failed to add member',
      refuse: ['team_members', 'INSERT'],
      write: (p: PlannerFixture) => useTeamStore.getState().createMember(p.teamId, 'Cy', '', 1),
    },
    {
      title: 'Failed to update member',
      refuse: ['team_members', 'UPDATE'],
      write: (p: PlannerFixture) =>
        useTeamStore.getState().updateMember(p.memberIds[0], 'Cy', '', 0.5),
    },
    {
      title: 'Failed to remove member',
      refuse: ['team_members', 'DELETE'],
      write: (p: PlannerFixture) => useTeamStore.getState().deleteMember(p.memberIds[0]),
    },
    {
      title: 'Failed to change auto-fill',
      refuse: ['team_members', 'UPDATE'],
      write: (p: PlannerFixture) => useTeamStore.getState().updateMemberAutoFill(p.memberIds[0], 0),
    },
  ] as const)(
    '$title: reported, nothing stored, the tree as stored',
    async ({ title, refuse, write }) => {
      const p = await createPlannerFixture(title, { members: 2 });
      usePlannerStore.setState({ activePlannerId: p.plannerId });
      await useTeamStore.getState().loadDepartments(p.plannerId);
      const before = useTeamStore.getState().departments;
      const lift = await refuseRows(refuse[0], refuse[1], '1');
      const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
      try {
        const outcome = await write(p);
        expect(outcome === false || outcome === null).toBe(true);
      } finally {
        await lift();
        logged.mockRestore();
      }
      expect(useTeamStore.getState().departments).toBe(before);
      expect(await dbListOrganisation(p.plannerId)).toEqual(before);
      expect(toast.error).toHaveBeenCalledWith(title, {
        description: 'The database could not complete the change (refused by test).',
        duration: ERROR_TOAST_DURATION_MS,
      });
    },
  );

  it("reports a member added to a team deleted meanwhile in words, not SQLite's", async () => {
    const p = await createPlannerFixture('Gone team', { members: 0 });
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    expect(await useTeamStore.getState().createMember(999999, 'Nobody', '', 1)).toBeNull();
    logged.mockRestore();
    expect(toast.error).toHaveBeenCalledWith('Failed to add member', {
      description: 'What this belongs to no longer exists; it may have been deleted meanwhile.',
      duration: ERROR_TOAST_DURATION_MS,
    });
    expect(await dbListMembers(p.teamId)).toEqual([]);
  });
});

/** Two skill categories and two skills, stored and loaded. */
async function seedNames() {
  const db = await getDatabase();
  await db.execute(
    "INSERT OR IGNORE INTO skill_categories (name, sort_order) VALUES ('Cloud Ops', 1), ('Data Eng', 2)",
  );
  await db.execute(
    "INSERT OR IGNORE INTO skills (name, category, color) VALUES ('Terraform', 'General', '#6366f1'), ('Ansible', 'General', '#6366f1')",
  );
  await useSkillStore.getState().loadSkills();
  await useSkillStore.getState().loadCategories();
  vi.mocked(toast.error).mockClear();
}

/** Records by id with the fields a list shows, in id order. */
const byId = (records: readonly { id: number; name: string }[]) =>
  [...records].sort((a, b) => a.id - b.id).map(({ id, name }) => ({ id, name }));

describe('SkillStore', () => {
  it('keeps skills in step with category renames and deletes, in memory and stored', async () => {
    const store = useSkillStore.getState();
    const design = (await store.createCategory('Design'))!;
    await store.createCategory('Research');
    const figma = (await store.createSkill('Figma', 'Design', '#ec4899', design))!;
    const plain = (await store.createSkill('Sketching', 'General', '#ec4899'))!;
    expect(useSkillStore.getState().skills.find((s) => s.id === plain)?.category_id).toBeNull();

    await store.updateCategory(design, 'Product design');
    const inMemory = () => useSkillStore.getState().skills.find((s) => s.id === figma)!;
    const stored = async () => (await dbListSkills()).find((s) => s.id === figma)!;
    expect(inMemory().category).toBe('Product design');
    expect((await stored()).category).toBe('Product design');

    const categoriesBefore = useSkillStore.getState().categories;
    expect(await store.updateCategory(design, 'Research')).toBe(false);
    expect(useSkillStore.getState().categories).toBe(categoriesBefore);
    expect((await stored()).category).toBe('Product design');

    await store.deleteCategory(design);
    expect(inMemory()).toMatchObject({ category: 'General', category_id: null });
    expect(await stored()).toMatchObject({ category: 'General', category_id: null });
    expect(useSkillStore.getState().categories.map((c) => c.id)).not.toContain(design);
  });

  it('renames or deletes a skill category whole or not at all', async () => {
    const store = useSkillStore.getState();
    const ops = (await store.createCategory('Ops whole'))!;
    const terraform = (await store.createSkill('Terraform whole', 'Ops whole', '#10b981', ops))!;
    const storedCategory = async () =>
      (await dbListSkillCategories()).find((c) => c.id === ops)?.name;
    const storedSkill = async () => (await dbListSkills()).find((s) => s.id === terraform)!;
    const before = useSkillStore.getState();

    // Refused at the skills' new text: the category keeps its name too.
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    let allow = await refuseRows('skills', 'UPDATE', `NEW.category_id = ${ops}`);
    expect(await store.updateCategory(ops, 'Operations')).toBe(false);
    await allow();
    expect(toast.error).toHaveBeenCalledWith('Failed to rename skill category', {
      description: 'The database could not complete the change (refused by test).',
      duration: ERROR_TOAST_DURATION_MS,
    });
    expect(await storedCategory()).toBe('Ops whole');
    expect((await storedSkill()).category).toBe('Ops whole');
    expect(useSkillStore.getState().categories).toBe(before.categories);
    expect(useSkillStore.getState().skills).toBe(before.skills);

    // Refused at the delete itself: the skills stay in the category.
    allow = await refuseRows('skill_categories', 'DELETE', `OLD.id = ${ops}`);
    expect(await store.deleteCategory(ops)).toBe(false);
    await allow();
    logged.mockRestore();
    expect(await storedCategory()).toBe('Ops whole');
    expect(await storedSkill()).toMatchObject({ category: 'Ops whole', category_id: ops });
    expect(useSkillStore.getState().skills).toBe(before.skills);
  });

  // Names are compared regardless of letter case; a refusal writes nothing and says why.
  it.each([
    {
      what: 'a skill category under a taken name in another case',
      write: () => useSkillStore.getState().createCategory('cloud OPS'),
      refused: 'A skill category named "cloud OPS" already exists',
    },
    {
      what: "a skill category renamed to another one's name",
      write: () => {
        const { categories } = useSkillStore.getState();
        const own = categories.find((c) => c.name === 'Data Eng')!;
        return useSkillStore.getState().updateCategory(own.id, 'CLOUD ops');
      },
      refused: 'A skill category named "CLOUD ops" already exists',
    },
    {
      what: 'a skill under a taken name in another case',
      write: () => useSkillStore.getState().createSkill('terraform', 'General', '#6366f1'),
      refused: 'A skill named "terraform" already exists',
    },
    {
      what: "a skill renamed to another one's name",
      write: () => {
        const own = useSkillStore.getState().skills.find((k) => k.name === 'Ansible')!;
        return useSkillStore.getState().updateSkill(own.id, 'TERRAFORM', 'General', '#6366f1');
      },
      refused: 'A skill named "TERRAFORM" already exists',
    },
  ])('refuses $what', async ({ write, refused }) => {
    await seedNames();
    const stored = { skills: await dbListSkills(), categories: await dbListSkillCategories() };
    expect(await write()).toBeFalsy();
    expect(toast.error).toHaveBeenCalledWith(refused, expect.anything());
    expect({ skills: await dbListSkills(), categories: await dbListSkillCategories() }).toEqual(
      stored,
    );
  });

  it('accepts a record keeping its own name in another letter case, and a new name', async () => {
    await seedNames();
    const store = useSkillStore.getState();
    const own = store.categories.find((c) => c.name === 'Cloud Ops')!;
    expect(await store.updateCategory(own.id, 'CLOUD OPS')).toBe(true);
    expect(await useSkillStore.getState().updateCategory(own.id, 'Cloud Ops')).toBe(true);
    const skill = store.skills.find((k) => k.name === 'Terraform')!;
    expect(await store.updateSkill(skill.id, 'terraform', 'General', '#6366f1')).toBe(true);
    expect(
      await useSkillStore.getState().updateSkill(skill.id, 'Terraform', 'General', '#6366f1'),
    ).toBe(true);
    const created = await useSkillStore.getState().createCategory('Cloud Ops Two');
    expect(created).not.toBeNull();
    expect((await dbListSkillCategories()).map((c) => c.name)).toContain('Cloud Ops Two');
    await useSkillStore.getState().deleteCategory(created!);
    expect(toast.error).not.toHaveBeenCalled();
  });

  it.each([
    {
      title: 'Failed to create skill',
      refuse: ['skills', 'INSERT'],
      write: () => useSkillStore.getState().createSkill('Pulumi', 'General', '#6366f1'),
    },
    {
      title: 'Failed to delete skill',
      refuse: ['skills', 'DELETE'],
      write: () => {
        const own = useSkillStore.getState().skills.find((k) => k.name === 'Ansible')!;
        return useSkillStore.getState().deleteSkill(own.id);
      },
    },
    {
      title: 'Failed to create skill category',
      refuse: ['skill_categories', 'INSERT'],
      write: () => useSkillStore.getState().createCategory('Security'),
    },
    {
      title: 'Failed to delete skill category',
      refuse: ['skill_categories', 'DELETE'],
      write: () => {
        const own = useSkillStore.getState().categories.find((c) => c.name === 'Cloud Ops')!;
        return useSkillStore.getState().deleteCategory(own.id);
      },
    },
  ] as const)('$title: reported, the lists as stored', async ({ title, refuse, write }) => {
    await seedNames();
    const lift = await refuseRows(refuse[0], refuse[1], '1');
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    try {
      expect(await write()).toBeFalsy();
    } finally {
      await lift();
      logged.mockRestore();
    }
    expect(toast.error).toHaveBeenCalledWith(title, {
      description: 'The database could not complete the change (refused by test).',
      duration: ERROR_TOAST_DURATION_MS,
    });
    const { skills, categories } = useSkillStore.getState();
    expect(byId(skills)).toEqual(byId(await dbListSkills()));
    expect(byId(categories)).toEqual(byId(await dbListSkillCategories()));
  });

  it('loads skills by category text and reports a failed load', async () => {
    await useSkillStore.getState().loadSkills();
    const names = useSkillStore.getState().skills.map((s) => `${s.category}/${s.name}`);
    expect(names).toEqual([...names].sort());

    const transport = controlledTransport(host().transport);
    transport.fail = () => new Error('offline');
    setBridgeTransport(transport);
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await useSkillStore.getState().loadSkills();
    expect(logged).toHaveBeenCalledWith('Failed to load skills:', expect.any(Error));
    logged.mockRestore();
    expect(toast.error).toHaveBeenCalledWith('Failed to load skills', {
      description: 'offline',
      duration: ERROR_TOAST_DURATION_MS,
    });
  });
});
