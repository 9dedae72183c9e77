// Every screen, in light and in dark, checked with axe-core: no serious or critical
// violations (contrast, names, roles), with long and non-Latin names in the data. The
// accessibility tree of the grid names each cell by its member, its period and its value.
import { describe, expect, test } from 'vitest';
import axe from 'axe-core';
import type { Locator, Page } from 'playwright-core';
import { addDaysToDay, todayText } from '../web/rules/periods';
import {
  seedAllocation,
  seedOrganisation,
  seedPeriods,
  seedPlanner,
  shareBrowser,
  showView,
  startApp,
  visible,
  type BridgeClient,
  type ColorScheme,
} from './support';

const browser = shareBrowser();

interface Finding {
  id: string;
  impact: string | null | undefined;
  help: string;
  targets: string[];
}

/** The serious and critical findings of axe on the page as it is now. */
async function seriousFindings(page: Page): Promise<Finding[]> {
  const loaded = await page.evaluate(() => 'axe' in window);
  if (!loaded) {
    await page.addScriptTag({ content: axe.source });
    // Colours are read as they end up, not halfway through a scheme switch's fade.
    await page.addStyleTag({ content: '*, *::before, *::after { transition: none !important; }' });
  }
  const findings = await page.evaluate(async () => {
    const { axe: checker } = window as unknown as { axe: typeof import('axe-core') };
    const results = await checker.run(document, { resultTypes: ['violations'] });
    return results.violations.map((violation) => ({
      id: violation.id,
      impact: violation.impact,
      help: violation.help,
      targets: violation.nodes.map(
        (node) => `${node.target.join(' ')}: ${node.failureSummary ?? ''}`,
      ),
    }));
  });
  return findings.filter((f) => f.impact === 'serious' || f.impact === 'critical');
}

async function inScheme(page: Page, scheme: ColorScheme): Promise<void> {
  await page.emulateMedia({ colorScheme: scheme });
  await page.waitForFunction(
    (dark) => document.documentElement.classList.contains('dark') === dark,
    scheme === 'dark',
  );
}

/** Checks the screen in both schemes; findings are keyed by screen and scheme. */
async function check(page: Page, screen: string, found: Record<string, Finding[]>) {
  for (const scheme of ['light', 'dark'] as const) {
    await inScheme(page, scheme);
    const findings = await seriousFindings(page);
    if (findings.length > 0) found[`${screen} (${scheme})`] = findings;
  }
  await inScheme(page, 'light');
}

async function seedEverything(bridge: BridgeClient): Promise<void> {
  const start = addDaysToDay(todayText(), -17);
  const plannerId = await seedPlanner(bridge, { name: 'Ωμέγα 2026', startDate: start });
  const periods = await seedPeriods(bridge, plannerId, 6, start);
  const ids = await seedOrganisation(bridge, plannerId, [
    {
      name: 'Customer Success Operations',
      teams: [
        { name: 'Ωμέγα Ανάπτυξη Λογισμικού', members: [{ name: 'Ada', role: 'Lead' }, 'Σοφία'] },
        { name: '研究開発部門', color: '#f59e0b', members: ['山田太郎'] },
      ],
    },
  ]);
  await seedAllocation(bridge, ids.members.Ada, periods.ids[1], 'Project Work', 70);
  await seedAllocation(bridge, ids.members.Ada, periods.ids[1], 'BAU', 50);
  await seedAllocation(bridge, ids.members['Σοφία'], periods.ids[1], 'BAU', 40);
  const { lastInsertId: category } = await bridge.execute(
    "INSERT INTO skill_categories (name, sort_order) VALUES ('Frontend', 0)",
    [],
  );
  // Light palette colours, on which white text is hardest to read.
  for (const [name, color] of [
    ['React', '#06b6d4'],
    ['Design', '#f59e0b'],
    ['Go', '#10b981'],
  ]) {
    const { lastInsertId: skill } = await bridge.execute(
      "INSERT INTO skills (name, category, color, category_id) VALUES ($1, 'Frontend', $2, $3)",
      [name, color, category],
    );
    await bridge.execute(
      'INSERT INTO member_skills (member_id, skill_id, proficiency) VALUES ($1, $2, 3)',
      [ids.members.Ada, skill],
    );
  }
  await bridge.execute(
    "INSERT INTO projects (planner_id, name, color, target_fte) VALUES ($1, 'Checkout', '#06b6d4', 1)",
    [plannerId],
  );
  await bridge.execute(
    "INSERT INTO time_off (member_id, start_date, end_date, type, note) VALUES ($1, $2, $2, 'sick', 'Flu')",
    [ids.members.Ada, addDaysToDay(start, 15)],
  );
  await bridge.execute(
    "INSERT INTO public_holidays (planner_id, date, name) VALUES ($1, $2, 'Spring Bank Holiday')",
    [plannerId, addDaysToDay(start, 16)],
  );
}

