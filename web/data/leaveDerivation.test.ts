// The leave derivation against the real dev host: what it writes, what it
// leaves alone, when it stays silent, and how it reports a failed write.
import { toast } from 'sonner';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { setBridgeTransport } from '../bridge/invoke';
import { useAbsenceStore } from './absenceStore';
import { dbInsertPublicHoliday, dbInsertTimeOff, dbListPublicHolidays } from './absences';
import { dbSetAllocation } from './allocations';
import { useAllocationStore } from './allocationStore';
import { allocationKey } from '../model/keys';
import { dbListPeriods } from './periods';
import { usePlannerStore } from './plannerStore';
import { controlledTransport } from '../test-support/controlledTransport';
import { setupDevhost } from '../test-support/devhost';
import {
  createPlannerFixture,
  refuseRows,
  storedAllocations,
} from '../test-support/plannerFixture';
import { computeLeave, findLeaveCategory } from '../rules/leave';
import { applyLeave } from './leaveDerivation';
import { ERROR_TOAST_DURATION_MS } from './errors';

vi.mock('sonner', () => ({ toast: { error: vi.fn(), success: vi.fn() } }));

const host = setupDevhost();
const allocationStore = () => useAllocationStore.getState();

let leaveId: number;

beforeEach(async () => {
  vi.mocked(toast.error).mockClear();
  vi.mocked(toast.success).mockClear();
  setBridgeTransport(host().transport);
  await allocationStore().loadCategories();
  leaveId = findLeaveCategory(allocationStore().categories)!.id;
});

/**
 * Two members and three two-week periods from Monday 2026-01-05 (10 working
 * days each), with the given Leave values typed by hand, made active and loaded.
 */
async function plannerWith(
  name: string,
  setUp: (p: Awaited<ReturnType<typeof createPlannerFixture>>) => Promise<void>,
  sizes?: { members?: number; periods?: number },
) {
  const p = await createPlannerFixture(name, sizes);
  await setUp(p);
  usePlannerStore.setState({ activePlannerId: p.plannerId });
  await allocationStore().loadPeriods(p.plannerId);
  await allocationStore().loadAllocations(p.plannerId);
  await useAbsenceStore.getState().load(p.plannerId);
  return p;
}

/** Records every bridge call from now on. */
function recordCalls() {
  const transport = controlledTransport(host().transport);
  setBridgeTransport(transport);
  return transport;
}

const writesOf = (transport: ReturnType<typeof recordCalls>) =>
  transport.calls.filter((c) => c.op === 'sql.execute');

