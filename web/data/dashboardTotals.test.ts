// The dashboard's aggregate queries and their loading, against the real dev host.
import { act, renderHook, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { setBridgeTransport } from '../bridge/invoke';
import { dbSetAllocation } from './allocations';
import { dbListCategories } from './categories';
import { dbInsertDepartment, dbInsertMember, dbInsertTeam } from './organisation';
import { dbInsertPeriod } from './periods';
import { dbInsertPlanner } from './planners';
import { usePlannerStore } from './plannerStore';
import { controlledTransport } from '../test-support/controlledTransport';
import { setupDevhost } from '../test-support/devhost';
import { createPlannerFixture } from '../test-support/plannerFixture';
import { dbDashboardTotals } from './dashboardTotals';
import { useDashboardQueries } from '../dashboard/useDashboardQueries';

vi.mock('sonner', () => ({ toast: { error: vi.fn(), success: vi.fn() } }));

const host = setupDevhost();

beforeEach(() => setBridgeTransport(host().transport));

async function categoryIds(): Promise<Record<string, number>> {
  const categories = await dbListCategories();
  return Object.fromEntries(categories.map((c) => [c.name, c.id]));
}

describe('dbDashboardTotals', () => {
  it('sums FTE per period and category, and averages team load weighted by FTE', async () => {
    const ids = await categoryIds();
    const plannerId = await dbInsertPlanner('Totals', 'sprint', 14, '2026-01-05');
    const web = await dbInsertDepartment(plannerId, 'Web');
    const mobile = await dbInsertDepartment(plannerId, 'Mobile');
    const zeta = await dbInsertTeam(web, 'Zeta', '#6366f1');
    const alpha = await dbInsertTeam(mobile, 'Alpha', '#6366f1');
    await dbInsertTeam(mobile, 'Nobody', '#6366f1');
    const full = await dbInsertMember(zeta, 'Full', '', 1);
    const half = await dbInsertMember(zeta, 'Half', '', 0.5);
    const zero = await dbInsertMember(alpha, 'Zero', '', 0);
    // stored out of column order: rows follow the sort order, not the ids
    const s3 = await dbInsertPeriod(plannerId, 'S3', '2026-02-02', '2026-02-15', 2);
    const s1 = await dbInsertPeriod(plannerId, 'S1', '2026-01-05', '2026-01-18', 0);
    const s2 = await dbInsertPeriod(plannerId, 'S2', '2026-01-19', '2026-02-01', 1);

    await dbSetAllocation(full, s1, ids['Project Work'], 50);
    await dbSetAllocation(full, s1, ids.BAU, 50);
    await dbSetAllocation(half, s1, ids.BAU, 25);
    await dbSetAllocation(zero, s1, ids.Leave, 100);
    await dbSetAllocation(half, s2, ids.BAU, 33.3);

    // another planner's allocations stay out
    const other = await createPlannerFixture('Other', { members: 1, periods: 1 });
    await dbSetAllocation(other.memberIds[0], other.periodIds[0], ids.BAU, 100);

    const totals = await dbDashboardTotals(plannerId);
    expect(totals.periodTotals).toEqual([
      // categories in their sort order (BAU 0, Project Work 2, Leave 4); FTE 0 still gives a row
      {
        period_id: s1,
        period_name: 'S1',
        category_name: 'BAU',
        category_color: '#6366f1',
        total_fte: 0.63,
      },
      {
        period_id: s1,
        period_name: 'S1',
        category_name: 'Project Work',
        category_color: '#06b6d4',
        total_fte: 0.5,
      },
      {
        period_id: s1,
        period_name: 'S1',
        category_name: 'Leave',
        category_color: '#f59e0b',
        total_fte: 0,
      },
      // 33.3 % of 0.5 FTE = 0.1665, to two places
      {
        period_id: s2,
        period_name: 'S2',
        category_name: 'BAU',
        category_color: '#6366f1',
        total_fte: 0.17,
      },
    ]);

    const load = totals.teamUtilization.map((r) => [
      r.team_name,
      r.department_name,
      r.period_name,
      r.avg_utilization,
    ]);
    expect(load).toEqual([
      // all members at FTE 0: 0, not a division by zero
      ['Alpha', 'Mobile', 'S1', 0],
      ['Alpha', 'Mobile', 'S2', 0],
      ['Alpha', 'Mobile', 'S3', 0],
      // (100 × 1 + 25 × 0.5) / 1.5 = 75; (33.3 × 0.5) / 1.5 = 11.1; no allocations: 0
      ['Zeta', 'Web', 'S1', 75],
      ['Zeta', 'Web', 'S2', 11.1],
      ['Zeta', 'Web', 'S3', 0],
    ]);
    expect(totals.teamUtilization[0]).toMatchObject({ team_id: alpha, period_id: s1 });
    expect(totals.teamUtilization[5]).toMatchObject({ team_id: zeta, period_id: s3 });
  });

  it('gives two empty lists for a planner without members or allocations', async () => {
    const plannerId = await dbInsertPlanner('Bare', 'sprint', 14, '2026-01-05');
    await dbInsertPeriod(plannerId, 'S1', '2026-01-05', '2026-01-18', 0);
    expect(await dbDashboardTotals(plannerId)).toEqual({ periodTotals: [], teamUtilization: [] });
  });
});

describe('useDashboardQueries', () => {
  it.each([
    ['the new planner answers first', [1, 0]],
    ['the old planner answers first', [0, 1]],
  ])('shows only the new planner’s results after a switch when %s', async (_case, order) => {
    const ids = await categoryIds();
    const first = await createPlannerFixture('First', { members: 1, periods: 1 });
    const second = await createPlannerFixture('Second', { members: 1, periods: 2 });
    await dbSetAllocation(first.memberIds[0], first.periodIds[0], ids.BAU, 100);
    await dbSetAllocation(second.memberIds[0], second.periodIds[1], ids['R&D'], 40);

    const transport = controlledTransport(host().transport);
    transport.hold = (op, args) => op === 'sql.select' && String(args.sql).includes('total_fte');
    // counts the answered second statements, so the test knows when both planners have answered
    let utilizationAnswers = 0;
    setBridgeTransport({
      async call(op, args) {
        const answer = await transport.call(op, args);
        if (String(args.sql).includes('avg_utilization')) utilizationAnswers++;
        return answer;
      },
    });
    usePlannerStore.setState({ activePlannerId: first.plannerId });
    const view = renderHook(({ plannerId }) => useDashboardQueries(plannerId, [], []), {
      initialProps: { plannerId: first.plannerId },
    });
    await transport.waitForHeld(1);
    act(() => usePlannerStore.setState({ activePlannerId: second.plannerId }));
    view.rerender({ plannerId: second.plannerId });
    await transport.waitForHeld(2);

    for (const index of order) await act(() => transport.held[index].release());
    await waitFor(() => expect(utilizationAnswers).toBe(2));
    await act(async () => {});
    expect(view.result.current.totals.periodTotals).toEqual([
      expect.objectContaining({
        period_id: second.periodIds[1],
        category_name: 'R&D',
        total_fte: 0.4,
      }),
    ]);
    expect(
      view.result.current.totals.teamUtilization.map((r) => [r.period_id, r.avg_utilization]),
    ).toEqual([
      [second.periodIds[0], 0],
      [second.periodIds[1], 40],
    ]);
    view.unmount();
  });
});
