// AllocationStore against the real dev host: categories, cell edits, bulk
// changes with their undo, period actions and loaders.
import { toast } from 'sonner';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { setBridgeTransport } from '../bridge/invoke';
import { controlledTransport } from '../test-support/controlledTransport';
import { setupDevhost } from '../test-support/devhost';
import {
  createPlannerFixture,
  onlySeededCategories,
  refuseRows,
  storedAllocations,
} from '../test-support/plannerFixture';
import { dbApplyAllocations, dbListCellNotes, dbSetAllocation } from './allocations';
import { useAllocationStore } from './allocationStore';
import { getDatabase } from './database';
import { dbListCategories } from './categories';
import { allocationKey, cellKey } from '../model/keys';
import { dbDeleteMember } from './organisation';
import { dbListPeriods } from './periods';
import { usePlannerStore } from './plannerStore';
import { ERROR_TOAST_DURATION_MS } from './errors';

vi.mock('sonner', () => ({ toast: { error: vi.fn(), success: vi.fn() } }));

const host = setupDevhost();
const store = () => useAllocationStore.getState();

beforeEach(async () => {
  vi.mocked(toast.error).mockClear();
  setBridgeTransport(host().transport);
  useAllocationStore.setState({ allocations: new Map(), cellNotes: new Map(), lastBulkUndo: null });
  await store().loadCategories();
});

/** A planner made active with its periods and (empty) allocations loaded. */
async function activePlanner(name: string, sizes?: { members?: number; periods?: number }) {
  const p = await createPlannerFixture(name, sizes);
  usePlannerStore.setState({ activePlannerId: p.plannerId });
  await store().loadPeriods(p.plannerId);
  await store().loadAllocations(p.plannerId);
  return p;
}

function quietConsole() {
  return vi.spyOn(console, 'error').mockImplementation(() => undefined);
}

describe('category actions', () => {
  it.each([
    { action: 'create', name: 'leave', existing: null, saved: false },
    { action: 'create', name: 'On call', existing: null, saved: true },
    { action: 'update', name: 'LEAVE', existing: 'Leave', saved: true },
    { action: 'update', name: 'bau', existing: 'Leave', saved: false },
  ])('$action "$name" is saved: $saved', async ({ action, name, existing, saved }) => {
    const target = store().categories.find((c) => c.name === existing);
    const result =
      action === 'create'
        ? await store().createCategory(name, '#ef4444', 'overhead')
        : await store().updateCategory(target!.id, name, target!.color, 'absence');
    expect(result).toBe(saved);
    const names = (await dbListCategories()).map((c) => c.name);
    if (saved) {
      expect(names).toContain(name);
      expect(store().categories.map((c) => c.name)).toContain(name);
    } else {
      expect(names).not.toContain(name);
      expect(toast.error).toHaveBeenCalledWith(`A category named "${name}" already exists`, {
        duration: ERROR_TOAST_DURATION_MS,
      });
    }
    // put things back for the next case
    if (saved && action === 'update')
      await store().updateCategory(target!.id, 'Leave', target!.color, 'absence');
    if (saved && action === 'create') {
      const created = store().categories.find((c) => c.name === name)!;
      await store().deleteCategory(created.id, null);
    }
  });

  it('deletes a category with its allocations and reloads the planner given', async () => {
    const p = await activePlanner('Delete category');
    await store().createCategory('Temporary', '#64748b', 'delivery');
    const temporary = store().categories.find((c) => c.name === 'Temporary')!;
    await store().setAllocation(p.memberIds[0], p.periodIds[0], temporary.id, 30);
    await store().setAllocation(p.memberIds[0], p.periodIds[0], 1, 20);
    await store().deleteCategory(temporary.id, p.plannerId);
    expect(store().categories.map((c) => c.id)).not.toContain(temporary.id);
    expect([...store().allocations]).toEqual([
      [allocationKey(p.memberIds[0], p.periodIds[0], 1), 20],
    ]);
  });
});

