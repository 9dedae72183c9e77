// ProjectStore and AbsenceStore against the real dev host.
import { toast } from 'sonner';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { setBridgeTransport } from '../bridge/invoke';
import { controlledTransport } from '../test-support/controlledTransport';
import { setupDevhost } from '../test-support/devhost';
import {
  createPlannerFixture,
  refuseRows,
  storedAllocations,
} from '../test-support/plannerFixture';
import { useAbsenceStore } from './absenceStore';
import {
  dbInsertPublicHoliday,
  dbInsertTimeOff,
  dbListPublicHolidays,
  dbListTimeOff,
} from './absences';
import { useAllocationStore } from './allocationStore';
import { allocationKey, projectAllocationKey } from '../model/keys';
import { usePlannerStore } from './plannerStore';
import { useProjectStore } from './projectStore';
import { dbInsertProject, dbListProjectAllocations, dbListProjects } from './projects';
import { ERROR_TOAST_DURATION_MS } from './errors';

vi.mock('sonner', () => ({ toast: { error: vi.fn(), success: vi.fn() } }));

const host = setupDevhost();
const projects = () => useProjectStore.getState();
const absences = () => useAbsenceStore.getState();

beforeEach(() => {
  vi.mocked(toast.error).mockClear();
  vi.mocked(toast.success).mockClear();
  setBridgeTransport(host().transport);
});

async function activePlanner(name: string) {
  const p = await createPlannerFixture(name, { members: 2, periods: 2 });
  usePlannerStore.setState({ activePlannerId: p.plannerId });
  return p;
}

describe('ProjectStore', () => {
  it('creates projects at the held count and deletes one with exactly its allocations', async () => {
    const p = await activePlanner('Projects');
    await projects().load(p.plannerId);
    for (let i = 0; i < 3; i++) {
      await projects().createProject(
        p.plannerId,
        `P${i}`,
        '#3b82f6',
        i === 0 ? 1.5 : null,
        null,
        null,
      );
    }
    const [first, , third] = projects().projects;
    expect(projects().projects.map((x) => x.sort_order)).toEqual([0, 1, 2]);
    expect(first).toMatchObject({ target_fte: 1.5, start_date: null, planner_id: p.plannerId });

    const [m] = p.memberIds;
    const [period] = p.periodIds;
    await projects().setProjectAllocation(m, period, first.id, 30);
    await projects().setProjectAllocation(m, period, third.id, 10);
    await projects().deleteProject(first.id);
    expect([...projects().projectAllocations.keys()]).toEqual([
      projectAllocationKey(m, period, third.id),
    ]);
    expect((await dbListProjectAllocations(p.plannerId)).map((r) => r.project_id)).toEqual([
      third.id,
    ]);

    // the next project shares a sort order with one held; the list orders ties by name
    await projects().createProject(p.plannerId, 'A-late', '#3b82f6', null, null, null);
    const stored = await dbListProjects(p.plannerId);
    expect(stored.map((x) => [x.name, x.sort_order])).toEqual([
      ['P1', 1],
      ['A-late', 2],
      ['P2', 2],
    ]);
  });

  it('refuses a name another project has in any letter case, so the planner file stays importable', async () => {
    const p = await activePlanner('Project names');
    await projects().load(p.plannerId);
    const create = (name: string) =>
      projects().createProject(p.plannerId, name, '#3b82f6', null, null, null);
    expect(await create('Apollo')).toBe(true);
    expect(await create('Zeus')).toBe(true);
    expect(await create('apollo')).toBe(false);
    const [apollo, zeus] = projects().projects;
    expect(await projects().updateProject(zeus.id, 'APOLLO', '#3b82f6', null, null, null)).toBe(
      false,
    );
    expect(vi.mocked(toast.error).mock.calls).toEqual([
      [
        'A project named "apollo" already exists',
        {
          description: 'Project names must be unique so exports stay unambiguous.',
          duration: ERROR_TOAST_DURATION_MS,
        },
      ],
      [
        'A project named "APOLLO" already exists',
        {
          description: 'Project names must be unique so exports stay unambiguous.',
          duration: ERROR_TOAST_DURATION_MS,
        },
      ],
    ]);
    // Keeping its own name, or changing only its letter case, is no clash.
    expect(await projects().updateProject(apollo.id, 'Apollo', '#ec4899', 2, null, null)).toBe(
      true,
    );
    expect(await projects().updateProject(zeus.id, 'ZEUS', '#3b82f6', null, null, null)).toBe(true);
    expect((await dbListProjects(p.plannerId)).map((x) => [x.name, x.color])).toEqual([
      ['Apollo', '#ec4899'],
      ['ZEUS', '#3b82f6'],
    ]);

    // A pair stored before names were checked: each may still be saved under its name.
    const twin = await dbInsertProject(p.plannerId, 'Apollo', '#3b82f6', null, null, null, 2);
    await projects().load(p.plannerId);
    expect(await projects().updateProject(twin, 'Apollo', '#10b981', null, null, null)).toBe(true);
    expect(vi.mocked(toast.error)).toHaveBeenCalledTimes(2);
  });

  it('removes a key at 0 and reads 0 for it', async () => {
    const p = await activePlanner('Project zero');
    await projects().load(p.plannerId);
    await projects().createProject(p.plannerId, 'Zero', '#3b82f6', null, null, null);
    const project = projects().projects[0];
    const [m] = p.memberIds;
    const [period] = p.periodIds;
    await projects().setProjectAllocation(m, period, project.id, 40);
    await projects().setProjectAllocation(m, period, project.id, 0);
    expect(projects().getProjectAllocation(m, period, project.id)).toBe(0);
    expect(projects().projectAllocations.size).toBe(0);
    expect(await dbListProjectAllocations(p.plannerId)).toEqual([]);
  });

  it('says "— change reverted" for a project share only when it was', async () => {
    const p = await activePlanner('Project share kept');
    await projects().load(p.plannerId);
    await projects().createProject(p.plannerId, 'Kept', '#3b82f6', null, null, null);
    const project = projects().projects.find((x) => x.name === 'Kept')!;
    const [m] = p.memberIds;
    const [period] = p.periodIds;
    const transport = controlledTransport(host().transport);
    let answer: Error | null = new Error('answer lost');
    transport.fail = (op, args) =>
      op === 'sql.execute' && String(args.sql).includes('project_allocations') ? answer : null;
    setBridgeTransport(transport);
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    // Stored by the host, its answer lost: the share stays, and the toast says no revert.
    await projects().setProjectAllocation(m, period, project.id, 30);
    expect(projects().getProjectAllocation(m, period, project.id)).toBe(30);
    // Refused before the host stored it: reverted.
    answer = null;
    const allow = await refuseRows('project_allocations', 'UPDATE', 'NEW.percentage = 50');
    await projects().setProjectAllocation(m, period, project.id, 50);
    await allow();
    logged.mockRestore();
    expect(vi.mocked(toast.error).mock.calls.map((c) => c[0])).toEqual([
      'Failed to save project allocation',
      'Failed to save project allocation — change reverted',
    ]);
    expect(projects().getProjectAllocation(m, period, project.id)).toBe(30);
    expect(await dbListProjectAllocations(p.plannerId)).toMatchObject([{ percentage: 30 }]);
  });

  it('reports failed project writes with their own titles', async () => {
    const p = await activePlanner('Project failures');
    const transport = controlledTransport(host().transport);
    transport.fail = (op) => (op === 'sql.execute' ? new Error('read-only') : null);
    setBridgeTransport(transport);
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await projects().createProject(p.plannerId, 'X', '#3b82f6', null, null, null);
    await projects().updateProject(1, 'X', '#3b82f6', null, null, null);
    await projects().deleteProject(1);
    logged.mockRestore();
    expect(vi.mocked(toast.error).mock.calls.map((c) => c[0])).toEqual([
      'Failed to create project',
      'Failed to update project',
      'Failed to delete project',
    ]);
  });
});