describe('applyLeave', () => {
  it('writes the changed shares only, in one call, shows them and names the members changed', async () => {
    const p = await plannerWith('Derive', async ({ plannerId, memberIds: [a, b], periodIds }) => {
      await dbInsertPublicHoliday(plannerId, '2026-01-07', 'Midweek');
      await dbInsertTimeOff(b, '2026-01-08', '2026-01-09', 'holiday', '');
      await dbSetAllocation(a, periodIds[0], leaveId, 50); // replaced: a holiday falls here
      await dbSetAllocation(a, periodIds[1], leaveId, 20); // kept: no holiday, no time off
    });
    const [a, b] = p.memberIds;
    const [p1, p2] = p.periodIds;
    const transport = recordCalls();

    await applyLeave(p.plannerId, { announce: true });
    const made = transport.calls.map((c) => c.op);

    const expected = new Map([
      [allocationKey(a, p1, leaveId), 10],
      [allocationKey(b, p1, leaveId), 30],
      [allocationKey(a, p2, leaveId), 20],
    ]);
    expect(await storedAllocations(p.plannerId)).toEqual(expected);
    expect(new Map(allocationStore().allocations)).toEqual(expected);
    // One write of the two changed shares; b's 0 in the periods without time
    // off matched what was stored and is not among them.
    expect(made).toEqual(['sql.select', 'sql.execute']);
    expect(JSON.parse((writesOf(transport)[0].args.values as string[])[0])).toHaveLength(2);
    expect(toast.success).toHaveBeenCalledWith('Leave recalculated for 2 members');
  });

  it('writes and shows nothing when nothing changed', async () => {
    const p = await plannerWith('Unchanged', async ({ plannerId, memberIds: [a] }) => {
      await dbInsertPublicHoliday(plannerId, '2026-01-07', 'Midweek');
      await dbInsertTimeOff(a, '2026-01-19', '2026-01-23', 'sick', '');
    });
    await applyLeave(p.plannerId, { announce: true });
    vi.mocked(toast.success).mockClear();
    const transport = recordCalls();

    await applyLeave(p.plannerId, { announce: true });

    // One query: the member ids (the categories are loaded).
    expect(transport.calls.map((c) => c.op)).toEqual(['sql.select']);
    expect(toast.success).not.toHaveBeenCalled();
  });

  it('deletes hand-typed Leave of a member with time off in another period', async () => {
    const p = await plannerWith('Elsewhere', async ({ memberIds: [a, b], periodIds }) => {
      await dbInsertTimeOff(a, '2026-02-02', '2026-02-06', 'holiday', '');
      await dbSetAllocation(a, periodIds[0], leaveId, 40);
      await dbSetAllocation(b, periodIds[0], leaveId, 40);
    });
    const [a, b] = p.memberIds;
    await applyLeave(p.plannerId, { announce: true });
    expect(await storedAllocations(p.plannerId)).toEqual(
      new Map([
        [allocationKey(b, p.periodIds[0], leaveId), 40],
        [allocationKey(a, p.periodIds[2], leaveId), 50],
      ]),
    );
    expect(toast.success).toHaveBeenCalledWith('Leave recalculated for 1 member');
  });

  it('derives forced members without time off, deleting their hand-typed Leave', async () => {
    const p = await plannerWith('Forced', async ({ memberIds: [a, b], periodIds }) => {
      await dbSetAllocation(a, periodIds[0], leaveId, 30);
      await dbSetAllocation(b, periodIds[0], leaveId, 30);
    });
    const [a, b] = p.memberIds;
    await applyLeave(p.plannerId);
    expect((await storedAllocations(p.plannerId)).size).toBe(2);

    await applyLeave(p.plannerId, { forceMemberIds: [a] });
    expect(await storedAllocations(p.plannerId)).toEqual(
      new Map([[allocationKey(b, p.periodIds[0], leaveId), 30]]),
    );
    expect(toast.success).not.toHaveBeenCalled();
  });

  it('reads the categories when none are loaded, without storing them', async () => {
    const p = await plannerWith('No categories', async ({ plannerId }) => {
      await dbInsertPublicHoliday(plannerId, '2026-01-07', 'Midweek');
    });
    useAllocationStore.setState({ categories: [] });
    await applyLeave(p.plannerId);
    expect((await storedAllocations(p.plannerId)).size).toBe(2);
    expect(allocationStore().categories).toEqual([]);
  });

  it.each([
    ['the store holds another planner', 'other planner'],
    ['no Leave category is loaded', 'no leave'],
    ['the planner has no members', 'no members'],
    ['another planner became active', 'inactive'],
  ])('does nothing when %s', async (_, situation) => {
    const p = await plannerWith(
      `Silent ${situation}`,
      async ({ plannerId }) => {
        await dbInsertPublicHoliday(plannerId, '2026-01-07', 'Midweek');
      },
      { members: situation === 'no members' ? 0 : 2 },
    );
    let plannerId = p.plannerId;
    if (situation === 'other planner') plannerId = p.plannerId + 1000;
    if (situation === 'no leave') {
      useAllocationStore.setState({
        categories: allocationStore().categories.filter((c) => c.id !== leaveId),
      });
    }
    if (situation === 'inactive') usePlannerStore.setState({ activePlannerId: null });
    const transport = recordCalls();

    await applyLeave(plannerId, { announce: true });

    expect(writesOf(transport)).toEqual([]);
    expect((await storedAllocations(p.plannerId)).size).toBe(0);
    expect(toast.success).not.toHaveBeenCalled();
    expect(toast.error).not.toHaveBeenCalled();
  });

  it('ignores holidays held for another planner', async () => {
    const other = await createPlannerFixture('Holiday owner', { members: 0, periods: 0 });
    const otherHoliday = await dbInsertPublicHoliday(other.plannerId, '2026-01-07', 'Elsewhere');
    const p = await plannerWith('Stale holidays', () => Promise.resolve());
    useAbsenceStore.setState({
      holidays: [{ id: otherHoliday, planner_id: other.plannerId, date: '2026-01-07', name: 'x' }],
    });
    await applyLeave(p.plannerId);
    expect((await storedAllocations(p.plannerId)).size).toBe(0);
  });

  it('reports a write refused part-way and stores none of it', async () => {
    const p = await plannerWith('Failing', async ({ plannerId }) => {
      await dbInsertPublicHoliday(plannerId, '2026-01-07', 'One');
      await dbInsertPublicHoliday(plannerId, '2026-01-20', 'Two');
      await dbInsertPublicHoliday(plannerId, '2026-02-03', 'Three');
    });
    const [, b] = p.memberIds;
    const allow = await refuseRows(
      'allocations',
      'INSERT',
      `NEW.member_id = ${b} AND NEW.period_id = ${p.periodIds[1]}`,
    );
    const shown = allocationStore().allocations;
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);

    await applyLeave(p.plannerId, { announce: true });

    logged.mockRestore();
    await allow();
    expect(toast.error).toHaveBeenCalledWith('Failed to recalculate Leave', {
      description: expect.stringContaining('refused by test') as string,
      duration: ERROR_TOAST_DURATION_MS,
    });
    expect(toast.success).not.toHaveBeenCalled();
    expect((await storedAllocations(p.plannerId)).size).toBe(0);
    expect(allocationStore().allocations).toBe(shown);
  });
});