describe('cell edits', () => {
  it('shows a value at once, deletes at 0 or below, and reads 0 for a missing key', async () => {
    const p = await activePlanner('Cell');
    const [m] = p.memberIds;
    const [period] = p.periodIds;
    const pending = store().setAllocation(m, period, 1, 40);
    expect(store().getAllocation(m, period, 1)).toBe(40);
    await pending;
    expect(await storedAllocations(p.plannerId)).toEqual(
      new Map([[allocationKey(m, period, 1), 40]]),
    );
    await store().setAllocation(m, period, 1, -3);
    expect(store().allocations.has(allocationKey(m, period, 1))).toBe(false);
    expect(store().getAllocation(m, period, 1)).toBe(0);
    expect(await storedAllocations(p.plannerId)).toEqual(new Map());
  });

  it('reverts a refused value with its toast', async () => {
    const p = await activePlanner('Refused cell');
    const [m] = p.memberIds;
    const [period] = p.periodIds;
    await store().setAllocation(m, period, 2, 30);
    const logged = quietConsole();
    await store().setAllocation(m, period, 2, 150);
    logged.mockRestore();
    expect(store().getAllocation(m, period, 2)).toBe(30);
    const [title, options] = vi.mocked(toast.error).mock.calls[0];
    expect(title).toBe('Failed to save allocation — change reverted');
    expect(options?.description).toBe('A percentage must be from 0 to 100.');
    expect((await storedAllocations(p.plannerId)).get(allocationKey(m, period, 2))).toBe(30);
  });

  it('says "— change reverted" only when the read-back finds the earlier value stored', async () => {
    const p = await activePlanner('Kept after failure');
    const [m] = p.memberIds;
    const [period] = p.periodIds;
    const db = await getDatabase();
    await store().setAllocation(m, period, 1, 20);
    await store().setCellNote(m, period, 'before');
    // RAISE(FAIL) after the row is written: the statement fails, and keeps what it wrote.
    await db.execute(
      'CREATE TRIGGER keep_then_fail AFTER UPDATE ON allocations ' +
        "BEGIN SELECT RAISE(FAIL, 'failed after storing'); END; " +
        'CREATE TRIGGER keep_note_then_fail AFTER UPDATE ON cell_notes ' +
        "BEGIN SELECT RAISE(FAIL, 'failed after storing'); END;",
    );
    const logged = quietConsole();
    await store().setAllocation(m, period, 1, 45);
    await store().setCellNote(m, period, 'after');
    logged.mockRestore();
    await db.execute('DROP TRIGGER keep_then_fail; DROP TRIGGER keep_note_then_fail;');
    expect(vi.mocked(toast.error).mock.calls.map((c) => c[0])).toEqual([
      'Failed to save allocation',
      'Failed to save note',
    ]);
    // The screen shows what is stored: the new values.
    expect((await storedAllocations(p.plannerId)).get(allocationKey(m, period, 1))).toBe(45);
    expect(store().getAllocation(m, period, 1)).toBe(45);
    expect((await dbListCellNotes(p.plannerId))[0].note).toBe('after');
    expect(store().getCellNote(m, period)).toBe('after');

    // A bulk change whose answer is lost after the host stored it.
    vi.mocked(toast.error).mockClear();
    const transport = controlledTransport(host().transport);
    transport.fail = (op, args) =>
      op === 'sql.execute' && String(args.sql).startsWith('BEGIN')
        ? new Error('answer lost')
        : null;
    setBridgeTransport(transport);
    const quiet = quietConsole();
    await store().bulkSetAllocations(
      [{ memberId: m, periodId: period }],
      [
        { categoryId: 1, percentage: 80 },
        { categoryId: 2, percentage: 5 },
      ],
    );
    quiet.mockRestore();
    expect(toast.error).toHaveBeenCalledWith('Failed to save allocations', {
      description: 'answer lost',
      duration: ERROR_TOAST_DURATION_MS,
    });
    expect(store().getAllocation(m, period, 1)).toBe(80);
    expect(store().getAllocation(m, period, 2)).toBe(5);
  });

  it('sums and snapshots only the loaded categories', async () => {
    const p = await activePlanner('Totals');
    const [m] = p.memberIds;
    const [period] = p.periodIds;
    await store().setAllocation(m, period, 1, 30);
    await store().setAllocation(m, period, 5, 20);
    const categories = store().categories;
    useAllocationStore.setState({ categories: categories.filter((c) => c.id !== 5) });
    expect(store().getMemberPeriodTotal(m, period)).toBe(30);
    useAllocationStore.setState({ categories });
    expect(store().getMemberPeriodTotal(m, period)).toBe(50);
    expect(store().getCellSnapshot(m, period)).toEqual(
      categories.map((c) => ({
        categoryId: c.id,
        percentage: c.id === 1 ? 30 : c.id === 5 ? 20 : 0,
      })),
    );
  });

  it('trims notes and deletes blank ones', async () => {
    const p = await activePlanner('Notes');
    const [m] = p.memberIds;
    const [period] = p.periodIds;
    await store().setCellNote(m, period, '  on call  ');
    expect(store().getCellNote(m, period)).toBe('on call');
    expect((await dbListCellNotes(p.plannerId))[0].note).toBe('on call');
    await store().setCellNote(m, period, '   ');
    expect(store().cellNotes.has(cellKey(m, period))).toBe(false);
    expect(store().getCellNote(m, period)).toBe('');
    expect(await dbListCellNotes(p.plannerId)).toEqual([]);
  });
});

