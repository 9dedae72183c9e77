// Quitting waits for the page's writes: the hook settles only once every
// write started, queued ones included, has been answered.
import { toast } from 'sonner';
import { describe, expect, it, vi } from 'vitest';
import { setBridgeTransport } from '../bridge/invoke';
import { controlledTransport } from '../test-support/controlledTransport';
import { setupDevhost } from '../test-support/devhost';
import { createPlannerFixture, storedAllocations } from '../test-support/plannerFixture';
import { useAllocationStore } from './allocationStore';
import { getDatabase } from './database';
import { allocationKey } from '../model/keys';
import {
  WRITES_ON_THEIR_WAY_HOOK,
  WRITES_SETTLED_HOOK,
  installWritesSettledHook,
  statementSummary,
  whenWritesSettled,
  writesOnTheirWay,
} from './pendingWrites';
import { usePlannerStore } from './plannerStore';

vi.mock('sonner', () => ({ toast: { error: vi.fn(), success: vi.fn() } }));

const host = setupDevhost();
const allocations = () => useAllocationStore.getState();

/** Whether the promise has settled by the time the event loop has turned a few times. */
async function settledSoon(promise: Promise<unknown>): Promise<boolean> {
  let settled = false;
  void promise.then(() => (settled = true));
  await new Promise((resolve) => setTimeout(resolve, 30));
  return settled;
}

describe('whenWritesSettled', () => {
  it('waits for writes on their way, the ones queued behind them, and the steps after them', async () => {
    const p = await createPlannerFixture('Quitting', { members: 1, periods: 1 });
    usePlannerStore.setState({ activePlannerId: p.plannerId });
    await allocations().loadPeriods(p.plannerId);
    await allocations().loadAllocations(p.plannerId);
    const [m] = p.memberIds;
    const [first] = p.periodIds;
    await expect(whenWritesSettled()).resolves.toBeUndefined(); // nothing open: at once

    const transport = controlledTransport(host().transport);
    transport.hold = (op) => op === 'sql.execute';
    setBridgeTransport(transport);
    void allocations().setAllocation(m, first, 1, 20);
    await transport.waitForHeld(1);
    void allocations().setAllocation(m, first, 1, 60); // queued behind the first write
    // An action of two steps: the second write starts only after the first answered.
    const db = await getDatabase();
    void db
      .execute("INSERT INTO app_settings (key, value) VALUES ('step', '1')")
      .then(() => db.execute("UPDATE app_settings SET value = '2' WHERE key = 'step'"));
    await transport.waitForHeld(2);

    const settled = whenWritesSettled();
    expect(await settledSoon(settled)).toBe(false);
    await Promise.all(transport.held.splice(0).map((call) => call.release()));
    // The queued value and the second step are sent only now.
    await transport.waitForHeld(2);
    expect(await settledSoon(settled)).toBe(false);
    await Promise.all(transport.held.splice(0).map((call) => call.release()));
    await settled;

    setBridgeTransport(host().transport);
    expect((await storedAllocations(p.plannerId)).get(allocationKey(m, first, 1))).toBe(60);
    expect(
      await db.select("SELECT value FROM app_settings WHERE key = 'step'", [], (row) => row),
    ).toEqual([{ value: '2' }]);
    expect(toast.error).not.toHaveBeenCalled();
  });

  it('is installed on the window under the names the desktop host calls', () => {
    const target = {};
    installWritesSettledHook(target);
    expect((target as Record<string, unknown>)[WRITES_SETTLED_HOOK]).toBe(whenWritesSettled);
    expect((target as Record<string, unknown>)[WRITES_ON_THEIR_WAY_HOOK]).toBe(writesOnTheirWay);
  });
});

describe('writesOnTheirWay', () => {
  it('names the statements sent and not yet answered, not the values queued behind them', async () => {
    const p = await createPlannerFixture('Not waited for', { members: 1, periods: 1 });
    usePlannerStore.setState({ activePlannerId: p.plannerId });
    await allocations().loadPeriods(p.plannerId);
    await allocations().loadAllocations(p.plannerId);
    const [m] = p.memberIds;
    const [first] = p.periodIds;
    expect(writesOnTheirWay()).toEqual([]);

    const transport = controlledTransport(host().transport);
    transport.hold = (op) => op === 'sql.execute';
    setBridgeTransport(transport);
    void allocations().setAllocation(m, first, 1, 20);
    await transport.waitForHeld(1);
    void allocations().setAllocation(m, first, 1, 60); // queued: not sent yet
    const db = await getDatabase();
    void db.execute(
      "BEGIN IMMEDIATE; UPDATE app_settings SET value = 'x' WHERE key = 'none'; COMMIT;",
    );
    await transport.waitForHeld(2);
    expect(writesOnTheirWay()).toEqual(['INSERT INTO allocations', 'UPDATE app_settings']);

    await Promise.all(transport.held.splice(0).map((call) => call.release()));
    await transport.waitForHeld(1); // the queued value goes out now
    expect(writesOnTheirWay()).toEqual(['INSERT INTO allocations']);
    await Promise.all(transport.held.splice(0).map((call) => call.release()));
    await whenWritesSettled();
    expect(writesOnTheirWay()).toEqual([]);
    setBridgeTransport(host().transport);
  });

  it('sums a statement up in a few words', () => {
    const cases: Array<[string, string]> = [
      ['INSERT INTO allocations (a) VALUES ($1)', 'INSERT INTO allocations'],
      ['  DELETE FROM cell_notes WHERE id = $1', 'DELETE FROM cell_notes'],
      ['UPDATE periods SET note = $1', 'UPDATE periods'],
      ['BEGIN IMMEDIATE; INSERT INTO time_off SELECT 1; COMMIT;', 'INSERT INTO time_off'],
      ['begin;\n  update teams set name = $1; commit', 'update teams'],
    ];
    for (const [sql, summary] of cases) expect(statementSummary(sql)).toBe(summary);
  });
});
