// Successive writes of one key must end with the last value stored and shown,
// however the bridge orders, delays or fails its answers.
import { toast } from 'sonner';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { setBridgeTransport } from '../bridge/invoke';
import { controlledTransport, type ControlledTransport } from '../test-support/controlledTransport';
import { setupDevhost } from '../test-support/devhost';
import { createPlannerFixture, storedAllocations } from '../test-support/plannerFixture';
import { dbListCellNotes } from './allocations';
import { useAllocationStore } from './allocationStore';
import { allocationKey, cellKey, projectAllocationKey } from '../model/keys';
import { usePlannerStore } from './plannerStore';
import { useProjectStore } from './projectStore';
import { dbInsertProject, dbListProjectAllocations } from './projects';
import { ERROR_TOAST_DURATION_MS } from './errors';

vi.mock('sonner', () => ({ toast: { error: vi.fn(), success: vi.fn() } }));

const host = setupDevhost();
const allocations = () => useAllocationStore.getState();
let transport: ControlledTransport;

beforeEach(() => {
  vi.mocked(toast.error).mockClear();
  transport = controlledTransport(host().transport);
  setBridgeTransport(transport);
});

async function activePlanner(name: string) {
  const p = await createPlannerFixture(name, { members: 2, periods: 2 });
  usePlannerStore.setState({ activePlannerId: p.plannerId });
  await allocations().loadPeriods(p.plannerId);
  await allocations().loadAllocations(p.plannerId);
  return p;
}

const isWrite = (op: string) => op === 'sql.execute';
const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));
const quiet = () => vi.spyOn(console, 'error').mockImplementation(() => undefined);

/** A small deterministic generator, so a failing run can be replayed. */
function seeded(seed: number) {
  let state = seed;
  return () => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state / 2147483648;
  };
}

describe('one cell typed key by key', () => {
  it('sends a later value only after the earlier one answered, collapsing the ones between', async () => {
    const p = await activePlanner('Typing');
    const [m] = p.memberIds;
    const [period] = p.periodIds;
    transport.hold = isWrite;
    const typed = [allocations().setAllocation(m, period, 1, 1)];
    await transport.waitForHeld(1);
    typed.push(...[15, 1, 10, 100].map((v) => allocations().setAllocation(m, period, 1, v)));
    await new Promise((r) => setTimeout(r, 20));
    expect(transport.held).toHaveLength(1); // nothing else was sent meanwhile
    expect(allocations().getAllocation(m, period, 1)).toBe(100);
    await transport.held[0].release();
    await transport.waitForHeld(2);
    expect(transport.held[1].args.values).toEqual([m, period, 1, 100]);
    await transport.held[1].release();
    await Promise.all(typed);
    expect(transport.held).toHaveLength(2);
    expect((await storedAllocations(p.plannerId)).get(allocationKey(m, period, 1))).toBe(100);
    expect(allocations().getAllocation(m, period, 1)).toBe(100);
  });

  it('lets a later value stand when an earlier write fails after it was issued', async () => {
    const p = await activePlanner('Early failure');
    const [m] = p.memberIds;
    const [period] = p.periodIds;
    transport.hold = isWrite;
    const first = allocations().setAllocation(m, period, 1, 20);
    await transport.waitForHeld(1);
    const second = allocations().setAllocation(m, period, 1, 30);
    const logged = quiet();
    transport.held[0].drop(new Error('bridge lost the answer'));
    await transport.waitForHeld(2);
    expect(allocations().getAllocation(m, period, 1)).toBe(30); // no revert over the newer value
    await transport.held[1].release();
    await Promise.all([first, second]);
    logged.mockRestore();
    expect(toast.error).not.toHaveBeenCalled();
    expect((await storedAllocations(p.plannerId)).get(allocationKey(m, period, 1))).toBe(30);
    expect(allocations().getAllocation(m, period, 1)).toBe(30);
  });

  it('shows what the database holds when a failed answer hides a stored write', async () => {
    const p = await activePlanner('Lost answer');
    const [m] = p.memberIds;
    const [period] = p.periodIds;
    await allocations().setAllocation(m, period, 1, 10);
    transport.fail = (op) => (isWrite(op) ? new Error('answer lost') : null);
    const logged = quiet();
    await allocations().setAllocation(m, period, 1, 45); // the host stored it, the page heard a failure
    logged.mockRestore();
    // Kept, not reverted: the toast follows what the read-back found.
    expect(toast.error).toHaveBeenCalledWith('Failed to save allocation', {
      description: 'answer lost',
      duration: ERROR_TOAST_DURATION_MS,
    });
    expect(allocations().getAllocation(m, period, 1)).toBe(45);
  });

  it('keeps a value whose write is open when a load lands, then agrees with the database', async () => {
    const p = await activePlanner('Load during write');
    const [m] = p.memberIds;
    const [period] = p.periodIds;
    transport.hold = isWrite;
    const write = allocations().setAllocation(m, period, 3, 70);
    await transport.waitForHeld(1);
    await allocations().loadAllocations(p.plannerId); // reads the row as still missing
    expect(allocations().getAllocation(m, period, 3)).toBe(70);
    await transport.held[0].release();
    await write;
    await allocations().loadAllocations(p.plannerId);
    expect(allocations().getAllocation(m, period, 3)).toBe(70);
  });

  it('orders a bulk change after the cell writes before it and before the ones after it', async () => {
    const p = await activePlanner('Bulk order');
    const [a, b] = p.memberIds;
    const [period] = p.periodIds;
    transport.hold = isWrite;
    const single = allocations().setAllocation(a, period, 1, 5);
    await transport.waitForHeld(1);
    const bulk = allocations().bulkSetAllocations(
      [
        { memberId: a, periodId: period },
        { memberId: b, periodId: period },
      ],
      [{ categoryId: 1, percentage: 50 }],
    );
    const after = allocations().setAllocation(a, period, 1, 60);
    expect(transport.held).toHaveLength(1);
    for (let i = 0; i < 3; i++) {
      await transport.waitForHeld(i + 1);
      await transport.held[i].release();
    }
    await Promise.all([single, bulk, after]);
    const [first, batch, last] = transport.held.map((h) => h.args.values as (number | string)[]);
    expect(first.slice(0, 4)).toEqual([a, period, 1, 5]);
    expect(JSON.parse(batch[0] as string)).toEqual([
      [a, period, 1, 50],
      [b, period, 1, 50],
    ]);
    expect(last.slice(0, 4)).toEqual([a, period, 1, 60]);
    const stored = await storedAllocations(p.plannerId);
    expect(stored.get(allocationKey(a, period, 1))).toBe(60);
    expect(new Map(allocations().allocations)).toEqual(stored);
  });
});