describe('overlapping derivations', () => {
  it('run one after the other and end with the Leave the stored data gives', async () => {
    const p = await plannerWith('Overlap', () => Promise.resolve(), { members: 3, periods: 4 });
    const transport = recordCalls();
    // The holiday import's derivation is held at its write...
    transport.hold = (op, args) => op === 'sql.execute' && String(args.sql).includes('BEGIN');
    const importing = useAbsenceStore.getState().importHolidays(p.plannerId, [
      { date: '2026-01-07', name: 'One' },
      { date: '2026-01-21', name: 'Two' },
      { date: '2026-02-04', name: 'Three' },
    ]);
    await transport.waitForHeld(1);
    const imported = transport.held[0];
    await imported.release();
    await transport.waitForHeld(2);
    // ...while the user removes one of its holidays, whose derivation waits.
    const [removed] = await dbListPublicHolidays(p.plannerId);
    transport.hold = () => false;
    const removing = useAbsenceStore.getState().removeHoliday(p.plannerId, removed.id);
    await vi.waitFor(async () =>
      expect((await dbListPublicHolidays(p.plannerId)).map((h) => h.id)).not.toContain(removed.id),
    );
    await transport.held[1].release();
    await Promise.all([importing, removing]);

    const leave = findLeaveCategory(allocationStore().categories)!.id;
    const expected = new Map(
      computeLeave(
        await dbListPeriods(p.plannerId),
        p.memberIds,
        [],
        await dbListPublicHolidays(p.plannerId),
      )
        .filter((e) => e.percentage > 0)
        .map((e) => [allocationKey(e.memberId, e.periodId, leave), e.percentage] as const),
    );
    expect(expected.size).toBe(6); // two holidays left, three members
    expect(await storedAllocations(p.plannerId)).toEqual(expected);
    expect(new Map(allocationStore().allocations)).toEqual(expected);
  });
});
