// Views, planners and the sidebar: switching them, the planner dialog, and
// finding them as they were after the host restarts on the same data.
import { describe, expect, test } from 'vitest';
import type { Locator, Page } from 'playwright-core';
import { addDaysToDay } from '../web/rules/periods';
import {
  gone,
  screenshotBothSchemes,
  seedOrganisation,
  seedPlanner,
  seedSetting,
  shareBrowser,
  startApp,
  visible,
  type BridgeClient,
} from './support';

const browser = shareBrowser();

const sidebar = (page: Page) => page.getByRole('complementary', { name: 'Teams' });
const views = (page: Page) => page.getByRole('navigation', { name: 'Views' });
const picker = (page: Page) => page.getByRole('combobox', { name: 'Planner' });

async function activeView(page: Page): Promise<string | null> {
  return views(page).locator('[aria-current="page"]').textContent();
}

async function choosePlanner(page: Page, name: string): Promise<void> {
  await picker(page).click();
  await page.getByRole('option', { name }).click();
}

/** Alpha (older, with Engineering) and Beta (newer, with Sales). */
async function seedTwoPlanners(bridge: BridgeClient): Promise<{ alpha: number; beta: number }> {
  const alpha = await seedPlanner(bridge, { name: 'Alpha', createdAt: '2026-01-01 09:00:00' });
  await seedOrganisation(bridge, alpha, [
    { name: 'Engineering', teams: [{ name: 'Platform', members: ['Ada'] }] },
  ]);
  const beta = await seedPlanner(bridge, {
    name: 'Beta',
    createdAt: '2026-01-02 09:00:00',
    viewType: 'weekly',
    startDate: '2026-03-02',
  });
  await seedOrganisation(bridge, beta, [{ name: 'Sales' }]);
  return { alpha, beta };
}