describe('a planner left and shown again while its write is open', () => {
  it.each(['allocation', 'project allocation'] as const)(
    'shows the stored %s, not the map of the planner shown meanwhile',
    async (kind) => {
      const a = await activePlanner(`Left ${kind}`);
      const [m] = a.memberIds;
      const [period] = a.periodIds;
      const project = await dbInsertProject(a.plannerId, 'Apollo', '#06b6d4', null, null, null, 0);
      await useProjectStore.getState().load(a.plannerId);
      const b = await createPlannerFixture(`Shown meanwhile ${kind}`, { members: 1, periods: 1 });
      const show = async (plannerId: number) => {
        usePlannerStore.setState({ activePlannerId: plannerId });
        await allocations().loadPeriods(plannerId);
        await allocations().loadAllocations(plannerId);
        await useProjectStore.getState().load(plannerId);
      };
      const shown = () =>
        kind === 'allocation'
          ? allocations().getAllocation(m, period, 3)
          : useProjectStore.getState().getProjectAllocation(m, period, project);
      transport.hold = isWrite;
      const write =
        kind === 'allocation'
          ? allocations().setAllocation(m, period, 3, 70)
          : useProjectStore.getState().setProjectAllocation(m, period, project, 70);
      await transport.waitForHeld(1);
      await show(b.plannerId);

      // Coming back, the reads of the planner's cell values are held too.
      transport.hold = (op, args) =>
        isWrite(op) ||
        (op === 'sql.select' &&
          String(args.sql).includes('allocations') &&
          (args.values as unknown[])[0] === a.plannerId);
      const back = show(a.plannerId);
      const done = back.then(() => 'done' as const);
      // A load that reads at once has its read answered before the write lands.
      await Promise.race([transport.waitForHeld(2), pause(300)]);
      const early = transport.held.length;
      for (const read of transport.held.slice(1)) await read.release();
      await transport.held[0].release();
      for (let next = early; ; next++) {
        const held = transport.waitForHeld(next + 1).then(() => 'held' as const);
        if ((await Promise.race([done, held])) === 'done') break;
        await transport.held[next].release();
      }
      transport.hold = () => false;
      await write;

      expect(shown()).toBe(70);
      const stored =
        kind === 'allocation'
          ? (await storedAllocations(a.plannerId)).get(allocationKey(m, period, 3))
          : (await dbListProjectAllocations(a.plannerId))[0]?.percentage;
      expect(stored).toBe(70);
    },
  );
});

