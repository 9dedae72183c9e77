// The header's Export and Import menus: a planner file written where the save
// panel says and imported back as a new planner, the HTML plan opened in the
// browser, and a roster brought in from CSV.
import { readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { seedBigPlanner } from './bigPlanner';
import { describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { addDaysToDay, todayText } from '../web/rules/periods';
import {
  gone,
  screenshot,
  screenshotBothSchemes,
  SCREENSHOT_DIR,
  seedAllocation,
  seedOrganisation,
  seedPeriods,
  seedPlanner,
  shareBrowser,
  startApp,
  toast,
  visible,
  type BridgeClient,
} from './support';

const browser = shareBrowser();

async function chooseMenu(page: Page, menu: 'Export' | 'Import', item: string) {
  await page.getByRole('banner').getByRole('button', { name: menu, exact: true }).click();
  await page.getByRole('menuitem', { name: item }).click();
}

/** A planner whose second of three two-week periods holds today, with a few allocations. */
async function seedPlan(bridge: BridgeClient): Promise<void> {
  const plannerId = await seedPlanner(bridge, { name: 'Q1 <Plan>' });
  const ids = await seedOrganisation(bridge, plannerId, [
    {
      name: 'Engineering',
      teams: [
        {
          name: 'Platform',
          color: '#ec4899',
          members: [{ name: 'Ada "A" Lovelace', role: 'Lead', fte: 0.5 }, 'Bo'],
        },
      ],
    },
  ]);
  const { ids: periods } = await seedPeriods(bridge, plannerId, 3, addDaysToDay(todayText(), -14));
  const ada = ids.members['Ada "A" Lovelace'];
  const bo = ids.members['Bo'];
  await seedAllocation(bridge, ada, periods[0], 'BAU', 30);
  await seedAllocation(bridge, ada, periods[0], 'Project Work', 15);
  await seedAllocation(bridge, ada, periods[1], 'BAU', 60);
  await seedAllocation(bridge, bo, periods[1], 'Project Work', 70);
  await seedAllocation(bridge, bo, periods[1], 'Training', 10);
  await seedAllocation(bridge, bo, periods[2], 'BAU', 100);
}

describe('header Export and Import menus', () => {
  test('export a planner file, import it back, and share the plan as HTML', async () => {
    const app = await startApp(browser(), { seed: seedPlan });
    const { page, host } = app;
    await visible(page.getByRole('banner').getByRole('button', { name: 'Export', exact: true }));

    // Export: the scripted save panel answers a path in the temporary home.
    const filePath = join(host.homeDir, 'q1.brvx');
    await host.pushDialogAnswers([filePath]);
    await chooseMenu(page, 'Export', 'Planner file (.brvx)');
    await visible(toast(page, 'Exported "Q1 <Plan>"'));
    expect((await host.dialogRequests()).at(-1)).toMatchObject({
      kind: 'save',
      options: { defaultPath: 'Q1 <Plan>.brvx' },
    });
    const file = JSON.parse(await readFile(filePath, 'utf8')) as {
      format: string;
      planner: { name: string; periods: unknown[] };
    };
    expect([file.format, file.planner.name, file.planner.periods.length]).toEqual([
      'brenvale',
      'Q1 <Plan>',
      3,
    ]);

    // Import it back: a second planner, under a free name that the toast gives, becomes the
    // active one.
    await host.pushDialogAnswers([filePath]);
    await chooseMenu(page, 'Import', 'Planner file (.brvx)');
    const imported = await visible(toast(page, 'Planner imported'));
    expect(await imported.textContent()).toContain(
      'Named "Q1 <Plan> (2)": a planner named "Q1 <Plan>" already exists.',
    );
    await expect
      .poll(() => page.getByRole('combobox', { name: 'Planner' }).textContent())
      .toBe('Q1 <Plan> (2)');
    const planners = await host.bridge.select<{ id: number }>(
      'SELECT id FROM planners ORDER BY id',
    );
    expect(planners).toHaveLength(2);
    await expect
      .poll(async () => {
        const rows = await host.bridge.select<{ value: string }>(
          "SELECT value FROM app_settings WHERE key = 'active_planner_id'",
        );
        return rows[0]?.value;
      })
      .toBe(String(planners[1].id));
    await visible(
      page.getByRole('complementary', { name: 'Teams' }).getByText('Engineering', { exact: true }),
    );

    // Share the imported plan once the grid shows its allocations, and open the page.
    const [cellOfAda] = await host.bridge.select<{ member: number; period: number }>(
      `SELECT a.member_id AS member, a.period_id AS period FROM allocations a
         JOIN periods p ON a.period_id = p.id
        WHERE p.planner_id = $1 AND a.percentage = 60`,
      [planners[1].id],
    );
    await expect
      .poll(() =>
        page.locator(`[data-cell="${cellOfAda.member}-${cellOfAda.period}"]`).textContent(),
      )
      .toContain('60');
    const htmlPath = join(host.homeDir, 'plan.html');
    await host.pushDialogAnswers([htmlPath]);
    await chooseMenu(page, 'Export', 'Share plan as HTML…');
    await visible(toast(page, 'Plan exported'));
    await visible(page.getByRole('banner').getByRole('button', { name: 'Export', exact: true }));
    expect((await host.dialogRequests()).at(-1)).toMatchObject({
      options: { defaultPath: 'Q1 <Plan> (2) - plan.html' },
    });
    const plan = await app.context.newPage();
    await plan.goto(`file://${htmlPath}`);
    await visible(plan.getByRole('heading', { name: 'Q1 <Plan> (2)' }));
    expect(await plan.locator('th.current').textContent()).toMatch(/^Sprint 2/);
    expect(await plan.locator('td.name').allTextContents()).toEqual(['Ada "A" LovelaceLead', 'Bo']);
    expect(await plan.locator('td.cell').allTextContents()).toEqual([
      '45%',
      '60%',
      '–',
      '–',
      '80%',
      '100%',
    ]);
    // The page declares the light scheme only: it looks the same under a dark system.
    for (const scheme of ['light', 'dark'] as const) {
      await plan.emulateMedia({ colorScheme: scheme });
      expect(await plan.evaluate(() => getComputedStyle(document.body).backgroundColor)).toBe(
        'rgb(255, 255, 255)',
      );
      await screenshot(plan, `html-plan-${scheme}`);
    }
    await plan.close();

    // Cancelling the panel shows nothing and gives the button back.
    await host.pushDialogAnswers([null]);
    await chooseMenu(page, 'Export', 'Share plan as HTML…');
    await visible(page.getByRole('banner').getByRole('button', { name: 'Export', exact: true }));
    app.expectNoProblems();
  });

  test('a shared plan of many periods keeps its header in view and prints every period with its bars', async () => {
    const app = await startApp(browser(), {
      seed: async (bridge) => void (await seedBigPlanner(bridge, { members: 40, periods: 20 })),
    });
    const { page, host } = app;
    await expect
      .poll(() => page.locator('[data-cell]').count(), { timeout: 30_000 })
      .toBeGreaterThan(0);
    const htmlPath = join(host.homeDir, 'big plan.html');
    await host.pushDialogAnswers([htmlPath]);
    await chooseMenu(page, 'Export', 'Share plan as HTML…');
    await visible(toast(page, 'Plan exported'));

    const plan = await app.context.newPage();
    await plan.setViewportSize({ width: 1280, height: 700 });
    await plan.goto(`file://${htmlPath}`);
    // The table scrolls within its wrapper both ways, and the header row stays at its top.
    const wrap = plan.locator('.wrap');
    await wrap.evaluate((e) => e.scrollTo(400, 600));
    expect(await wrap.evaluate((e) => [e.scrollLeft > 0, e.scrollTop > 0])).toEqual([true, true]);
    const wrapTop = (await wrap.boundingBox())!.y;
    const headTop = (await plan.locator('.wrap thead th').nth(4).boundingBox())!.y;
    expect(Math.abs(headTop - wrapTop)).toBeLessThan(2);
    await screenshot(plan, 'html-plan-scrolled');

    // In print: every period once, in groups of pages, each group with the member columns.
    await plan.emulateMedia({ media: 'print' });
    expect(await plan.locator('.wrap').isVisible()).toBe(false);
    const groups = plan.locator('.pages > table');
    const periods = await groups.evaluateAll((tables) =>
      tables.flatMap((t) =>
        [...t.querySelectorAll('thead th')].slice(2).map((th) => th.firstChild?.textContent),
      ),
    );
    expect(periods).toEqual(Array.from({ length: 20 }, (_, i) => `Sprint ${i + 1}`));
    expect(await groups.count()).toBe(3);
    // Bars keep their colours when the browser prints no backgrounds.
    expect(
      await plan
        .locator('.pages .bar i')
        .first()
        .evaluate((e) => getComputedStyle(e).printColorAdjust),
    ).toBe('exact');
    const pdfPath = join(SCREENSHOT_DIR, 'html-plan-print.pdf');
    await plan.pdf({ path: pdfPath, printBackground: false, preferCSSPageSize: true });
    expect((await readFile(pdfPath)).subarray(0, 5).toString('latin1')).toBe('%PDF-');
    await plan.close();
    app.expectNoProblems();
  });

  test('import a roster from CSV', async () => {
    const app = await startApp(browser(), {
      seed: async (bridge) => {
        const plannerId = await seedPlanner(bridge, { name: 'Roster' });
        await seedOrganisation(bridge, plannerId, [
          { name: 'Engineering', teams: [{ name: 'Platform', members: ['Ada'] }] },
        ]);
      },
    });
    const { page, host } = app;
    const csvPath = join(host.homeDir, 'team roster.csv');
    await writeFile(
      csvPath,
      '\uFEFFFull Name,Squad,Dept,Capacity\r\n' +
        'ada,Platform,Engineering,\r\n' +
        '"Lovelace, Byron",Design,Studio,80%\r\n' +
        'Cy,Design,Studio,0.5\r\n' +
        'Di,,Studio,\r\n',
    );
    await chooseMenu(page, 'Import', 'Roster from CSV…');
    const dialog = await visible(page.getByRole('dialog', { name: 'Import Roster from CSV' }));
    await host.pushDialogAnswers([csvPath]);
    await dialog.getByRole('button', { name: 'Choose CSV File' }).click();
    await visible(dialog.getByText('team roster.csv'));
    await visible(dialog.getByText('— 4 data rows'));
    await visible(dialog.getByText('1 row will be skipped: line 5 (missing team)'));
    await visible(dialog.getByRole('cell', { name: 'Lovelace, Byron' }));
    await screenshotBothSchemes(page, 'roster-import-dialog');
    await dialog.getByRole('button', { name: 'Import 3 Members' }).click();
    await gone(dialog);
    const done = await visible(toast(page, 'Imported 2 members, 1 new team, 1 new department'));
    await visible(done.getByText('1 duplicate and 1 invalid row skipped'));
    await visible(
      page.getByRole('complementary', { name: 'Teams' }).getByText('Studio', { exact: true }),
    );
    const members = await host.bridge.select<{ name: string; fte: number }>(
      'SELECT name, fte FROM team_members ORDER BY id',
    );
    expect(members).toEqual([
      { name: 'Ada', fte: 1 },
      { name: 'Lovelace, Byron', fte: 0.8 },
      { name: 'Cy', fte: 0.5 },
    ]);
    await screenshot(page, 'roster-imported');
    app.expectNoProblems();
  });
});
