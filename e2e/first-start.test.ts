// The first roads: an empty database, the first planner, dark mode, and a
// database the migrations refuse.
import { readdir } from 'node:fs/promises';
import { join } from 'node:path';
import { describe, expect, test } from 'vitest';
import type { Request } from 'playwright-core';
import { seedGrid } from './gridFixtures';
import {
  gone,
  seedAllocation,
  screenshotBothSchemes,
  shareBrowser,
  startApp,
  visible,
  waitPastLoading,
} from './support';

const browser = shareBrowser();

describe('first start', () => {
  test('shows "Loading..." until the database is open, then the welcome panel and an empty sidebar', async () => {
    const app = await startApp(browser(), { open: false });
    const page = await app.context.newPage();
    // Hold the first open of the database until "Loading..." has been seen.
    let releaseLoad!: () => void;
    const loadHeld = new Promise<void>((resolve) => (releaseLoad = resolve));
    await page.route('**/bridge', async (route) => {
      if (route.request().postData()?.includes('"sql.load"')) await loadHeld;
      await route.continue();
    });
    await page.goto(app.host.pageUrl);
    await visible(page.getByText('Loading...', { exact: true }));
    releaseLoad();
    await waitPastLoading(page);

    await visible(page.getByText('Welcome to Brenvale'));
    await visible(page.getByText('Create your first planner to start managing team capacity.'));
    await visible(page.getByText('No departments yet. Click + to create one.'));
    await visible(page.getByRole('combobox', { name: 'Planner' }).getByText('Select planner...'));
    expect(await page.getByRole('button', { name: 'Planner settings' }).count()).toBe(0);
    await screenshotBothSchemes(page, 'welcome');
    await page.close();
  });

  test("shows a loading state, never an empty planner, until the planner's data is read", async () => {
    const app = await startApp(browser(), {
      open: false,
      seed: async (bridge) => {
        const seed = await seedGrid(bridge, [
          { name: 'Engineering', teams: [{ name: 'Web', members: ['Ada', 'Grace'] }] },
        ]);
        await seedAllocation(bridge, seed.members.Ada, seed.periods.ids[1], 'BAU', 60);
      },
    });
    const page = await app.context.newPage();
    // The organisation and the periods arrive; the allocations are held back.
    let releaseAllocations!: () => void;
    const allocationsHeld = new Promise<void>((resolve) => (releaseAllocations = resolve));
    const isAllocations = (request: Request) =>
      request.postData()?.includes('FROM allocations a') === true;
    let allocationsAsked = false;
    let othersAsked = 0;
    let othersAnswered = 0;
    await page.route('**/bridge', async (route) => {
      if (isAllocations(route.request())) {
        allocationsAsked = true;
        await allocationsHeld;
      } else othersAsked += 1;
      await route.continue();
    });
    page.on('requestfinished', (request) => {
      if (request.url().endsWith('/bridge') && !isAllocations(request)) othersAnswered += 1;
    });
    await page.goto(app.host.pageUrl);
    const main = page.getByRole('main');
    await visible(main.getByRole('status').getByText('Loading...', { exact: true }));
    await visible(page.getByRole('combobox', { name: 'Planner' }).getByText('Platform plan'));
    // Everything but the allocations has been read...
    await expect.poll(() => allocationsAsked && othersAnswered === othersAsked).toBe(true);
    // ...and a fixed wait on purpose: it shows that no empty state is drawn from it meanwhile.
    await page.waitForTimeout(500);
    for (const falseState of [
      'No Team Members',
      'Add Your First Department',
      'No departments yet. Click + to create one.',
      'Spare:',
    ]) {
      expect({ falseState, shown: await page.getByText(falseState).count() }).toEqual({
        falseState,
        shown: 0,
      });
    }
    expect(await page.getByRole('region', { name: 'Allocation grid' }).count()).toBe(0);

    releaseAllocations();
    await visible(page.getByRole('region', { name: 'Allocation grid' }));
    await visible(main.getByText('60%', { exact: true }));
    await visible(
      page.getByRole('complementary', { name: 'Teams' }).getByText('Engineering', { exact: true }),
    );
    expect(await main.getByRole('status').count()).toBe(0);
    await page.close();
  });

  test('creates the first planner with its 12 periods and the auto-fill choice', async () => {
    const app = await startApp(browser());
    const { page } = app;
    await page.getByRole('button', { name: 'Create Planner' }).click();
    const dialog = await visible(page.getByRole('dialog', { name: 'New Planner' }));
    await visible(dialog.getByText('Create a new brenvale.'));
    const create = dialog.getByRole('button', { name: 'Create Planner' });
    expect(await create.isDisabled()).toBe(true);
    // The name field has the focus; a name of spaces cannot be saved.
    await page.keyboard.type('   ');
    expect(await create.isDisabled()).toBe(true);
    await page.keyboard.type('Q1 2026  ');
    await dialog.getByLabel('Start Date').fill('2026-01-05');
    await dialog.getByRole('checkbox', { name: 'Auto-fill new periods' }).click();
    await screenshotBothSchemes(page, 'planner-dialog-new');
    await create.click();
    await gone(dialog);

    await visible(page.getByRole('combobox', { name: 'Planner' }).getByText('Q1 2026'));
    await visible(page.getByRole('button', { name: 'Planner settings' }));
    await gone(page.getByText('Welcome to Brenvale'));
    const bridge = app.host.bridge;
    await expect
      .poll(() => bridge.select<{ n: number }>('SELECT count(*) AS n FROM periods'))
      .toEqual([{ n: 12 }]);
    const [planner] = await bridge.select<Record<string, unknown>>(
      'SELECT name, view_type, sprint_length_days, start_date, auto_fill_default FROM planners',
    );
    expect(planner).toEqual({
      name: 'Q1 2026',
      view_type: 'sprint',
      sprint_length_days: 14,
      start_date: '2026-01-05',
      auto_fill_default: 0,
    });
    const periods = await bridge.select<{ start_date: string; end_date: string }>(
      'SELECT start_date, end_date FROM periods ORDER BY sort_order',
    );
    expect(periods[0]).toEqual({ start_date: '2026-01-05', end_date: '2026-01-18' });
    expect(periods[11]).toEqual({ start_date: '2026-06-08', end_date: '2026-06-21' });
    // Created, not chosen in the picker: the choice is not stored.
    expect(
      await bridge.select('SELECT value FROM app_settings WHERE key = $1', ['active_planner_id']),
    ).toEqual([]);
    app.expectNoProblems();
  });
});

