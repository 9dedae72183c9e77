// The pre-fill of a new period, run by the allocation store's addPeriod,
// against the real dev host.
import { toast } from 'sonner';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { setBridgeTransport } from '../bridge/invoke';
import { useAbsenceStore } from './absenceStore';
import { dbInsertTimeOff } from './absences';
import { dbSetAllocation, dbSetCellNote } from './allocations';
import { useAllocationStore } from './allocationStore';
import { getDatabase } from './database';
import { allocationKey } from '../model/keys';
import { dbSetMemberAutoFill } from './organisation';
import { dbSetPlannerAutoFillDefault } from './planners';
import { usePlannerStore } from './plannerStore';
import { dbInsertProject, dbSetProjectAllocation } from './projects';
import type { AutoFillOverride } from '../model/types';
import { controlledTransport } from '../test-support/controlledTransport';
import { setupDevhost } from '../test-support/devhost';
import {
  countRows,
  createPlannerFixture,
  refuseRows,
  storedAllocations,
  type PlannerFixture,
} from '../test-support/plannerFixture';
import { applyLeave } from './leaveDerivation';
import { ERROR_TOAST_DURATION_MS } from './errors';

vi.mock('sonner', () => ({ toast: { error: vi.fn(), success: vi.fn() } }));

const host = setupDevhost();
const store = () => useAllocationStore.getState();
const category = (name: string) => store().categories.find((c) => c.name === name)!.id;

beforeEach(async () => {
  vi.mocked(toast.error).mockClear();
  setBridgeTransport(host().transport);
  await store().loadCategories();
});

async function activate(p: PlannerFixture) {
  usePlannerStore.setState({ activePlannerId: p.plannerId });
  await store().loadPeriods(p.plannerId);
  await store().loadAllocations(p.plannerId);
  await useAbsenceStore.getState().load(p.plannerId);
}

/** The values of one period, by member and category name, from the store's map or the database. */
function valuesIn(map: ReadonlyMap<string, number>, p: PlannerFixture, periodId: number) {
  const names = store().categories;
  const values: string[] = [];
  p.memberIds.forEach((memberId, i) => {
    for (const c of names) {
      const value = map.get(allocationKey(memberId, periodId, c.id));
      if (value !== undefined) values.push(`M${i} ${c.name} ${value}`);
    }
  });
  return values;
}

const newPeriodId = () => store().periods.at(-1)!.id;
const addThirdSprint = (p: PlannerFixture) =>
  store().addPeriod(p.plannerId, 'Sprint 3', '2026-02-02', '2026-02-15');