describe('bulk changes and undo', () => {
  it('writes cell by cell and category by category, and undoes once', async () => {
    await onlySeededCategories();
    await store().loadCategories();
    const p = await activePlanner('Bulk');
    const [a, b] = p.memberIds;
    const [period] = p.periodIds;
    await store().setAllocation(a, period, 1, 10); // an earlier value the undo brings back
    const snapshot = store().categories.map((c, i) => ({
      categoryId: c.id,
      percentage: i === 0 ? 10 : 5 * i,
    }));
    expect(snapshot).toHaveLength(7);

    const transport = controlledTransport(host().transport);
    setBridgeTransport(transport);
    await store().bulkSetAllocations(
      [
        { memberId: a, periodId: period },
        { memberId: b, periodId: period },
      ],
      snapshot,
    );
    // One call whose rows run cell by cell, category by category.
    const writes = transport.calls.filter((c) => c.op === 'sql.execute');
    expect(writes).toHaveLength(1);
    const rows = JSON.parse((writes[0].args.values as string[])[0]) as number[][];
    expect(rows.map((row) => allocationKey(row[0], row[1], row[2]))).toEqual(
      [a, b].flatMap((m) => snapshot.map((v) => allocationKey(m, period, v.categoryId))),
    );
    const undo = store().lastBulkUndo!;
    expect(undo).toHaveLength(14);
    expect(undo[0]).toEqual({
      memberId: a,
      periodId: period,
      categoryId: snapshot[0].categoryId,
      percentage: 10,
    });
    expect(undo.filter((u) => u.percentage !== 0)).toHaveLength(1);

    expect(await store().undoLastBulk()).toEqual({ restored: 14, skipped: 0 });
    expect(store().lastBulkUndo).toBeNull();
    const afterUndo = new Map([[allocationKey(a, period, 1), 10]]);
    expect(new Map(store().allocations)).toEqual(afterUndo);
    expect(await storedAllocations(p.plannerId)).toEqual(afterUndo);

    const writesBefore = transport.calls.length;
    expect(await store().undoLastBulk()).toBe(false);
    expect(transport.calls.length).toBe(writesBefore);
  });

  it('after a bulk write refused part-way stores none of it, shows what is stored and offers no undo', async () => {
    const p = await activePlanner('Bulk refused');
    const [a, b] = p.memberIds;
    const [period] = p.periodIds;
    await store().setAllocation(a, period, 2, 15);
    const allow = await refuseRows('allocations', 'INSERT', `NEW.member_id = ${b}`);
    const logged = quietConsole();
    await store().bulkSetAllocations(
      [
        { memberId: a, periodId: period },
        { memberId: b, periodId: period },
      ],
      [
        { categoryId: 1, percentage: 40 },
        { categoryId: 2, percentage: 0 },
      ],
    );
    logged.mockRestore();
    await allow();
    expect(toast.error).toHaveBeenCalledWith('Failed to save allocations — changes reverted', {
      description: expect.stringContaining('refused by test') as string,
      duration: ERROR_TOAST_DURATION_MS,
    });
    expect(store().lastBulkUndo).toBeNull();
    expect(await store().undoLastBulk()).toBe(false);
    const stored = await storedAllocations(p.plannerId);
    expect(stored).toEqual(new Map([[allocationKey(a, period, 2), 15]]));
    expect(new Map(store().allocations)).toEqual(stored);
  });

  it('after an undo refused part-way keeps the bulk change stored and shown', async () => {
    const p = await activePlanner('Undo refused');
    const [a, b] = p.memberIds;
    const [period] = p.periodIds;
    await store().setAllocation(b, period, 1, 30);
    await store().bulkSetAllocations(
      [
        { memberId: a, periodId: period },
        { memberId: b, periodId: period },
      ],
      [{ categoryId: 1, percentage: 70 }],
    );
    const changed = await storedAllocations(p.plannerId);
    const allow = await refuseRows('allocations', 'UPDATE', `NEW.member_id = ${b}`);
    const logged = quietConsole();
    expect(await store().undoLastBulk()).toBe(false);
    logged.mockRestore();
    await allow();
    expect(toast.error).toHaveBeenCalledWith('Failed to undo — changes reverted', {
      description: expect.stringContaining('refused by test') as string,
      duration: ERROR_TOAST_DURATION_MS,
    });
    expect(await storedAllocations(p.plannerId)).toEqual(changed);
    expect(new Map(store().allocations)).toEqual(changed);
  });

  it.each(['period', 'category', 'member'] as const)(
    'undoes a fill after a %s it touched was removed: what still exists, counting the rest',
    async (removed) => {
      const p = await activePlanner(`Undo after ${removed}`, { members: 2, periods: 3 });
      const [a, b] = p.memberIds;
      const [first, second, third] = p.periodIds;
      const extra = await store().createCategory(`Spare ${removed}`, '#64748b', 'delivery');
      expect(extra).toBe(true);
      const spare = store().categories.find((c) => c.name === `Spare ${removed}`)!.id;
      await dbApplyAllocations([
        { memberId: a, periodId: first, categoryId: 1, percentage: 30 },
        { memberId: b, periodId: second, categoryId: spare, percentage: 25 },
      ]);
      await store().loadAllocations(p.plannerId);
      const before = await storedAllocations(p.plannerId);
      // Fill every period of both members with two categories: 12 changes.
      await store().bulkSetAllocations(
        [a, b].flatMap((memberId) => p.periodIds.map((periodId) => ({ memberId, periodId }))),
        [
          { categoryId: 1, percentage: 60 },
          { categoryId: spare, percentage: 10 },
        ],
      );
      if (removed === 'period') await store().removePeriod(p.plannerId, third);
      if (removed === 'category') await store().deleteCategory(spare, p.plannerId);
      if (removed === 'member') await dbDeleteMember(b);

      const outcome = await store().undoLastBulk();
      const gone = { period: 4, category: 6, member: 6 }[removed];
      expect(outcome).toEqual({ restored: 12 - gone, skipped: gone });
      expect(toast.error).not.toHaveBeenCalled();
      // Stored: every value whose member, period and category still exist is back.
      const stillThere = (key: string) => {
        const [m, period, category] = key.split('-').map(Number);
        if (removed === 'period') return period !== third;
        if (removed === 'category') return category !== spare;
        return m !== b;
      };
      const expected = new Map([...before].filter(([key]) => stillThere(key)));
      expect(await storedAllocations(p.plannerId)).toEqual(expected);
      expect(new Map([...store().allocations].filter(([key]) => stillThere(key)))).toEqual(
        expected,
      );
      await store().loadAllocations(p.plannerId);
      expect(new Map(store().allocations)).toEqual(expected);
    },
  );

  it("undoes under the planner it was made in; that planner's load waits for the undo", async () => {
    const a = await activePlanner('Undo planner A');
    const b = await createPlannerFixture('Undo planner B');
    const [m] = a.memberIds;
    const [period] = a.periodIds;
    await store().setAllocation(m, period, 1, 30);
    await store().bulkSetAllocations(
      [{ memberId: m, periodId: period }],
      [{ categoryId: 1, percentage: 70 }],
    );
    usePlannerStore.setState({ activePlannerId: b.plannerId });
    await store().loadAllocations(b.plannerId);
    const shownB = store().allocations;

    const transport = controlledTransport(host().transport);
    transport.hold = (op, args) => op === 'sql.execute' && String(args.sql).startsWith('BEGIN');
    setBridgeTransport(transport);
    const undoing = store().undoLastBulk();
    await transport.waitForHeld(1);
    expect(store().allocations).toBe(shownB); // B's values stay on screen
    usePlannerStore.setState({ activePlannerId: a.plannerId });
    const loading = store().loadAllocations(a.plannerId);
    await transport.held[0].release();
    expect(await undoing).toEqual({ restored: 1, skipped: 0 });
    await loading;
    expect(store().getAllocation(m, period, 1)).toBe(30);
    expect(await storedAllocations(a.plannerId)).toEqual(
      new Map([[allocationKey(m, period, 1), 30]]),
    );
  });

  it('copies a period and undoes the copy', async () => {
    const p = await activePlanner('Copy period');
    const [a, b] = p.memberIds;
    const [source, target, empty] = p.periodIds;
    await dbApplyAllocations([
      { memberId: a, periodId: source, categoryId: 1, percentage: 60 },
      { memberId: b, periodId: source, categoryId: 2, percentage: 20 },
      { memberId: a, periodId: target, categoryId: 1, percentage: 30 },
      { memberId: a, periodId: target, categoryId: 3, percentage: 50 },
    ]);
    await store().loadAllocations(p.plannerId);
    const before = await storedAllocations(p.plannerId);

    expect(await store().copyPeriod(source, target)).toBe(true);
    expect(store().getAllocation(a, target, 1)).toBe(60);
    expect(store().getAllocation(b, target, 2)).toBe(20);
    expect(store().getAllocation(a, target, 3)).toBe(0);
    expect(store().lastBulkUndo).toHaveLength(3);

    expect(await store().undoLastBulk()).toEqual({ restored: 3, skipped: 0 });
    expect(await storedAllocations(p.plannerId)).toEqual(before);
    expect(new Map(store().allocations)).toEqual(before);

    expect(await store().copyPeriod(empty, target)).toBe(true);
    expect([...store().allocations.keys()].some((k) => k.includes(`-${target}-`))).toBe(false);
    await store().undoLastBulk();
    expect(await storedAllocations(p.plannerId)).toEqual(before);

    // Refused part-way, after its delete: the target keeps its values, stored and shown.
    const allow = await refuseRows('allocations', 'INSERT', `NEW.member_id = ${b}`);
    const undo = store().lastBulkUndo;
    const logged = quietConsole();
    expect(await store().copyPeriod(source, target)).toBe(false);
    logged.mockRestore();
    await allow();
    expect(toast.error).toHaveBeenCalledWith('Failed to copy period allocations', {
      description: expect.stringContaining('refused by test') as string,
      duration: ERROR_TOAST_DURATION_MS,
    });
    expect(await storedAllocations(p.plannerId)).toEqual(before);
    expect(new Map(store().allocations)).toEqual(before);
    expect(store().lastBulkUndo).toBe(undo);
  });
});