describe('appearance', () => {
  test('follows the system between light and dark while the page is open', async () => {
    const app = await startApp(browser(), { colorScheme: 'dark' });
    const { page } = app;
    const look = () =>
      page.evaluate(() => ({
        dark: document.documentElement.classList.contains('dark'),
        body: getComputedStyle(document.body).backgroundColor,
        sidebar: getComputedStyle(document.querySelector('aside')!).backgroundColor,
      }));
    expect(await look()).toEqual({
      dark: true,
      body: 'rgb(10, 10, 10)',
      sidebar: 'rgb(10, 10, 10)',
    });
    await page.emulateMedia({ colorScheme: 'light' });
    await expect.poll(look).toEqual({
      dark: false,
      body: 'rgb(255, 255, 255)',
      sidebar: 'rgb(250, 250, 250)',
    });
    await page.emulateMedia({ colorScheme: 'dark' });
    await expect.poll(look).toMatchObject({ dark: true });
    app.expectNoProblems();
  });
});

describe('page address', () => {
  test('starts at any path the host answers with the page shell', async () => {
    const app = await startApp(browser(), { open: false });
    const page = await app.context.newPage();
    for (const path of ['/some/deep/route', '/teams/', '/a/b.html?x=1']) {
      await page.goto(`${app.host.url}${path}#token=${app.host.token}`);
      await visible(page.getByText('Welcome to Brenvale'));
      // Styled too: the stylesheet is requested by an address of its own.
      expect(
        await page
          .getByRole('button', { name: 'Create Planner' })
          .evaluate((b) => getComputedStyle(b).backgroundColor),
      ).not.toBe('rgba(0, 0, 0, 0)');
    }
    await page.close();
  });
});

describe('database gate', () => {
  test('shows "Database Error" for a database the migrations refuse', async () => {
    const app = await startApp(browser(), {
      open: false,
      seed: async (bridge) => {
        await bridge.execute(
          "INSERT INTO _migrations (version, description, success, checksum, execution_time) VALUES (9, 'from a newer release', 1, x'00', 0)",
        );
      },
    });
    // A fresh host opens (and checks) the file again when the page loads it.
    const page = await app.restart();
    const heading = await visible(page.getByRole('heading', { name: 'Database Error' }));
    // The destructive colour as text: #b91c1c, which reads on white (#ef4444 stays for fills).
    expect(await heading.evaluate((h) => getComputedStyle(h).color)).toBe('rgb(185, 28, 28)');
    await visible(page.getByText(/migration 9/));
    // Where the data and its backups are, so that the user can recover.
    await visible(page.getByText(app.dirs.configDir, { exact: true }));
    await visible(page.getByText(join(app.dirs.configDir, 'backups'), { exact: true }));
    // This start's copy holds the refused database, but a whole one: it is named.
    await visible(page.getByText('The newest backup that passes the database check is'));
    const backups = join(app.dirs.configDir, 'backups');
    const newest = (await readdir(backups)).sort().at(-1)!;
    await visible(page.getByText(join(backups, newest), { exact: true }));
    await visible(
      page.getByText(
        /remove brenvale\.db, brenvale\.db-wal and brenvale\.db-shm from the data folder, and copy the files of that backup folder into it/,
      ),
    );
    expect(await page.getByRole('banner').count()).toBe(0);
    await screenshotBothSchemes(page, 'database-error');
  });
});