describe('AbsenceStore', () => {
  const holidays = (dates: string[]) => dates.map((date) => ({ date, name: `H ${date}` }));

  it.each([
    {
      existing: ['2026-01-01', '2026-04-03', '2026-12-25'],
      imported: [
        '2026-01-01',
        '2026-01-19',
        '2026-02-16',
        '2026-04-03',
        '2026-05-25',
        '2026-06-19',
        '2026-07-03',
        '2026-09-07',
        '2026-11-11',
        '2026-11-26',
        '2026-12-25',
      ],
      title: 'Added 8 holidays',
      description: '3 already existed and were skipped',
    },
    {
      existing: ['2026-01-01'],
      imported: ['2026-01-01'],
      title: 'Added 0 holidays',
      description: '1 already existed and were skipped',
    },
    { existing: [], imported: ['2026-05-01'], title: 'Added 1 holiday', description: null },
  ])('imports holidays and says "$title"', async ({ existing, imported, title, description }) => {
    const p = await activePlanner('Import');
    for (const date of existing) await dbInsertPublicHoliday(p.plannerId, date, 'Existing');
    await absences().importHolidays(p.plannerId, holidays(imported));
    expect(toast.success).toHaveBeenCalledWith(title, description ? { description } : undefined);
    const dates = new Set([...existing, ...imported]);
    expect(absences().holidays.map((h) => h.date)).toEqual([...dates].sort());
  });

  it('stores none of an import refused part-way, and says so', async () => {
    const p = await activePlanner('Import refused');
    await absences().load(p.plannerId);
    const held = absences().holidays;
    const allow = await refuseRows('public_holidays', 'INSERT', "NEW.date = '2026-04-03'");
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await absences().importHolidays(
      p.plannerId,
      holidays(['2026-01-01', '2026-04-03', '2026-12-25']),
    );
    logged.mockRestore();
    await allow();
    expect(toast.error).toHaveBeenCalledWith('Failed to import holidays', {
      description: expect.stringContaining('refused by test') as string,
      duration: ERROR_TOAST_DURATION_MS,
    });
    expect(toast.success).not.toHaveBeenCalled();
    expect(await dbListPublicHolidays(p.plannerId)).toEqual([]);
    expect(absences().holidays).toBe(held);
  });

  it('refuses a second holiday on a date with the store unchanged', async () => {
    const p = await activePlanner('Holiday twice');
    await absences().addHoliday(p.plannerId, '2026-03-17', 'First');
    const held = absences().holidays;
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    expect(await absences().addHoliday(p.plannerId, '2026-03-17', 'Second')).toBe(false);
    logged.mockRestore();
    expect(toast.error).toHaveBeenCalledWith('Failed to add holiday', {
      description: 'This planner already has a public holiday on that date.',
      duration: ERROR_TOAST_DURATION_MS,
    });
    expect(absences().holidays).toBe(held);
    expect((await dbListPublicHolidays(p.plannerId)).map((h) => h.name)).toEqual(['First']);
  });

  it('adds and removes time off, also a record the held list no longer has', async () => {
    const p = await activePlanner('Time off');
    const [a, b] = p.memberIds;
    await absences().addTimeOff(p.plannerId, a, '2026-01-12', '2026-01-13', 'sick', 'flu');
    expect(absences().timeOff).toMatchObject([{ member_id: a, type: 'sick', note: 'flu' }]);
    const stale = await dbInsertTimeOff(b, '2026-02-02', '2026-02-02', 'other', '');
    await absences().removeTimeOff(p.plannerId, stale);
    expect((await dbListTimeOff(p.plannerId)).map((t) => t.member_id)).toEqual([a]);
    await absences().removeTimeOff(p.plannerId, absences().timeOff[0].id);
    expect(absences().timeOff).toEqual([]);
  });

  // Members without time off keep Leave where no holiday gives any, unless the
  // removal names them: their Leave from the removed day must go.
  it.each([
    {
      removed: 'a holiday',
      add: (plannerId: number) => absences().addHoliday(plannerId, '2026-01-07', 'Founders'),
      remove: (plannerId: number) => absences().removeHoliday(plannerId, absences().holidays[0].id),
      leaveOf: [10, 10],
    },
    {
      removed: 'the only time off of a member',
      add: (plannerId: number, memberId: number) =>
        absences().addTimeOff(plannerId, memberId, '2026-01-07', '2026-01-08', 'holiday', ''),
      remove: (plannerId: number) => absences().removeTimeOff(plannerId, absences().timeOff[0].id),
      leaveOf: [20, undefined],
    },
  ])('removing $removed clears the Leave it gave', async ({ add, remove, leaveOf }) => {
    const p = await activePlanner('Leave goes');
    const allocations = useAllocationStore.getState();
    await allocations.loadCategories();
    await allocations.loadPeriods(p.plannerId);
    await allocations.loadAllocations(p.plannerId);
    await absences().load(p.plannerId);
    const leaveId = useAllocationStore.getState().categories.find((c) => c.name === 'Leave')!.id;
    const leaveInFirstPeriod = async () => {
      const stored = await storedAllocations(p.plannerId);
      return p.memberIds.map((m) => stored.get(allocationKey(m, p.periodIds[0], leaveId)));
    };

    await add(p.plannerId, p.memberIds[0]);
    expect(await leaveInFirstPeriod()).toEqual(leaveOf);
    await remove(p.plannerId);
    expect(await leaveInFirstPeriod()).toEqual([undefined, undefined]);
    expect(
      p.memberIds.map((m) =>
        useAllocationStore.getState().getAllocation(m, p.periodIds[0], leaveId),
      ),
    ).toEqual([0, 0]);
  });

  it('drops a load for a planner that stopped being active', async () => {
    const a = await activePlanner('Absences A');
    await dbInsertPublicHoliday(a.plannerId, '2026-06-01', 'A day');
    const b = await activePlanner('Absences B');
    await absences().load(b.plannerId);
    const held = absences().holidays;
    const transport = controlledTransport(host().transport);
    transport.hold = (op) => op === 'sql.select';
    setBridgeTransport(transport);
    usePlannerStore.setState({ activePlannerId: a.plannerId });
    const load = absences().load(a.plannerId);
    await transport.waitForHeld(2);
    usePlannerStore.setState({ activePlannerId: b.plannerId });
    for (const call of transport.held) await call.release();
    await load;
    expect(absences().holidays).toBe(held);
    expect(absences().loading).toBe(false);
  });
});