describe('views, planners and the sidebar', () => {
  test('switches them and finds them as they were after a restart', async () => {
    const app = await startApp(browser(), {
      seed: (b) => seedTwoPlanners(b).then(() => undefined),
    });
    let page = app.page;
    // With nothing saved the newest planner opens, in the grid's view.
    await visible(picker(page).getByText('Beta'));
    await visible(sidebar(page).getByText('Sales'));
    expect(await activeView(page)).toBe('Planner');
    expect(await views(page).getByRole('button').allTextContents()).toEqual([
      'Planner',
      'Teams',
      'Projects',
      'Absences',
      'Skills',
      'Categories',
      'Dashboard',
    ]);

    await choosePlanner(page, 'Alpha');
    await visible(sidebar(page).getByText('Engineering'));
    await gone(sidebar(page).getByText('Sales'));
    for (const view of ['Dashboard', 'Skills', 'Teams']) {
      await views(page).getByRole('button', { name: view }).click();
      expect(await activeView(page)).toBe(view);
    }
    await visible(page.getByRole('main').getByRole('heading', { name: 'Platform' }));
    await sidebar(page).getByRole('button', { name: 'Expand Engineering' }).click();
    await visible(sidebar(page).getByText('Platform'));

    // Hiding keeps what was expanded.
    await page.getByRole('button', { name: 'Hide sidebar' }).click();
    await gone(sidebar(page));
    await screenshotBothSchemes(page, 'sidebar-hidden');
    await page.getByRole('button', { name: 'Show sidebar' }).click();
    await visible(sidebar(page).getByText('Platform'));
    await page.getByRole('button', { name: 'Hide sidebar' }).click();
    await gone(sidebar(page));

    await expect
      .poll(() =>
        app.host.bridge.select(
          'SELECT key, value FROM app_settings WHERE key IN ($1, $2, $3) ORDER BY key',
          ['active_planner_id', 'active_view', 'sidebar_open'],
        ),
      )
      .toEqual([
        { key: 'active_planner_id', value: '1' },
        { key: 'active_view', value: 'teams' },
        { key: 'sidebar_open', value: '0' },
      ]);
    page = await app.restart();
    await visible(picker(page).getByText('Alpha'));
    await visible(page.getByRole('main').getByRole('heading', { name: 'Platform' }));
    expect(await activeView(page)).toBe('Teams');
    await visible(page.getByRole('button', { name: 'Show sidebar' }));
    expect(await sidebar(page).count()).toBe(0);
    // The tree's expansion is not kept across restarts.
    await page.getByRole('button', { name: 'Show sidebar' }).click();
    await visible(sidebar(page).getByRole('button', { name: 'Expand Engineering' }));

    // A new planner shows at once but is not the stored choice: a restart reopens Alpha.
    await page.getByRole('button', { name: 'New planner' }).click();
    const dialog = await visible(page.getByRole('dialog', { name: 'New Planner' }));
    await dialog.getByLabel('Name').fill('Gamma');
    await dialog.getByRole('button', { name: 'Create Planner' }).click();
    await visible(picker(page).getByText('Gamma'));
    await visible(page.getByRole('main').getByText('No Departments Yet'));
    page = await app.restart();
    await visible(picker(page).getByText('Alpha'));
    await visible(page.getByRole('main').getByRole('heading', { name: 'Platform' }));
    app.expectNoProblems();

    // A stored view that is not one of the views is ignored.
    await seedSetting(app.host.bridge, 'active_view', 'timeline');
    page = await app.open();
    await visible(picker(page).getByText('Alpha'));
    expect(await activeView(page)).toBe('Planner');
    await visible(sidebar(page));
  });

  test('edits a planner, regenerating its periods only when the timeline changes, and deletes it inline', async () => {
    let ids!: { alpha: number; beta: number };
    const app = await startApp(browser(), {
      seed: async (b) => void (ids = await seedTwoPlanners(b)),
    });
    const { page } = app;
    const bridge = app.host.bridge;
    const periods = (plannerId: number) =>
      bridge.select<{ id: number; start_date: string; end_date: string }>(
        'SELECT id, start_date, end_date FROM periods WHERE planner_id = $1 ORDER BY sort_order',
        [plannerId],
      );
    await choosePlanner(page, 'Alpha');
    await expect.poll(async () => (await periods(ids.alpha)).length).toBe(12);
    const before = await periods(ids.alpha);

    // Only the name: no warning, same periods.
    await page.getByRole('button', { name: 'Planner settings' }).click();
    let dialog = await visible(page.getByRole('dialog', { name: 'Edit Planner' }));
    await dialog.getByLabel('Name').fill('Alpha 2026');
    expect(await dialog.getByText('Periods will be regenerated').count()).toBe(0);
    await dialog.getByRole('button', { name: 'Save Changes' }).click();
    await visible(picker(page).getByText('Alpha 2026'));
    expect(await periods(ids.alpha)).toEqual(before);

    // A shorter sprint: the warning shows, and saving replaces the periods.
    await page.getByRole('button', { name: 'Planner settings' }).click();
    dialog = await visible(page.getByRole('dialog', { name: 'Edit Planner' }));
    expect(await dialog.getByLabel('Name').inputValue()).toBe('Alpha 2026');
    await dialog.getByLabel('Sprint Length (days)').fill('31');
    expect(await dialog.getByRole('button', { name: 'Save Changes' }).isDisabled()).toBe(true);
    await visible(dialog.getByText('A sprint lasts 1 to 30 whole days.'));
    await dialog.getByLabel('Sprint Length (days)').fill('10');
    await gone(dialog.getByText('A sprint lasts 1 to 30 whole days.'));
    await visible(dialog.getByText('Periods will be regenerated'));
    await screenshotBothSchemes(page, 'planner-dialog-regenerate');
    await dialog.getByRole('button', { name: 'Save Changes' }).click();
    await gone(dialog);
    await expect
      .poll(async () => (await periods(ids.alpha)).map((p) => p.end_date))
      .toEqual(Array.from({ length: 12 }, (_, k) => addDaysToDay('2026-01-14', 10 * k)));
    const after = await periods(ids.alpha);
    expect(after).toHaveLength(12);
    expect(after.map((p) => p.id).filter((id) => before.some((b) => b.id === id))).toEqual([]);

    // A weekly planner shows no sprint length; switching it to sprint warns at once.
    await choosePlanner(page, 'Beta');
    await visible(sidebar(page).getByText('Sales'));
    await page.getByRole('button', { name: 'Planner settings' }).click();
    dialog = await visible(page.getByRole('dialog', { name: 'Edit Planner' }));
    expect(await dialog.getByLabel('Sprint Length (days)').count()).toBe(0);
    await dialog.getByRole('combobox', { name: 'View Type' }).click();
    await page.getByRole('option', { name: 'Sprint' }).click();
    await visible(dialog.getByText('Periods will be regenerated'));

    // Delete inline: "No" brings the button back, "Yes, delete" deletes and Alpha takes over.
    await dialog.getByRole('button', { name: 'Delete Planner' }).click();
    await visible(dialog.getByText('Are you sure?'));
    await screenshotBothSchemes(page, 'planner-dialog-delete');
    await dialog.getByRole('button', { name: 'No', exact: true }).click();
    await dialog.getByRole('button', { name: 'Delete Planner' }).click();
    await dialog.getByRole('button', { name: 'Yes, delete' }).click();
    await gone(dialog);
    await visible(picker(page).getByText('Alpha 2026'));
    await visible(sidebar(page).getByText('Engineering'));
    expect(await bridge.select('SELECT name FROM planners')).toEqual([{ name: 'Alpha 2026' }]);

    // Deleting the last planner leaves the welcome panel and an empty sidebar.
    await page.getByRole('button', { name: 'Planner settings' }).click();
    dialog = await visible(page.getByRole('dialog', { name: 'Edit Planner' }));
    await dialog.getByRole('button', { name: 'Delete Planner' }).click();
    await dialog.getByRole('button', { name: 'Yes, delete' }).click();
    await visible(page.getByText('Welcome to Brenvale'));
    await visible(sidebar(page).getByText('No departments yet. Click + to create one.'));
    await visible(picker(page).getByText('Select planner...'));
    app.expectNoProblems();
  });
});

describe('the window frame', () => {
  /** The text a mouse drag across the element, from its left edge to its right, selects. */
  async function dragSelect(page: Page, across: Locator): Promise<string> {
    const box = await across.boundingBox();
    if (!box) throw new Error('not laid out');
    await page.mouse.move(box.x + 2, box.y + box.height / 2);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width - 2, box.y + box.height / 2, { steps: 8 });
    await page.mouse.up();
    return page.evaluate(() => window.getSelection()?.toString() ?? '');
  }

  test('header, views and sidebar are not selectable text; the page content is', async () => {
    const app = await startApp(browser(), {
      seed: (b) => seedTwoPlanners(b).then(() => undefined),
    });
    const { page } = app;
    await visible(sidebar(page).getByText('Sales'));
    expect(await dragSelect(page, page.getByRole('banner'))).toBe('');
    expect(await dragSelect(page, sidebar(page).getByRole('heading', { name: 'Teams' }))).toBe('');
    expect(await dragSelect(page, sidebar(page).getByText('Sales'))).toBe('');

    // The teams board's headings are content, which a user may copy.
    await views(page).getByRole('button', { name: 'Teams' }).click();
    const heading = page.getByRole('main').getByRole('heading', { name: 'Sales' });
    expect(await dragSelect(page, heading)).toContain('Sales');
    app.expectNoProblems();
  });
});
