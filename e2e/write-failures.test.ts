// Actions that write several rows, refused part-way by the database: what is
// stored stays whole, the screen shows it, and the toast says what happened.
import { describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import {
  memberOrder,
  memberRowsAtRest,
  shareBrowser,
  startApp,
  toast,
  visible,
  type BridgeClient,
} from './support';
import { seedOrganisation, seedPlanner } from './support';
import { allocate, cell, openGrid } from './gridFixtures';

const browser = shareBrowser();

/** Refuses every row of `table` that `when` matches, until the returned function lifts it. */
async function refuse(
  bridge: BridgeClient,
  name: string,
  event: string,
  table: string,
  when: string,
): Promise<() => Promise<void>> {
  await bridge.execute(
    `CREATE TRIGGER ${name} BEFORE ${event} ON ${table} WHEN ${when} ` +
      "BEGIN SELECT RAISE(ABORT, 'refused by test'); END",
  );
  return async () => void (await bridge.execute(`DROP TRIGGER ${name}`));
}

describe('multi-row writes refused part-way', () => {
  test('a timeline change that fails at its fourth period changes nothing and keeps the dialog', async () => {
    const { app, page, seed } = await openGrid(browser(), async (s, bridge) => {
      await allocate(bridge, s.members['Ada'], s.periods.ids[2], s.categories['BAU'], 50);
    });
    const bridge = app.host.bridge;
    const ada = seed.members['Ada'];
    const stored = () =>
      bridge.select<{ id: number; name: string }>(
        'SELECT id, name FROM periods WHERE planner_id = $1 ORDER BY sort_order',
        [seed.plannerId],
      );
    const before = await stored();
    await expect.poll(() => cell(page, ada, seed.periods.ids[2]).textContent()).toBe('50%');
    const allow = await refuse(bridge, 'refuse_fourth', 'INSERT', 'periods', 'NEW.sort_order = 3');

    await page.getByRole('button', { name: 'Planner settings' }).click();
    const dialog = await visible(page.getByRole('dialog', { name: 'Edit Planner' }));
    await dialog.getByLabel('Sprint Length (days)').fill('10');
    await dialog.getByRole('button', { name: 'Save Changes' }).click();
    await visible(toast(page, 'Failed to regenerate periods — nothing changed'));

    // Stored: the planner's settings, its periods and their values as they were.
    expect(await stored()).toEqual(before);
    expect(
      await bridge.select('SELECT sprint_length_days AS days FROM planners WHERE id = $1', [
        seed.plannerId,
      ]),
    ).toEqual([{ days: 14 }]);
    // Shown: the same, and the dialog still holds what was typed.
    expect(await cell(page, ada, seed.periods.ids[2]).textContent()).toBe('50%');
    expect(await dialog.getByLabel('Sprint Length (days)').inputValue()).toBe('10');

    // Saved again once the database takes it: twelve ten-day periods, the dialog closes.
    await allow();
    await dialog.getByRole('button', { name: 'Save Changes' }).click();
    await expect.poll(async () => (await stored()).length).toBe(12);
    await expect.poll(() => dialog.isVisible()).toBe(false);
    expect((await stored()).some((p) => before.some((b) => b.id === p.id))).toBe(false);
    await expect.poll(() => cell(page, ada, seed.periods.ids[2]).count()).toBe(0);
  });

  test('a member reorder refused at its last member keeps the stored order, on screen too', async () => {
    let platform!: number;
    let cy!: number;
    const app = await startApp(browser(), {
      seed: async (bridge) => {
        const plannerId = await seedPlanner(bridge, { name: 'Q1' });
        const ids = await seedOrganisation(bridge, plannerId, [
          { name: 'Engineering', teams: [{ name: 'Platform', members: ['Ada', 'Bob', 'Cy'] }] },
        ]);
        platform = ids.teams['Platform'];
        cy = ids.members['Cy'];
      },
    });
    const { page } = app;
    const bridge = app.host.bridge;
    await page
      .getByRole('navigation', { name: 'Views' })
      .getByRole('button', { name: 'Teams' })
      .click();
    await visible(page.getByRole('main').getByText('Ada'));
    const allow = await refuse(bridge, 'refuse_cy', 'UPDATE', 'team_members', `NEW.id = ${cy}`);

    // Ada onto Bob gives Bob, Ada, Cy: Cy's row is written last, and refused.
    await dragOnto(page, 'Ada', 'Bob');
    await visible(toast(page, 'Failed to reorder members'));
    expect(await memberOrder(bridge, platform)).toEqual(['Ada', 'Bob', 'Cy']);
    expect(
      await bridge.select('SELECT sort_order AS n FROM team_members WHERE team_id = $1', [
        platform,
      ]),
    ).toEqual([{ n: 0 }, { n: 1 }, { n: 2 }]);
    expect(await shownOrder(page)).toEqual(['Ada', 'Bob', 'Cy']);

    await allow();
    // The next drag goes through while the failure's toast may still be shown: the toast sits in
    // its corner and does not stand in the board's way.
    await dragOnto(page, 'Ada', 'Bob');
    await expect.poll(() => shownOrder(page)).toEqual(['Bob', 'Ada', 'Cy']);
    expect(await memberOrder(bridge, platform)).toEqual(['Bob', 'Ada', 'Cy']);
  });
});

async function dragOnto(page: Page, from: string, onto: string): Promise<void> {
  await memberRowsAtRest(page);
  const centre = async (name: string) => {
    const box = (await page
      .getByRole('main')
      .getByRole('button', { name: `Drag ${name}` })
      .boundingBox())!;
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  };
  const start = await centre(from);
  const target = await centre(onto);
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  await page.mouse.move(start.x, start.y + 10, { steps: 3 });
  await page.mouse.move(target.x, target.y, { steps: 12 });
  await page.mouse.up();
}

async function shownOrder(page: Page): Promise<string[]> {
  return page
    .getByRole('main')
    .locator('li [aria-label^="Drag "]')
    .evaluateAll((handles) =>
      handles.map((h) => h.getAttribute('aria-label')!.slice('Drag '.length)),
    );
}
