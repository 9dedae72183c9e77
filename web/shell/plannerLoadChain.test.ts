// The active planner's load chain against the real dev host.
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { setBridgeTransport } from '../bridge/invoke';
import { useAbsenceStore } from '../data/absenceStore';
import { useAllocationStore } from '../data/allocationStore';
import { dbSetAllocation } from '../data/allocations';
import { dbInsertTimeOff } from '../data/absences';
import { usePlannerStore } from '../data/plannerStore';
import { dbGetPlanner } from '../data/planners';
import { useTeamStore } from '../data/teamStore';
import { controlledTransport } from '../test-support/controlledTransport';
import { setupDevhost } from '../test-support/devhost';
import { countRows, createPlannerFixture } from '../test-support/plannerFixture';
import { followActivePlanner, runPlannerLoadChain, type StopFlag } from './plannerLoadChain';

vi.mock('sonner', () => ({ toast: { error: vi.fn(), success: vi.fn(), info: vi.fn() } }));

const host = setupDevhost();

beforeEach(() => {
  setBridgeTransport(host().transport);
  useTeamStore.setState({ departments: [] });
  useAllocationStore.setState({ periods: [], allocations: new Map(), cellNotes: new Map() });
  useAbsenceStore.setState({ timeOff: [], holidays: [] });
});

async function plannerWithoutPeriods(name: string) {
  const fixture = await createPlannerFixture(name, { members: 1, periods: 0 });
  return { ...fixture, planner: (await dbGetPlanner(fixture.plannerId))! };
}