describe('auto-fill of a new period', () => {
  it.each([
    [1, 3, ['M0 BAU 30', 'M0 Leave 20', 'M1 BAU 30', 'M1 Leave 20', 'M3 BAU 30', 'M3 Leave 20']],
    [0, 1, ['M1 BAU 30', 'M1 Leave 20']],
  ] as const)(
    'with planner default %i copies the previous period of the members it applies to (%i counted)',
    async (plannerDefault, counted, expected) => {
      const p = await createPlannerFixture(`Default ${plannerDefault}`, { members: 5, periods: 2 });
      // 7 behaves like -1; the last member is on but has nothing to copy, so it is not counted.
      const settings: number[] = [-1, 1, 0, 7, 1];
      for (const [i, memberId] of p.memberIds.entries()) {
        if (settings[i] === 7) {
          const db = await getDatabase();
          await db.execute('UPDATE team_members SET auto_fill_periods = 7 WHERE id = $1', [
            memberId,
          ]);
        } else {
          await dbSetMemberAutoFill(memberId, settings[i] as AutoFillOverride);
        }
        if (i < 4) {
          await dbSetAllocation(memberId, p.periodIds[1], category('BAU'), 30);
          await dbSetAllocation(memberId, p.periodIds[1], category('Leave'), 20);
        }
        await dbSetAllocation(memberId, p.periodIds[0], category('R&D'), 10); // not the last period
      }
      await dbSetPlannerAutoFillDefault(p.plannerId, plannerDefault);
      await activate(p);

      expect(await addThirdSprint(p)).toBe(counted);

      expect(valuesIn(store().allocations, p, newPeriodId())).toEqual(expected);
      expect(valuesIn(await storedAllocations(p.plannerId), p, newPeriodId())).toEqual(expected);
    },
  );

  it('copies Project Work without its project split, and no notes', async () => {
    const p = await createPlannerFixture('Projects', { members: 1, periods: 2 });
    const [member] = p.memberIds;
    const last = p.periodIds[1];
    await dbSetAllocation(member, last, category('Project Work'), 40);
    for (const name of ['Apollo', 'Gemini']) {
      const project = await dbInsertProject(p.plannerId, name, '#06b6d4', null, null, null, 0);
      await dbSetProjectAllocation(member, last, project, 20);
    }
    await dbSetCellNote(member, last, 'Handover week');
    await activate(p);

    await addThirdSprint(p);

    const added = newPeriodId();
    expect(valuesIn(await storedAllocations(p.plannerId), p, added)).toEqual([
      'M0 Project Work 40',
    ]);
    expect(
      await countRows('SELECT COUNT(*) as n FROM project_allocations WHERE period_id = $1', [
        added,
      ]),
    ).toBe(0);
    expect(
      await countRows('SELECT COUNT(*) as n FROM cell_notes WHERE period_id = $1', [added]),
    ).toBe(0);
  });

  it('copies nothing into the first period of a planner', async () => {
    const p = await createPlannerFixture('Empty', { members: 2, periods: 0 });
    await activate(p);
    const transport = controlledTransport(host().transport);
    setBridgeTransport(transport);

    await store().addPeriod(p.plannerId, 'Sprint 1', '2026-01-05', '2026-01-18');

    expect(store().periods.map((period) => period.sort_order)).toEqual([0]);
    expect(transport.calls).toHaveLength(1); // the insert of the period
  });

  it('copies the values held when Add period started, not those typed meanwhile', async () => {
    const p = await createPlannerFixture('Meanwhile', { members: 1, periods: 2 });
    const [member] = p.memberIds;
    await dbSetAllocation(member, p.periodIds[1], category('BAU'), 30);
    await activate(p);
    const transport = controlledTransport(host().transport);
    transport.hold = (op, args) => op === 'sql.execute' && String(args.sql).includes('periods');
    setBridgeTransport(transport);

    const adding = addThirdSprint(p);
    await transport.waitForHeld(1);
    await store().setAllocation(member, p.periodIds[1], category('BAU'), 90);
    await transport.held[0].release();
    await adding;

    const stored = await storedAllocations(p.plannerId);
    expect(stored.get(allocationKey(member, newPeriodId(), category('BAU')))).toBe(30);
    expect(stored.get(allocationKey(member, p.periodIds[1], category('BAU')))).toBe(90);
  });

  it('reports a copy refused part-way: the period stays, nothing of the copy is stored or shown', async () => {
    const p = await createPlannerFixture('Copy fails', { members: 2, periods: 2 });
    const [a, b] = p.memberIds;
    for (const member of [a, b]) await dbSetAllocation(member, p.periodIds[1], category('BAU'), 30);
    await activate(p);
    const allow = await refuseRows('allocations', 'INSERT', `NEW.member_id = ${b}`);
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);

    expect(await addThirdSprint(p)).toBeNull();

    logged.mockRestore();
    await allow();
    expect(store().periods.map((period) => period.name)).toEqual([
      'Sprint 1',
      'Sprint 2',
      'Sprint 3',
    ]);
    expect(toast.error).toHaveBeenCalledWith(
      'Failed to auto-fill the new period — changes reverted',
      {
        description: expect.stringContaining('refused by test') as string,
        duration: ERROR_TOAST_DURATION_MS,
      },
    );
    expect(valuesIn(await storedAllocations(p.plannerId), p, newPeriodId())).toEqual([]);
    expect(valuesIn(store().allocations, p, newPeriodId())).toEqual([]);
  });

  it('keeps copied Leave of members without time off; the derivation replaces the others', async () => {
    const p = await createPlannerFixture('Leave after copy', { members: 2, periods: 2 });
    const [a, b] = p.memberIds;
    await dbInsertTimeOff(b, '2026-01-05', '2026-01-06', 'holiday', '');
    for (const member of [a, b])
      await dbSetAllocation(member, p.periodIds[1], category('Leave'), 20);
    await activate(p);

    await addThirdSprint(p);
    await applyLeave(p.plannerId);

    expect(valuesIn(await storedAllocations(p.plannerId), p, newPeriodId())).toEqual([
      'M0 Leave 20',
    ]);
  });
});
