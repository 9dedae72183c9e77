// A planner of 200 members x 52 periods x 7 categories built through the data
// layer against the real dev host; prints the time of the derivation of Leave
// and of loadAllocations, and of one cell edit, as multiples of one bridge
// round trip measured in the same run.
import { it } from 'vitest';
import { setBridgeTransport } from '../web/bridge/invoke';
import { dbApplyAllocations, dbListAllocationValues } from '../web/data/allocations';
import { useAbsenceStore } from '../web/data/absenceStore';
import { useAllocationStore } from '../web/data/allocationStore';
import { dbImportPublicHolidays, dbInsertTimeOff } from '../web/data/absences';
import { getDatabase } from '../web/data/database';
import { dbInsertDepartment, dbInsertMember, dbInsertTeam } from '../web/data/organisation';
import { dbInsertPeriods } from '../web/data/periods';
import { dbInsertPlanner } from '../web/data/planners';
import { usePlannerStore } from '../web/data/plannerStore';
import type { AllocationChange, NewPeriod } from '../web/model/types';
import { addDaysToDay } from '../web/rules/periods';
import { startDevhost } from '../web/test-support/devhost';

const MEMBERS = 200;
const PERIODS = 52;

function day(offset: number): string {
  return addDaysToDay('2026-01-05', offset);
}

async function timed(runs: number, work: () => Promise<void>): Promise<number> {
  const times: number[] = [];
  for (let i = 0; i < runs; i++) {
    const start = performance.now();
    await work();
    times.push(performance.now() - start);
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)]; // median
}

it('data layer against one bridge round trip', async () => {
  const host = await startDevhost();
  setBridgeTransport(host.transport);
  try {
    const db = await getDatabase();
    const roundTrip = await timed(400, async () => {
      await db.select('SELECT 1', [], (row) => row);
    });

    const buildStart = performance.now();
    const plannerId = await dbInsertPlanner('Bench', 'sprint', 7, '2026-01-05');
    const memberIds: number[] = [];
    for (let d = 0; d < 4; d++) {
      const departmentId = await dbInsertDepartment(plannerId, `Department ${d}`);
      for (let t = 0; t < 5; t++) {
        const teamId = await dbInsertTeam(departmentId, `Team ${d}.${t}`, '#6366f1');
        for (let m = 0; m < MEMBERS / 20; m++) {
          memberIds.push(await dbInsertMember(teamId, `Member ${memberIds.length}`, '', 1));
        }
      }
    }
    const periods: NewPeriod[] = Array.from({ length: PERIODS }, (_, i) => ({
      plannerId,
      name: `Sprint ${i + 1}`,
      startDate: day(7 * i),
      endDate: day(7 * i + 6),
      sortOrder: i,
    }));
    await dbInsertPeriods(periods);
    const store = useAllocationStore.getState();
    usePlannerStore.setState({ activePlannerId: plannerId });
    await store.loadCategories();
    await store.loadPeriods(plannerId);
    const { categories } = useAllocationStore.getState();
    const changes: AllocationChange[] = [];
    for (const memberId of memberIds) {
      for (const period of useAllocationStore.getState().periods) {
        for (const category of categories) {
          changes.push({ memberId, periodId: period.id, categoryId: category.id, percentage: 10 });
        }
      }
    }
    await dbApplyAllocations(changes);
    await dbImportPublicHolidays(
      plannerId,
      Array.from({ length: 12 }, (_, i) => ({ date: day(30 * i + 2), name: `Holiday ${i}` })),
    );
    for (const memberId of memberIds.filter((_, i) => i % 4 === 0)) {
      await dbInsertTimeOff(
        memberId,
        day(memberId % 300),
        day((memberId % 300) + 3),
        'holiday',
        '',
      );
    }
    const buildMs = performance.now() - buildStart;

    const load = await timed(9, () => useAllocationStore.getState().loadAllocations(plannerId));
    const select = await timed(9, async () => {
      await dbListAllocationValues(plannerId);
    });
    await useAbsenceStore.getState().load(plannerId);
    // The first derivation writes the Leave it finds; the next ones find nothing to change.
    const firstLeave = await timed(1, () => useAbsenceStore.getState().applyLeave(plannerId));
    const leave = await timed(5, () => useAbsenceStore.getState().applyLeave(plannerId));
    const [member] = memberIds;
    const periodId = useAllocationStore.getState().periods[0].id;
    let value = 0;
    const edit = await timed(20, () =>
      useAllocationStore
        .getState()
        .setAllocation(member, periodId, categories[0].id, (value++ % 90) + 1),
    );
    const mapEntries = useAllocationStore.getState().allocations.size;

    const ratio = (ms: number) => `${(ms / roundTrip).toFixed(1)} round trips`;
    console.log(
      [
        `planner: ${MEMBERS} members x ${PERIODS} periods x ${categories.length} categories, ` +
          `${changes.length} allocations (built in ${(buildMs / 1000).toFixed(1)} s, ${ratio(buildMs / changes.length)} per row)`,
        `one bridge round trip: ${roundTrip.toFixed(3)} ms (median of 400)`,
        `loadAllocations (${mapEntries} entries): ${ratio(load)}`,
        `  of which the allocations' read (the query, its transfer and decoding): ${ratio(select)}`,
        `applyLeave, first run: ${ratio(firstLeave)}; with nothing to change: ${ratio(leave)}`,
        `setAllocation of one cell, shown and stored: ${ratio(edit)}`,
      ].join('\n'),
    );
  } finally {
    setBridgeTransport(null);
    await host.stop();
  }
});