describe('the grid in the accessibility tree', () => {
  test('names each cell by member, period and value, each team row and period header', async () => {
    const start = '2026-03-02';
    const app = await startApp(browser(), {
      seed: async (bridge) => {
        const plannerId = await seedPlanner(bridge, { name: 'Q1', startDate: start });
        const periods = await seedPeriods(bridge, plannerId, 2, start);
        const ids = await seedOrganisation(bridge, plannerId, [
          {
            name: 'Engineering',
            teams: [{ name: 'Platform', members: [{ name: 'Ada', role: 'Lead' }] }],
          },
        ]);
        await seedAllocation(bridge, ids.members.Ada, periods.ids[0], 'BAU', 40);
        await seedAllocation(bridge, ids.members.Ada, periods.ids[0], 'Project Work', 20);
      },
    });
    const grid = await visible(
      app.page.getByRole('grid', { name: 'Allocations by member and period' }),
    );
    const filled = await visible(
      grid.getByRole('button', { name: 'Ada, Sprint 1: 60%, BAU 40, Project Work 20' }),
    );
    // The name is for assistive technology; the cell still shows its total.
    expect(await filled.innerText()).toBe('60%');
    const tree = await grid.ariaSnapshot();
    for (const node of [
      'button "Ada, Sprint 1: 60%, BAU 40, Project Work 20"',
      'button "Ada, Sprint 2: no allocation"',
      'rowheader "Ada, Lead"',
      'rowheader "Team Platform, 1 member"',
      'gridcell "Platform, Sprint 1: avg 60%"',
      'gridcell "Platform, Sprint 2: no allocation"',
      'columnheader "Sprint 1, from 03-02"',
      'button "Options for Sprint 1"',
    ]) {
      expect(tree).toContain(node);
    }
    app.expectNoProblems();
  });
});

describe('accessibility', () => {
  test('the welcome screen has no serious findings in either scheme', async () => {
    const app = await startApp(browser());
    await visible(app.page.getByText('Welcome to Brenvale'));
    const found: Record<string, Finding[]> = {};
    await check(app.page, 'welcome', found);
    expect(found).toEqual({});
  });

  test('every view, the overlays and the dialogs have no serious findings', async () => {
    const app = await startApp(browser(), { seed: seedEverything });
    const { page } = app;
    const found: Record<string, Finding[]> = {};
    const main = page.getByRole('main');

    await visible(page.getByRole('region', { name: 'Allocation grid' }));
    await page
      .getByRole('complementary', { name: 'Teams' })
      .getByRole('button', {
        name: 'Expand Customer Success Operations',
      })
      .click();
    await check(page, 'planner', found);
    await page
      .getByRole('complementary', { name: 'Teams' })
      .getByRole('button', { name: 'Options for Customer Success Operations' })
      .click();
    await visible(page.getByRole('menu'));
    await check(page, 'sidebar menu', found);
    await page.keyboard.press('Escape');
    await main.locator('[data-cell]').nth(1).click();
    await visible(page.getByRole('dialog', { name: 'Allocation' }));
    await check(page, 'cell popover', found);
    await page.keyboard.press('Escape');
    await main.locator('[data-cell]').nth(1).click({ button: 'right' });
    await visible(page.getByRole('menu'));
    await check(page, 'cell menu', found);
    await page.keyboard.press('Escape');

    // What each view draws from its own reads, so that it is checked as the user sees it.
    const drawn: [string, Locator[]][] = [
      ['Teams', [main.getByRole('button', { name: 'Ada Lead' })]],
      ['Projects', [main.getByRole('list', { name: 'Projects' }).getByTitle('Checkout')]],
      [
        'Absences',
        [main.getByText('Flu', { exact: true }), main.getByTitle('Spring Bank Holiday')],
      ],
      ['Skills', [main.getByRole('slider', { name: 'React proficiency of Ada' })]],
      [
        'Categories',
        [
          main.getByRole('region', { name: 'Skill Categories' }).getByTitle('Frontend'),
          main.getByTitle('React', { exact: true }),
        ],
      ],
      [
        'Dashboard',
        [
          main.getByRole('heading', { name: 'Allocation Breakdown by Period' }),
          main.getByRole('heading', { name: 'Skills Heatmap (Individual Skills - Team Avg)' }),
        ],
      ],
    ];
    for (const [view, marks] of drawn) {
      await showView(page, view);
      for (const mark of marks) await visible(mark);
      await check(page, view.toLowerCase(), found);
    }

    await showView(page, 'Teams');
    await main.getByRole('button', { name: 'Ada Lead' }).click();
    await visible(page.getByRole('dialog', { name: 'Ada' }));
    await check(page, 'member sheet', found);
    await page.keyboard.press('Escape');
    await main.getByRole('button', { name: 'Delete 研究開発部門' }).click();
    await visible(page.getByRole('dialog', { name: 'Delete Team' }));
    await check(page, 'delete confirmation', found);
    await page.keyboard.press('Escape');
    await page.getByRole('button', { name: 'Planner settings' }).click();
    await visible(page.getByRole('dialog', { name: 'Edit Planner' }));
    await page.getByRole('button', { name: 'Delete Planner' }).click();
    await check(page, 'planner dialog', found);
    await page.keyboard.press('Escape');
    await page.getByRole('button', { name: 'About Brenvale' }).click();
    await visible(page.getByRole('dialog', { name: 'Brenvale' }));
    await check(page, 'about box', found);

    expect(found).toEqual({});
  });
});