describe('random delays and failures', () => {
  it.each([1, 2, 3])('end with the screen showing the database (seed %i)', async (seed) => {
    const p = await activePlanner(`Random ${seed}`);
    const random = seeded(seed);
    transport = controlledTransport(host().transport, random);
    transport.jitterMs = 8;
    let failNext = false;
    transport.fail = (op) => {
      if (!isWrite(op) || !failNext) return null;
      failNext = false;
      return new Error('flaky');
    };
    setBridgeTransport(transport);
    const cells = p.memberIds.flatMap((m) => [1, 2].map((c) => ({ m, period: p.periodIds[0], c })));
    const lastTyped = new Map<string, number>();
    const pending: Array<Promise<void>> = [];
    const logged = quiet();
    for (let i = 0; i < 60; i++) {
      const cell = cells[Math.floor(random() * cells.length)];
      const value = random() < 0.1 ? 0 : random() < 0.05 ? 150 : Math.floor(random() * 100);
      failNext = random() < 0.1;
      pending.push(allocations().setAllocation(cell.m, cell.period, cell.c, value));
      lastTyped.set(allocationKey(cell.m, cell.period, cell.c), value);
      if (random() < 0.3) await new Promise((r) => setTimeout(r, Math.floor(random() * 5)));
    }
    await Promise.all(pending);
    logged.mockRestore();
    const stored = await storedAllocations(p.plannerId);
    for (const key of lastTyped.keys()) {
      expect([key, allocations().allocations.get(key)]).toEqual([key, stored.get(key)]);
    }
    // a last value that the database accepts is the stored one (a lost answer still stores)
    for (const [key, value] of lastTyped) {
      if (value !== 150) expect([key, stored.get(key) ?? 0]).toEqual([key, value]);
    }
  });
});

describe('notes and project allocations', () => {
  it('store the last note typed and show it', async () => {
    const p = await activePlanner('Note order');
    const [m] = p.memberIds;
    const [period] = p.periodIds;
    transport.hold = isWrite;
    const notes = [allocations().setCellNote(m, period, 'first')];
    await transport.waitForHeld(1);
    notes.push(...['second', ' third '].map((n) => allocations().setCellNote(m, period, n)));
    const logged = quiet();
    transport.held[0].drop(new Error('lost'));
    await transport.waitForHeld(2);
    await transport.held[1].release();
    await Promise.all(notes);
    logged.mockRestore();
    expect(toast.error).not.toHaveBeenCalled();
    expect((await dbListCellNotes(p.plannerId)).map((n) => n.note)).toEqual(['third']);
    expect(allocations().cellNotes.get(cellKey(m, period))).toBe('third');
  });

  it('put a refused note back and show the stored text when a failed answer hides a write', async () => {
    const p = await activePlanner('Note failure');
    const [m] = p.memberIds;
    const [period] = p.periodIds;
    await allocations().setCellNote(m, period, 'kept');
    const logged = quiet();
    transport.hold = isWrite;
    const refused = allocations().setCellNote(m, period, 'refused');
    await transport.waitForHeld(1);
    expect(allocations().getCellNote(m, period)).toBe('refused');
    transport.hold = () => false;
    transport.held[0].drop(new Error('refused'));
    await refused;
    expect(allocations().getCellNote(m, period)).toBe('kept');

    transport.fail = (op) => (isWrite(op) ? new Error('answer lost') : null);
    await allocations().setCellNote(m, period, 'stored');
    logged.mockRestore();
    expect(toast.error).toHaveBeenLastCalledWith('Failed to save note', {
      description: 'answer lost',
      duration: ERROR_TOAST_DURATION_MS,
    });
    expect(allocations().getCellNote(m, period)).toBe('stored');
    expect((await dbListCellNotes(p.plannerId)).map((n) => n.note)).toEqual(['stored']);
  });

  it('store the last project percentage and revert a refused one to what is stored', async () => {
    const p = await activePlanner('Project order');
    const [m] = p.memberIds;
    const [period] = p.periodIds;
    const projectId = await dbInsertProject(p.plannerId, 'Apollo', '#3b82f6', null, null, null, 0);
    await useProjectStore.getState().load(p.plannerId);
    const projects = () => useProjectStore.getState();
    const key = projectAllocationKey(m, period, projectId);

    transport.hold = isWrite;
    const typed = [projects().setProjectAllocation(m, period, projectId, 2)];
    await transport.waitForHeld(1);
    typed.push(...[20, 25].map((v) => projects().setProjectAllocation(m, period, projectId, v)));
    await transport.held[0].release();
    await transport.waitForHeld(2);
    await transport.held[1].release();
    await Promise.all(typed);
    transport.hold = () => false;
    expect(projects().getProjectAllocation(m, period, projectId)).toBe(25);

    const logged = quiet();
    await projects().setProjectAllocation(m, period, projectId, 150);
    logged.mockRestore();
    expect(toast.error).toHaveBeenCalledWith(
      'Failed to save project allocation — change reverted',
      expect.anything(),
    );
    expect(projects().projectAllocations.get(key)).toBe(25);
    expect((await dbListProjectAllocations(p.plannerId)).map((r) => r.percentage)).toEqual([25]);
  });
});
