// Every screen, in light and in dark, at the window's smallest size and a usual one, checked
// with axe-core: no moderate, serious or critical violations (contrast, names, roles,
// landmarks, headings), with long and non-Latin names in the data. The accessibility tree
// of the grid names each cell by its member, its period and its value.
import { describe, expect, test } from 'vitest';
import axe from 'axe-core';
import type { Locator, Page } from 'playwright-core';
import { addDaysToDay, todayText } from '../web/rules/periods';
import {
  gone,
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

const REPORTED = new Set(['moderate', 'serious', 'critical']);

/**
 * The moderate, serious and critical findings of axe on the page as it is now; of the given
 * rules only, when given.
 */
async function findings(page: Page, rules?: string[]): Promise<Finding[]> {
  const loaded = await page.evaluate(() => 'axe' in window);
  if (!loaded) {
    await page.addScriptTag({ content: axe.source });
    // Colours are read as they end up, not halfway through a scheme switch's fade.
    await page.addStyleTag({ content: '*, *::before, *::after { transition: none !important; }' });
  }
  const violations = await page.evaluate(async (only) => {
    const { axe: checker } = window as unknown as { axe: typeof import('axe-core') };
    // A kept grid's area (`aria-hidden`, under the view shown) is left out: its controls are
    // not `inert`, the focus is kept out of them by script (tested in grid-views), and it is
    // checked whenever it is the view shown.
    const results = await checker.run(
      { exclude: [['main[aria-hidden="true"]']] },
      {
        resultTypes: ['violations'],
        ...(only && { runOnly: { type: 'rule', values: only } }),
      },
    );
    return results.violations.map((violation) => ({
      id: violation.id,
      impact: violation.impact,
      help: violation.help,
      targets: violation.nodes.map(
        (node) => `${node.target.join(' ')}: ${node.failureSummary ?? ''}`,
      ),
    }));
  }, rules);
  return violations.filter((f) => REPORTED.has(f.impact ?? ''));
}

async function inScheme(page: Page, scheme: ColorScheme): Promise<void> {
  await page.emulateMedia({ colorScheme: scheme });
  await page.waitForFunction(
    (dark) => document.documentElement.classList.contains('dark') === dark,
    scheme === 'dark',
  );
}

/** What the colour scheme changes; everything else reads the same in both. */
const SCHEME_RULES = ['color-contrast', 'link-in-text-block'];

/**
 * Checks the screen with every rule in the light scheme and with the colour rules in the dark
 * one; findings are keyed by screen and scheme.
 */
async function check(page: Page, screen: string, found: Record<string, Finding[]>) {
  for (const scheme of ['light', 'dark'] as const) {
    await inScheme(page, scheme);
    const seen = await findings(page, scheme === 'dark' ? SCHEME_RULES : undefined);
    if (seen.length > 0) found[`${screen} (${scheme})`] = seen;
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
  await bridge.execute('UPDATE periods SET note = $1 WHERE id = $2', [
    'Release hardening',
    periods.ids[2],
  ]);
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

const main = (page: Page) => page.getByRole('main');
const sidebar = (page: Page) => page.getByRole('complementary', { name: 'Teams' });

/** Opens an overlay, checks it, and closes it with Escape. */
async function checkOverlay(
  page: Page,
  screen: string,
  found: Record<string, Finding[]>,
  open: () => Promise<Locator>,
): Promise<void> {
  const overlay = await visible(await open());
  await check(page, screen, found);
  await page.keyboard.press('Escape');
  await gone(overlay);
}

/**
 * Opens a dialog, checks it, opens its first select list and checks the two together, then
 * closes the list and the dialog with Escape.
 */
async function checkSelectList(
  page: Page,
  screen: string,
  found: Record<string, Finding[]>,
  open: () => Promise<Locator>,
): Promise<void> {
  const opened = await visible(await open());
  await check(page, screen, found);
  await opened.getByRole('combobox').first().click();
  const list = await visible(page.getByRole('listbox'));
  await check(page, `${screen} (list open)`, found);
  await page.keyboard.press('Escape');
  await gone(list);
  await page.keyboard.press('Escape');
  await gone(opened);
}

/** Every view and every dialog, menu, popover and sheet the views open. */
async function checkEverything(page: Page, found: Record<string, Finding[]>): Promise<void> {
  const dialog = (name: string) => page.getByRole('dialog', { name });
  const menu = () => page.getByRole('menu');
  const button = (scope: Locator | Page, name: string) => scope.getByRole('button', { name });

  await visible(page.getByRole('region', { name: 'Allocation grid' }));
  await button(sidebar(page), 'Expand Customer Success Operations').click();
  await check(page, 'planner', found);
  await checkOverlay(page, 'planner picker', found, async () => {
    await page.getByRole('combobox', { name: 'Planner' }).click();
    return page.getByRole('listbox');
  });
  await checkOverlay(page, 'export menu', found, async () => {
    await button(page, 'Export').click();
    return menu();
  });
  await checkOverlay(page, 'import menu', found, async () => {
    await button(page, 'Import').click();
    return menu();
  });
  await checkOverlay(page, 'roster import', found, async () => {
    await button(page, 'Import').click();
    await page.getByRole('menuitem', { name: 'Roster from CSV…' }).click();
    return dialog('Import Roster');
  });
  await checkOverlay(page, 'new planner', found, async () => {
    await button(page, 'New planner').click();
    return dialog('New Planner');
  });
  await checkOverlay(page, 'planner dialog with its delete question', found, async () => {
    await button(page, 'Planner settings').click();
    await button(dialog('Edit Planner'), 'Delete Planner').click();
    return dialog('Edit Planner');
  });
  await checkOverlay(page, 'sidebar menu', found, async () => {
    await button(sidebar(page), 'Options for Customer Success Operations').click();
    return menu();
  });
  await checkOverlay(page, 'sidebar team menu', found, async () => {
    await button(sidebar(page), 'Options for 研究開発部門').click();
    return menu();
  });
  await checkOverlay(page, 'new department', found, async () => {
    await button(sidebar(page), 'Add department').click();
    return page.getByRole('dialog');
  });
  const cells = main(page).locator('[data-cell]');
  await checkOverlay(page, 'cell popover', found, async () => {
    await cells.nth(1).click();
    return dialog('Allocation');
  });
  await checkOverlay(page, 'cell menu', found, async () => {
    await cells.nth(1).click({ button: 'right' });
    return menu();
  });
  const firstPeriod = main(page).getByRole('columnheader').nth(1);
  await checkOverlay(page, 'period menu', found, async () => {
    await firstPeriod.click({ button: 'right' });
    return menu();
  });
  await checkOverlay(page, 'edit period', found, async () => {
    await firstPeriod.click({ button: 'right' });
    await page.getByRole('menuitem', { name: 'Edit period…' }).click();
    return dialog('Edit Period');
  });

  await showView(page, 'Teams');
  await visible(button(main(page), 'Ada Lead'));
  await check(page, 'teams', found);
  await checkOverlay(page, 'member sheet', found, async () => {
    await button(main(page), 'Ada Lead').click();
    return dialog('Ada');
  });
  await checkOverlay(page, 'team dialog', found, async () => {
    await button(main(page), 'Edit 研究開発部門').click();
    return dialog('Edit Team');
  });
  await checkOverlay(page, 'member dialog', found, async () => {
    await main(page).getByRole('button', { name: 'Add Member' }).first().click();
    return dialog('Add Team Member');
  });
  await checkOverlay(page, 'delete confirmation', found, async () => {
    await button(main(page), 'Delete 研究開発部門').click();
    return dialog('Delete Team');
  });
  await checkOverlay(page, 'remove member confirmation', found, async () => {
    await button(main(page), 'Remove Σοφία').click();
    return dialog('Remove Member');
  });

  await showView(page, 'Projects');
  await visible(main(page).getByRole('list', { name: 'Projects' }).getByTitle('Checkout'));
  await check(page, 'projects', found);
  await checkOverlay(page, 'project dialog', found, async () => {
    await button(main(page), 'New Project').click();
    return dialog('New Project');
  });
  await checkOverlay(page, 'project delete confirmation', found, async () => {
    await button(main(page), 'Delete Checkout').click();
    return dialog('Delete Project');
  });

  await showView(page, 'Absences');
  await visible(main(page).getByText('Flu', { exact: true }));
  await visible(main(page).getByTitle('Spring Bank Holiday'));
  await check(page, 'absences', found);
  await checkSelectList(page, 'time off dialog', found, async () => {
    await button(main(page), 'Add Time Off').click();
    return dialog('Add Time Off');
  });
  await checkOverlay(page, 'time off delete confirmation', found, async () => {
    await button(main(page), 'Delete time off for Ada').click();
    return dialog('Delete Time Off');
  });
  await checkOverlay(page, 'holiday delete confirmation', found, async () => {
    await button(main(page), 'Delete Spring Bank Holiday').click();
    return dialog('Delete Public Holiday');
  });
  await checkOverlay(page, 'holiday dialog', found, async () => {
    await button(main(page), 'Add Holiday').click();
    return dialog('Add Public Holiday');
  });
  await checkOverlay(page, 'holiday import with its preview', found, async () => {
    await button(main(page), 'Import').click();
    const importDialog = dialog('Import Public Holidays');
    await visible(
      importDialog.getByRole('list', { name: 'Holidays to add' }).getByRole('listitem').first(),
    );
    return importDialog;
  });

  await showView(page, 'Skills');
  await visible(main(page).getByRole('slider', { name: 'React proficiency of Ada' }));
  await check(page, 'skills', found);

  await showView(page, 'Categories');
  await visible(
    main(page).getByRole('region', { name: 'Skill Categories' }).getByTitle('Frontend'),
  );
  await visible(main(page).getByTitle('React', { exact: true }));
  await check(page, 'categories', found);
  await checkOverlay(page, 'category dialog', found, async () => {
    await button(main(page), 'Add Category').first().click();
    return page.getByRole('dialog');
  });
  const region = (name: string) => main(page).getByRole('region', { name });
  await checkOverlay(page, 'skill category dialog', found, async () => {
    await button(region('Skill Categories'), 'Add Category').first().click();
    return page.getByRole('dialog');
  });
  await checkSelectList(page, 'skill dialog', found, async () => {
    await button(region('Skills'), 'Add Skill').first().click();
    return dialog('New Skill');
  });

  await showView(page, 'Dashboard');
  // What the dashboard draws from its own reads, so that it is checked as the user sees it.
  await visible(main(page).getByRole('heading', { name: 'Allocation Breakdown by Period' }));
  await visible(
    main(page).getByRole('heading', { name: 'Skills Heatmap (Individual Skills - Team Avg)' }),
  );
  await check(page, 'dashboard', found);

  await checkOverlay(page, 'about box', found, async () => {
    await button(page, 'About Brenvale').click();
    return dialog('Brenvale');
  });
  await checkOverlay(page, 'keyboard shortcuts', found, async () => {
    await button(page, 'About Brenvale').click();
    await dialog('Brenvale').getByRole('tab', { name: 'Keyboard Shortcuts' }).click();
    return dialog('Brenvale');
  });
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
  test('the welcome screen has no findings in either scheme', async () => {
    const app = await startApp(browser());
    const { page } = app;
    await visible(page.getByText('Welcome to Brenvale'));
    const found: Record<string, Finding[]> = {};
    await check(page, 'welcome', found);
    expect(found).toEqual({});
  });

  test.each([
    { width: 1280, height: 800 },
    { width: 900, height: 600 },
  ])(
    'every view and overlay at $width × $height, in both schemes',
    { timeout: 300_000 },
    async (size) => {
      const app = await startApp(browser(), { seed: seedEverything });
      const { page } = app;
      await page.setViewportSize(size);
      const found: Record<string, Finding[]> = {};
      await checkEverything(page, found);
      expect(found).toEqual({});
    },
  );
  test.each([
    { width: 1280, height: 800 },
    { width: 900, height: 600 },
  ])(
    'every view of a planner without departments at $width × $height, in both schemes',
    { timeout: 300_000 },
    async (size) => {
      const app = await startApp(browser(), {
        seed: async (bridge) => {
          const plannerId = await seedPlanner(bridge, { name: 'Empty' });
          await seedPeriods(bridge, plannerId, 3, '2026-01-05');
        },
      });
      const { page } = app;
      await page.setViewportSize(size);
      const found: Record<string, Finding[]> = {};
      await visible(main(page).getByRole('button', { name: 'Add Your First Department' }));
      await check(page, 'planner without departments', found);
      for (const [view, shows] of [
        ['Teams', main(page).getByRole('button', { name: 'Add Department' })],
        ['Projects', main(page).getByRole('button', { name: 'New Project' }).last()],
        ['Absences', main(page).getByRole('button', { name: 'Add Time Off' })],
        ['Skills', main(page).getByRole('heading', { level: 1 })],
        ['Categories', main(page).getByRole('region', { name: 'Skills' })],
        ['Dashboard', main(page).getByText('No Data Yet')],
      ] as const) {
        await showView(page, view);
        await visible(shows);
        await check(page, `${view.toLowerCase()} without departments`, found);
      }

      // The grid's second empty state: a department without members.
      await showView(page, 'Planner');
      await main(page).getByRole('button', { name: 'Add Your First Department' }).click();
      const dialog = await visible(page.getByRole('dialog', { name: 'New Department' }));
      await dialog.getByRole('textbox').fill('Engineering');
      await page.keyboard.press('Enter');
      await gone(dialog);
      await visible(main(page).getByRole('button', { name: 'Go to Teams' }));
      await check(page, 'planner without members', found);
      expect(found).toEqual({});
    },
  );
});