describe('periods', () => {
  it('adds, updates and removes periods, keeping sort orders', async () => {
    const p = await activePlanner('Periods', { periods: 0 });
    await store().addPeriod(p.plannerId, 'Sprint 1', '2026-01-05', '2026-01-18');
    expect(store().periods).toMatchObject([{ name: 'Sprint 1', sort_order: 0, note: '' }]);
    await store().regeneratePeriods(
      p.plannerId,
      Array.from({ length: 5 }, (_, i) => ({
        name: `W${i}`,
        startDate: `2026-03-0${i + 1}`,
        endDate: `2026-03-0${i + 1}`,
      })),
    );
    expect(store().periods.map((x) => [x.name, x.sort_order])).toEqual([
      ['W0', 0],
      ['W1', 1],
      ['W2', 2],
      ['W3', 3],
      ['W4', 4],
    ]);
    const last = store().periods[4];
    await store().removePeriod(p.plannerId, last.id);
    expect(store().periods.map((x) => x.sort_order)).toEqual([0, 1, 2, 3]);
    expect((await dbListPeriods(p.plannerId)).map((x) => x.sort_order)).toEqual([0, 1, 2, 3]);

    const first = store().periods[0];
    expect(await store().updatePeriod(first.id, 'Renamed', '2026-03-02', '2026-03-06', 'n')).toBe(
      true,
    );
    expect(store().periods[0]).toMatchObject({
      name: 'Renamed',
      end_date: '2026-03-06',
      note: 'n',
      sort_order: 0,
    });
  });

  it('pre-fills a period added while the user moves to another planner, showing it nowhere', async () => {
    const a = await createPlannerFixture('Added behind', { members: 1, periods: 2 });
    const [member] = a.memberIds;
    await dbSetAllocation(member, a.periodIds[1], 1, 30);
    usePlannerStore.setState({ activePlannerId: a.plannerId });
    await store().loadPeriods(a.plannerId);
    await store().loadAllocations(a.plannerId);
    const b = await activePlanner('Moved to', { periods: 1 });
    usePlannerStore.setState({ activePlannerId: a.plannerId });
    await store().loadPeriods(a.plannerId);
    await store().loadAllocations(a.plannerId);

    const transport = controlledTransport(host().transport);
    transport.hold = (op, args) => op === 'sql.execute' && String(args.sql).includes('periods');
    setBridgeTransport(transport);
    const adding = store().addPeriod(a.plannerId, 'Sprint 3', '2026-02-02', '2026-02-15');
    await transport.waitForHeld(1);
    usePlannerStore.setState({ activePlannerId: b.plannerId });
    await store().loadPeriods(b.plannerId);
    await store().loadAllocations(b.plannerId);
    const shownOfB = store().periods;
    await transport.held[0].release();
    await adding;

    expect(store().periods).toBe(shownOfB);
    const added = (await dbListPeriods(a.plannerId)).at(-1)!;
    expect(added.name).toBe('Sprint 3');
    expect((await storedAllocations(a.plannerId)).get(allocationKey(member, added.id, 1))).toBe(30);
    expect(store().allocations.has(allocationKey(member, added.id, 1))).toBe(false);
  });

  it('reports a failed period update and keeps memory', async () => {
    const p = await activePlanner('Period failure');
    const transport = controlledTransport(host().transport);
    transport.fail = (op) => (op === 'sql.execute' ? new Error('locked') : null);
    setBridgeTransport(transport);
    const before = store().periods;
    const logged = quietConsole();
    expect(await store().updatePeriod(p.periodIds[0], 'X', '2026-01-05', '2026-01-18', '')).toBe(
      false,
    );
    logged.mockRestore();
    expect(store().periods).toBe(before);
    expect(toast.error).toHaveBeenCalledWith('Failed to update period', {
      description: 'locked',
      duration: ERROR_TOAST_DURATION_MS,
    });
  });
});

