// Planners for the grid's browser tests, written through the dev host's bridge.
import type { Browser, Locator, Page } from 'playwright-core';
import { addDaysToDay, todayText } from '../web/rules/periods';
import {
  seedOrganisation,
  seedPeriods,
  seedPlanner,
  startApp,
  visible,
  type App,
  type BridgeClient,
  type DepartmentSeed,
  type PeriodIds,
} from './support';

export async function categoryIds(bridge: BridgeClient): Promise<Record<string, number>> {
  const rows = await bridge.select<{ id: number; name: string }>(
    'SELECT id, name FROM allocation_categories ORDER BY sort_order, id',
  );
  return Object.fromEntries(rows.map((r) => [r.name, r.id]));
}

export interface GridSeed {
  plannerId: number;
  periods: PeriodIds;
  members: Record<string, number>;
  teams: Record<string, number>;
  categories: Record<string, number>;
}

/**
 * A sprint planner whose periods start `periodsBeforeToday` sprints before
 * today (so the grid highlights one), with the given organisation.
 */
export async function seedGrid(
  bridge: BridgeClient,
  organisation: DepartmentSeed[],
  options: { periods?: number; periodsBeforeToday?: number; autoFillDefault?: 0 | 1 } = {},
): Promise<GridSeed> {
  const count = options.periods ?? 6;
  const start = addDaysToDay(todayText(), -14 * (options.periodsBeforeToday ?? 1) - 3);
  const plannerId = await seedPlanner(bridge, {
    name: 'Platform plan',
    startDate: start,
    autoFillDefault: options.autoFillDefault ?? 1,
  });
  const periods = await seedPeriods(bridge, plannerId, count, start);
  const ids = await seedOrganisation(bridge, plannerId, organisation);
  return {
    plannerId,
    periods,
    members: ids.members,
    teams: ids.teams,
    categories: await categoryIds(bridge),
  };
}

/**
 * A fresh app on `seedGrid`'s planner of the small organisation, with whatever `fill` writes
 * besides before the page opens; resolves once the grid shows.
 */
export async function openGrid(
  browser: Browser,
  fill?: (seed: GridSeed, bridge: BridgeClient) => Promise<void>,
  options?: Parameters<typeof seedGrid>[2],
): Promise<{ app: App; page: Page; seed: GridSeed }> {
  let seed!: GridSeed;
  const app = await startApp(browser, {
    seed: async (bridge) => {
      seed = await seedGrid(bridge, smallOrganisation, options);
      await fill?.(seed, bridge);
    },
  });
  await visible(grid(app.page));
  return { app, page: app.page, seed };
}

export async function allocate(
  bridge: BridgeClient,
  memberId: number,
  periodId: number,
  categoryId: number,
  percentage: number,
): Promise<void> {
  await bridge.execute(
    'INSERT INTO allocations (member_id, period_id, category_id, percentage) VALUES ($1, $2, $3, $4) ' +
      'ON CONFLICT(member_id, period_id, category_id) DO UPDATE SET percentage = $4',
    [memberId, periodId, categoryId, percentage],
  );
}

/** Stored allocations of one cell, by category id. */
export async function storedCell(
  bridge: BridgeClient,
  memberId: number,
  periodId: number,
): Promise<Record<number, number>> {
  const rows = await bridge.select<{ category_id: number; percentage: number }>(
    'SELECT category_id, percentage FROM allocations WHERE member_id = $1 AND period_id = $2',
    [memberId, periodId],
  );
  return Object.fromEntries(rows.map((r) => [r.category_id, r.percentage]));
}

export function cell(page: Page, memberId: number, periodId: number): Locator {
  return page.locator(`[data-cell="${memberId}-${periodId}"]`);
}

export const smallOrganisation: DepartmentSeed[] = [
  {
    name: 'Engineering',
    teams: [
      {
        name: 'Platform',
        members: [{ name: 'Ada', role: 'Tech lead' }, { name: 'Grace', fte: 0.5 }, 'Linus'],
      },
    ],
  },
  { name: 'Product', teams: [{ name: 'Mobile', color: '#ec4899', members: ['Ken'] }] },
];

export function grid(page: Page): Locator {
  return page.getByRole('region', { name: 'Allocation grid' });
}

/** The `data-cell` of the element with the keyboard focus, or null. */
export function focusedCellKey(page: Page): Promise<string | null> {
  return page.evaluate(() => document.activeElement?.getAttribute('data-cell') ?? null);
}

/** The focused cell of the grid store as the cell draws it (primary border). */
export async function storeFocusedKey(page: Page): Promise<string | null> {
  return page.evaluate(
    () =>
      document
        .querySelector('[data-cell].border-primary:not(.border-dashed)')
        ?.getAttribute('data-cell') ?? null,
  );
}

/** The popover's field of one category (or project). */
export function percentField(page: Page, name: string): Locator {
  return page.getByRole('dialog', { name: 'Allocation' }).getByLabel(name, { exact: true });
}
