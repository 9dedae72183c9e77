// The active planner's load chain against the real dev host.
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { setBridgeTransport } from '../bridge/invoke';
import { useAllocationStore } from '../data/allocationStore';
import { usePlannerStore } from '../data/plannerStore';
import { dbGetPlanner } from '../data/planners';
import { useTeamStore } from '../data/teamStore';
import { controlledTransport } from '../test-support/controlledTransport';
import { setupDevhost } from '../test-support/devhost';
import { countRows, createPlannerFixture } from '../test-support/plannerFixture';
import { runPlannerLoadChain, type StopFlag } from './plannerLoadChain';

vi.mock('sonner', () => ({ toast: { error: vi.fn(), success: vi.fn(), info: vi.fn() } }));

const host = setupDevhost();

beforeEach(() => {
  setBridgeTransport(host().transport);
  useTeamStore.setState({ departments: [] });
  useAllocationStore.setState({ periods: [], allocations: new Map(), cellNotes: new Map() });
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
});
