// The dashboard of a seeded planner: its figures and charts, the CSV and PDF
// exports saved in the download folder, and an empty planner's "No Data Yet".
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { localDay, seedPlan, sprints } from './dashboardPlan';
import {
  screenshotBothSchemes,
  seedAllocation,
  seedOrganisation,
  seedPlanner,
  seedSetting,
  shareBrowser,
  startApp,
  toast,
  visible,
} from './support';

const browser = shareBrowser();

const content = (page: Page) => page.getByTestId('dashboard-content');

async function cardValue(page: Page, label: string): Promise<string | null> {
  return content(page)
    .getByText(label, { exact: true })
    .locator('xpath=..')
    .locator('div')
    .first()
    .textContent();
}

describe('dashboard', () => {
  test('shows the planner’s figures and charts and saves them as CSV and PDF', async () => {
    const app = await startApp(browser(), { seed: seedPlan });
    const { page } = app;
    await visible(page.getByRole('heading', { name: 'Dashboard' }));

    await visible(content(page).getByText('Free FTE · Sprint 2'));
    const cards: Record<string, string> = {
      'Total Members': '3',
      'Total FTE': '2.5',
      Departments: '2',
      Periods: '3',
      // 2.5 − (0.6 + 0.4 + 0.3)
      'Free FTE · Sprint 2': '1.2',
    };
    for (const [label, value] of Object.entries(cards)) {
      expect(await cardValue(page, label)).toBe(value);
    }
    for (const title of [
      'Effective Capacity by Period (FTE)',
      'Allocation Breakdown by Period',
      'Project Allocation by Period (FTE)',
      'Team Utilization Over Time',
      'Skills Coverage by Category (% of skill slots filled)',
      'Skills Heatmap (Individual Skills - Team Avg)',
    ]) {
      await visible(content(page).getByRole('heading', { name: title }));
    }
    await visible(content(page).getByText('Team capacity'));
    await visible(content(page).getByText('Over-committed'));
    await visible(content(page).getByText('Targets — Sprint 2'));
    await visible(content(page).getByText('0.6 / 1.0 FTE'));
    await visible(content(page).getByText('-0.4'));
    // Platform holds one of its two Backend slots
    await visible(content(page).getByText('50%'));
    await screenshotBothSchemes(page, 'dashboard');

    // Saved in the download folder (the home has none, so the home itself), and the toast says
    // where, with the action that shows the file.
    await page.getByRole('button', { name: 'CSV' }).click();
    const csvToast = await visible(toast(page, 'CSV exported'));
    const csvPath = join(app.dirs.homeDir, 'capacity-plan-Q3.csv');
    expect(await csvToast.textContent()).toContain(
      `Saved as capacity-plan-Q3.csv in ${app.dirs.homeDir}`,
    );
    await csvToast.getByRole('button', { name: 'Show in Files' }).click();
    await expect.poll(async () => (await app.host.opened()).revealed).toEqual([csvPath]);
    const zeros = (n: number) => Array<string>(n).fill('0').join(',');
    const line = (who: string, sprint: number, values: string) =>
      `${who},${sprints[sprint].name},${sprints[sprint].start},${sprints[sprint].end},${values}`;
    expect(await readFile(csvPath, 'utf8')).toBe(
      [
        'Member,Role,Team,FTE,Period,Period Start,Period End,BAU,Sprint Ceremonies,Project Work,' +
          'R&D,Leave,Training,Other,Project: Apollo,Total,Over-allocated,Note',
        line('Ada,Lead,Platform,1', 0, `${zeros(8)},0,,`),
        line('Ada,Lead,Platform,1', 1, '40,0,60,0,0,0,0,60,100,,"Demo, ""v2"""'),
        line('Ada,Lead,Platform,1', 2, `${zeros(8)},0,,`),
        line('"Ben, Jr.",,Platform,0.5', 0, `${zeros(8)},0,,`),
        line('"Ben, Jr.",,Platform,0.5', 1, `60,${zeros(7)},60,YES,`),
        line('"Ben, Jr.",,Platform,0.5', 2, `${zeros(8)},0,,`),
        line('Cy,,Studio,1', 0, `${zeros(8)},0,,`),
        line('Cy,,Studio,1', 1, `${zeros(8)},0,,`),
        line('Cy,,Studio,1', 2, `${zeros(8)},0,,`),
      ].join('\n'),
    );

    // Drawing the page into a picture takes a while on a busy machine.
    const pdfButton = page.getByRole('button', { name: 'PDF' });
    await pdfButton.click();
    // at work until the document is there, and not to be started twice meanwhile
    expect(await pdfButton.getAttribute('aria-busy')).toBe('true');
    expect(await pdfButton.isDisabled()).toBe(true);
    const pdfToast = toast(page, 'PDF exported');
    await pdfToast.waitFor({ state: 'visible', timeout: 90_000 });
    expect(await pdfToast.textContent()).toContain(
      `Saved as capacity-plan-Q3.pdf in ${app.dirs.homeDir}`,
    );
    const bytes = await readFile(join(app.dirs.homeDir, 'capacity-plan-Q3.pdf'));
    expect(bytes.subarray(0, 5).toString('latin1')).toBe('%PDF-');
    await expect.poll(() => pdfButton.isDisabled()).toBe(false);

    // A second CSV never replaces the first.
    await page.getByRole('button', { name: 'CSV' }).click();
    await expect
      .poll(() => toast(page, 'Saved as capacity-plan-Q3 (1).csv').count())
      .toBeGreaterThan(0);
    expect(await readFile(csvPath, 'utf8')).toContain('Member,Role');

    // An empty planner: the cards and "No Data Yet", none of the other planner's figures.
    await page.getByRole('combobox', { name: 'Planner' }).click();
    await page.getByRole('option', { name: 'Empty' }).click();
    await visible(content(page).getByText('No Data Yet'));
    expect(await cardValue(page, 'Total Members')).toBe('0');
    expect(await cardValue(page, 'Total FTE')).toBe('0.0');
    await expect
      .poll(() =>
        content(page).getByRole('heading', { name: 'Allocation Breakdown by Period' }).count(),
      )
      .toBe(0);
    app.expectNoProblems();
  });

  test('shows long team labels whole and ends the utilisation axis at its largest value', async () => {
    const long = 'Customer Success Operations';
    const app = await startApp(browser(), {
      seed: async (bridge) => {
        const plannerId = await seedPlanner(bridge, { name: 'Labels' });
        const ids = await seedOrganisation(bridge, plannerId, [
          { name: long, teams: [{ name: 'Platform', members: ['Ada'] }] },
          { name: 'Web', teams: [{ name: 'Platform', members: ['Ben'] }] },
        ]);
        const { lastInsertId: period } = await bridge.execute(
          "INSERT INTO periods (planner_id, name, start_date, end_date, sort_order) VALUES ($1, 'Now', $2, $3, 0)",
          [plannerId, localDay(-3), localDay(10)],
        );
        await seedAllocation(bridge, ids.members['Ada'], period, 'BAU', 96);
        await seedAllocation(bridge, ids.members['Ben'], period, 'BAU', 40);
        const { lastInsertId: go } = await bridge.execute(
          "INSERT INTO skills (name, category, color) VALUES ('Go', '', '#10b981')",
        );
        for (const member of ['Ada', 'Ben']) {
          await bridge.execute(
            'INSERT INTO member_skills (member_id, skill_id, proficiency) VALUES ($1, $2, 3)',
            [ids.members[member], go],
          );
        }
        await seedSetting(bridge, 'active_view', 'dashboard');
      },
    });
    const { page } = app;
    const section = (title: string) =>
      content(page)
        .locator('section')
        .filter({ has: page.getByRole('heading', { name: title }) });
    const lines = section('Team Utilization Over Time');
    await visible(lines.locator('svg'));
    // The legend holds both labels in full, and the top tick is the largest value.
    await expect
      .poll(() => lines.locator('svg text').allTextContents())
      .toEqual(expect.arrayContaining([`Platform (${long})`, 'Platform (Web)', '96']));
    expect(await lines.locator('svg text').allTextContents()).not.toContain('100');
    const rows = section('Skills Heatmap (Individual Skills - Team Avg)');
    await expect
      .poll(() => rows.locator('svg text').allTextContents())
      .toEqual(expect.arrayContaining([`Platform (${long})`, 'Platform (Web)']));
    // Each label lies inside its chart.
    for (const chart of [lines, rows]) {
      const box = (await chart.locator('svg').first().boundingBox())!;
      const label = (await chart
        .locator('svg text', { hasText: `Platform (${long})` })
        .boundingBox())!;
      expect(label.x).toBeGreaterThanOrEqual(box.x);
      expect(label.x + label.width).toBeLessThanOrEqual(box.x + box.width);
    }
    await page.setViewportSize({ width: 900, height: 600 });
    await screenshotBothSchemes(page, 'dashboard-long-labels-900');
    // Too narrow for the whole label: shortened, with the full label on hover.
    await expect
      .poll(() => lines.locator('svg title').allTextContents())
      .toEqual(expect.arrayContaining([`Platform (${long})`]));
    app.expectNoProblems();
  });
});