describe('loaders', () => {
  it('drop allocations and periods of a planner that stopped being active', async () => {
    const a = await activePlanner('Loader A');
    await dbSetAllocation(a.memberIds[0], a.periodIds[0], 1, 25);
    const b = await activePlanner('Loader B');
    const shown = { allocations: store().allocations, periods: store().periods };

    const transport = controlledTransport(host().transport);
    transport.hold = (op) => op === 'sql.select';
    setBridgeTransport(transport);
    usePlannerStore.setState({ activePlannerId: a.plannerId });
    const loads = Promise.all([
      store().loadAllocations(a.plannerId),
      store().loadPeriods(a.plannerId),
    ]);
    await transport.waitForHeld(3);
    usePlannerStore.setState({ activePlannerId: b.plannerId });
    for (const call of transport.held) await call.release();
    await loads;
    expect(store().allocations).toBe(shown.allocations);
    expect(store().periods).toBe(shown.periods);
    expect(store().loading).toBe(false);
  });

  it('reports a failed allocation load and keeps both maps', async () => {
    const p = await activePlanner('Load failure');
    await store().setCellNote(p.memberIds[0], p.periodIds[0], 'kept');
    const before = { allocations: store().allocations, cellNotes: store().cellNotes };
    const transport = controlledTransport(host().transport);
    transport.fail = () => new Error('unreachable');
    setBridgeTransport(transport);
    const logged = quietConsole();
    await store().loadAllocations(p.plannerId);
    logged.mockRestore();
    expect(toast.error).toHaveBeenCalledWith('Failed to load allocations', {
      description: 'unreachable',
      duration: ERROR_TOAST_DURATION_MS,
    });
    expect(store().allocations).toBe(before.allocations);
    expect(store().cellNotes).toBe(before.cellNotes);
  });
});