describe('runPlannerLoadChain', () => {
  it('generates the 12 periods of a planner that has none and loads its tree', async () => {
    const a = await plannerWithoutPeriods('A');
    usePlannerStore.setState({ planners: [a.planner], activePlannerId: a.plannerId });
    await runPlannerLoadChain(a.plannerId, { stopped: false });
    expect(
      await countRows('SELECT count(*) AS n FROM periods WHERE planner_id = $1', [a.plannerId]),
    ).toBe(12);
    expect(useAllocationStore.getState().periods).toHaveLength(12);
    expect(useTeamStore.getState().departments.map((d) => d.id)).toEqual([a.departmentId]);
  });

  it('stops a chain after its current step when another planner becomes active', async () => {
    const a = await plannerWithoutPeriods('A');
    const b = await plannerWithoutPeriods('B');
    usePlannerStore.setState({ planners: [b.planner, a.planner], activePlannerId: a.plannerId });
    const transport = controlledTransport(host().transport);
    let heldOnce = false;
    // Hold A's first step (its departments) until B's chain has run.
    transport.hold = (op, args) => {
      const match =
        !heldOnce &&
        op === 'sql.select' &&
        String(args.sql).includes('FROM departments') &&
        (args.values as unknown[])[0] === a.plannerId;
      if (match) heldOnce = true;
      return match;
    };
    setBridgeTransport(transport);

    const stopA: StopFlag = { stopped: false };
    const chainA = runPlannerLoadChain(a.plannerId, stopA);
    await transport.waitForHeld(1);
    usePlannerStore.setState({ activePlannerId: b.plannerId });
    stopA.stopped = true;
    await runPlannerLoadChain(b.plannerId, { stopped: false });
    const callsBeforeRelease = transport.calls.length;
    await transport.held[0].release();
    await chainA;

    expect(useTeamStore.getState().departments.map((d) => d.id)).toEqual([b.departmentId]);
    expect(useAllocationStore.getState().periods.map((p) => p.planner_id)).toEqual(
      Array(12).fill(b.plannerId),
    );
    // A's chain ended with its first step: no later step asked for anything of planner A.
    const laterCallsForA = transport.calls
      .slice(callsBeforeRelease)
      .filter(
        (c) =>
          String(c.args.sql).includes('planner_id') &&
          (c.args.values as unknown[])[0] === a.plannerId,
      );
    expect(laterCallsForA).toEqual([]);
  });

  describe('reads sent ahead of their steps', () => {
    /** A planner with one stored allocation and one time off, and a transport holding its departments read. */
    async function heldPlanner() {
      const p = await createPlannerFixture('Ahead', { members: 1, periods: 2 });
      await dbSetAllocation(p.memberIds[0], p.periodIds[0], 1, 40);
      await dbInsertTimeOff(p.memberIds[0], '2026-01-05', '2026-01-06', 'holiday', '');
      const planner = (await dbGetPlanner(p.plannerId))!;
      usePlannerStore.setState({ planners: [planner], activePlannerId: p.plannerId });
      const transport = controlledTransport(host().transport);
      transport.hold = (op, args) =>
        op === 'sql.select' && String(args.sql).includes('FROM departments');
      setBridgeTransport(transport);
      return { p, transport };
    }

    const stored = () => ({
      departments: useTeamStore.getState().departments.length,
      periods: useAllocationStore.getState().periods.length,
      allocations: useAllocationStore.getState().allocations.size,
      timeOff: useAbsenceStore.getState().timeOff.length,
    });

    it("go out at once and are stored in the steps' order", async () => {
      const { transport } = await heldPlanner();
      const chain = runPlannerLoadChain(usePlannerStore.getState().activePlannerId!, {
        stopped: false,
      });
      await transport.waitForHeld(1);
      await vi.waitFor(() => {
        const sent = transport.calls.map((c) => String(c.args.sql));
        for (const table of ['FROM periods', 'group_concat', 'FROM time_off', 'FROM projects']) {
          expect(sent.some((sql) => sql.includes(table))).toBe(true);
        }
      });
      // Their answers are in, yet nothing is stored before the first step has.
      await host().settled();
      expect(stored()).toEqual({ departments: 0, periods: 0, allocations: 0, timeOff: 0 });
      await transport.held[0].release();
      await chain;
      // The 40 and the Leave derived from the time off.
      expect(stored()).toEqual({ departments: 1, periods: 2, allocations: 2, timeOff: 1 });
    });

    it('store nothing, and report nothing, for steps a stopped chain does not reach', async () => {
      const { transport } = await heldPlanner();
      // Every read of the later steps fails: a step that is not reached must not report it.
      const later = ['FROM periods', 'group_concat', 'cell_notes', 'FROM time_off', 'projects'];
      transport.fail = (_op, args) =>
        later.some((table) => String(args.sql).includes(table))
          ? new Error('not to be seen')
          : null;
      const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
      const stop: StopFlag = { stopped: false };
      const chain = runPlannerLoadChain(usePlannerStore.getState().activePlannerId!, stop);
      await transport.waitForHeld(1);
      stop.stopped = true; // the root view went away; the planner is still the active one
      await transport.held[0].release();
      await chain;
      // the failing reads' answers are all in
      await host().settled();
      expect(stored()).toEqual({ departments: 1, periods: 0, allocations: 0, timeOff: 0 });
      expect(errors).not.toHaveBeenCalled();
      errors.mockRestore();
    });
  });
});

describe('followActivePlanner', () => {
  it("starts the new planner's reads as soon as it becomes active, until stopped", async () => {
    const a = await plannerWithoutPeriods('Follow A');
    const b = await plannerWithoutPeriods('Follow B');
    usePlannerStore.setState({ planners: [b.planner, a.planner], activePlannerId: null });
    const transport = controlledTransport(host().transport);
    setBridgeTransport(transport);
    const readsOf = (plannerId: number) =>
      transport.calls.filter((c) => (c.args.values as unknown[] | undefined)?.[0] === plannerId);

    const stop = followActivePlanner();
    expect(followActivePlanner()).toBe(stop);
    usePlannerStore.setState({ activePlannerId: a.plannerId });
    // Sent by the change itself: before any timer or answer of the host.
    for (let tick = 0; tick < 5; tick++) await Promise.resolve();
    expect(readsOf(a.plannerId).length).toBeGreaterThan(0);
    await vi.waitFor(() => expect(useTeamStore.getState().departments[0]?.id).toBe(a.departmentId));

    stop();
    usePlannerStore.setState({ activePlannerId: b.plannerId });
    // A short window on purpose: it shows that no read goes out (they would at once).
    await new Promise((r) => setTimeout(r, 100));
    expect(readsOf(b.plannerId)).toEqual([]);
    expect(followActivePlanner()).not.toBe(stop);
    await vi.waitFor(() => expect(readsOf(b.plannerId).length).toBeGreaterThan(0));
    followActivePlanner()();
  });
});
