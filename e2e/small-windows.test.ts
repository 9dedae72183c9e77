// Long and non-Latin names in the window's smallest size (900 × 600) and a common one
// (1280 × 800): the header stays reachable, the sidebar's names wrap, whole, with every
// options button inside it, nothing scrolls sideways, and the cell popover stays in the window.
import { describe, expect, test } from 'vitest';
import type { Locator, Page } from 'playwright-core';
import { seedGrid } from './gridFixtures';
import {
  screenshotBothSchemes,
  seedAllocation,
  seedPlanner,
  seedSetting,
  shareBrowser,
  showView,
  startApp,
  visible,
  type BridgeClient,
} from './support';

const browser = shareBrowser();

const SMALLEST = { width: 900, height: 600 };
const COMMON = { width: 1280, height: 800 };

const LONG_WORD = 'Supercalifragilisticexpialidociousdepartmentofeverything';

interface Box {
  x: number;
  y: number;
  width: number;
  height: number;
}

async function boxOf(locator: Locator): Promise<Box> {
  const box = await locator.boundingBox();
  if (!box) throw new Error('not laid out');
  return box;
}

function inside(inner: Box, outer: Box): boolean {
  return (
    inner.x >= outer.x - 0.5 &&
    inner.y >= outer.y - 0.5 &&
    inner.x + inner.width <= outer.x + outer.width + 0.5 &&
    inner.y + inner.height <= outer.y + outer.height + 0.5
  );
}

/** Whether the main area scrolls sideways. */
function mainScrollsSideways(page: Page): Promise<boolean> {
  return page.getByRole('main').evaluate((main) => main.scrollWidth > main.clientWidth + 1);
}

async function seedLongNames(bridge: BridgeClient): Promise<void> {
  const seed = await seedGrid(bridge, [
    {
      name: 'Customer Success Operations',
      teams: [
        {
          name: 'Ωμέγα Ανάπτυξη Λογισμικού',
          members: [
            { name: 'Σωκράτης Παπαδόπουλος-Καραγιάννης', role: 'Senior Principal Engineer' },
          ],
        },
        { name: '研究開発部門', color: '#f59e0b', members: ['山田太郎'] },
      ],
    },
    { name: LONG_WORD, teams: [{ name: `${LONG_WORD}Team`, members: [`${LONG_WORD}Member`] }] },
  ]);
  await seedAllocation(bridge, seed.members['山田太郎'], seed.periods.ids[1], 'BAU', 40);
  const { lastInsertId: category } = await bridge.execute(
    'INSERT INTO skill_categories (name, sort_order) VALUES ($1, 0)',
    [`${LONG_WORD}Skills`],
  );
  await bridge.execute(
    "INSERT INTO skills (name, category, color, category_id) VALUES ($1, $2, '#06b6d4', $3)",
    [`${LONG_WORD}Skill`, `${LONG_WORD}Skills`, category],
  );
}

describe('small windows and long names', () => {
  test('the header, the sidebar and the views fit the smallest window', async () => {
    const app = await startApp(browser(), { seed: seedLongNames });
    const { page } = app;
    const sidebar = page.getByRole('complementary', { name: 'Teams' });
    for (const department of ['Customer Success Operations', LONG_WORD]) {
      await sidebar.getByRole('button', { name: `Expand ${department}` }).click();
    }
    for (const team of ['Ωμέγα Ανάπτυξη Λογισμικού', `${LONG_WORD}Team`]) {
      await sidebar.getByRole('button', { name: `Expand ${team}` }).click();
    }

    for (const size of [SMALLEST, COMMON]) {
      await page.setViewportSize(size);
      const window = { x: 0, y: 0, ...size };

      // Every control of the header is inside the window, the picker keeps its width.
      const header = page.getByRole('banner');
      const controls = await header.getByRole('button').all();
      expect(controls.length).toBeGreaterThanOrEqual(13);
      for (const control of controls) expect(inside(await boxOf(control), window)).toBe(true);
      expect((await boxOf(header.getByRole('combobox', { name: 'Planner' }))).width).toBe(200);
      // One line, so that the grid gets the room; the views keep their names.
      expect((await boxOf(header)).height).toBeLessThanOrEqual(57);
      for (const view of ['Planner', 'Teams', 'Projects', 'Absences', 'Skills', 'Categories']) {
        const button = header.getByRole('button', { name: view, exact: true });
        expect(inside(await boxOf(button), window)).toBe(true);
      }

      // Names wrap inside the sidebar, shown whole; options stay beside their first line.
      const side = await boxOf(sidebar);
      for (const name of [
        'Customer Success Operations',
        'Ωμέγα Ανάπτυξη Λογισμικού',
        LONG_WORD,
        `${LONG_WORD}Team`,
        'Σωκράτης Παπαδόπουλος-Καραγιάννης',
        `${LONG_WORD}Member`,
      ]) {
        const text = sidebar.getByText(name, { exact: true });
        const box = await boxOf(text);
        expect(inside(box, side), name).toBe(true);
        expect(
          await text.evaluate(
            (e) =>
              e.scrollWidth <= e.clientWidth && getComputedStyle(e).textOverflow !== 'ellipsis',
          ),
          name,
        ).toBe(true);
        if (name.endsWith('Member') || name.startsWith('Σωκράτης')) continue;
        const options = sidebar.getByRole('button', { name: `Options for ${name}`, exact: true });
        const optionsBox = await boxOf(options);
        expect(inside(optionsBox, side)).toBe(true);
        expect(Math.abs(optionsBox.y - box.y)).toBeLessThanOrEqual(4);
      }
      // The long word breaks over lines rather than leaving the sidebar.
      expect((await boxOf(sidebar.getByText(LONG_WORD, { exact: true }))).height).toBeGreaterThan(
        30,
      );
      await screenshotBothSchemes(page, `long-names-planner-${size.width}`);

      // Each view with the longest name it draws, read by the view itself where it reads.
      const main = page.getByRole('main');
      const drawn: [string, Locator][] = [
        ['Teams', main.getByRole('heading', { name: LONG_WORD, exact: true })],
        ['Skills', main.getByRole('heading', { name: `${LONG_WORD}Member`, exact: true })],
        ['Categories', main.getByTitle(`${LONG_WORD}Skill`, { exact: true })],
        ['Absences', main.getByRole('heading', { name: 'Absences', exact: true })],
        ['Projects', main.getByText('No Projects Yet', { exact: true })],
        ['Planner', main.getByRole('region', { name: 'Allocation grid' })],
      ];
      for (const [view, longest] of drawn) {
        await showView(page, view);
        await visible(longest);
        // The grid scrolls sideways inside its own region; the main area never does.
        expect({ view, sideways: await mainScrollsSideways(page) }).toEqual({
          view,
          sideways: false,
        });
        if (view !== 'Planner')
          await screenshotBothSchemes(page, `long-names-${view}-${size.width}`);
      }
    }

    // The long skill category stays inside its chip, cut short, and says itself on hover.
    await showView(page, 'Categories');
    const title = page.getByTitle(`${LONG_WORD}Skills`, { exact: true });
    const chip = page.locator('[data-skill-category-id]').filter({ has: title });
    const name = chip.getByTitle(`${LONG_WORD}Skills`, { exact: true });
    expect(inside(await boxOf(name), await boxOf(chip))).toBe(true);
    expect(inside(await boxOf(chip), await boxOf(page.getByRole('main')))).toBe(true);
    app.expectNoProblems();
  });
});

/** Teams whose names need more than a line, members with long roles and FTEs of every width. */
async function seedTeamCards(bridge: BridgeClient): Promise<void> {
  const plannerId = await seedPlanner(bridge, { name: 'Kế hoạch 2026' });
  const { lastInsertId: department } = await bridge.execute(
    "INSERT INTO departments (planner_id, name, sort_order) VALUES ($1, 'Þjónusta', 0)",
    [plannerId],
  );
  const teams: [string, [string, string, number][]][] = [
    [
      'Nhóm Phát triển Nền tảng Thanh toán Hà Nội',
      [
        ['Nguyễn Thị Minh Khai Hoàng', 'Senior Platform Engineer', 0.5],
        ['Þórunn Guðmundsdóttir', 'Staff Engineer, Payments', 0.75],
      ],
    ],
    [
      'Ωμέγα Ανάπτυξη Λογισμικού Πληρωμών',
      [
        ['Σωκράτης Παπαδόπουλος-Κωνσταντίνου', 'Engineering Manager', 0.25],
        ['Łukasz Wiśniewski', 'QA', 1],
      ],
    ],
  ];
  for (const [t, [team, members]] of teams.entries()) {
    const { lastInsertId: teamId } = await bridge.execute(
      "INSERT INTO teams (department_id, name, color, sort_order) VALUES ($1, $2, '#6366f1', $3)",
      [department, team, t],
    );
    for (const [m, [name, role, fte]] of members.entries()) {
      await bridge.execute(
        'INSERT INTO team_members (team_id, name, role, fte, sort_order) VALUES ($1, $2, $3, $4, $5)',
        [teamId, name, role, fte, m],
      );
    }
  }
  await seedSetting(bridge, 'active_view', 'teams');
}

describe('team cards and sidebar members', () => {
  test('show whole names, roles under names, and FTE badges in one column', async () => {
    const app = await startApp(browser(), { seed: seedTeamCards });
    const { page } = app;
    const sidebar = page.getByRole('complementary', { name: 'Teams' });
    await sidebar.getByRole('button', { name: 'Expand Þjónusta' }).click();
    await sidebar
      .getByRole('button', { name: 'Expand Nhóm Phát triển Nền tảng Thanh toán Hà Nội' })
      .click();
    const main = page.getByRole('main');
    for (const size of [SMALLEST, COMMON]) {
      await page.setViewportSize(size);
      // Every team and member name is shown whole on its card: none is cut short.
      for (const name of [
        'Nhóm Phát triển Nền tảng Thanh toán Hà Nội',
        'Ωμέγα Ανάπτυξη Λογισμικού Πληρωμών',
        'Σωκράτης Παπαδόπουλος-Κωνσταντίνου',
        'Nguyễn Thị Minh Khai Hoàng',
      ]) {
        const text = main.getByText(name, { exact: true });
        await visible(text);
        expect(
          await text.evaluate(
            (e) => e.scrollWidth <= e.clientWidth && e.scrollHeight <= e.clientHeight + 1,
          ),
          name,
        ).toBe(true);
      }
      // The badges have one width and one distance from their card's right edge.
      const badges = await main.locator('li[data-member-id]').evaluateAll((rows) =>
        rows.flatMap((row) => {
          const badge = [...row.querySelectorAll('span')].find((s) =>
            s.textContent?.endsWith(' FTE'),
          );
          if (!badge) return [];
          const card = row.closest('[data-team-id]')!.getBoundingClientRect();
          const box = badge.getBoundingClientRect();
          return [{ width: Math.round(box.width), fromRight: Math.round(card.right - box.right) }];
        }),
      );
      expect(badges).toHaveLength(3);
      expect(new Set(badges.map((b) => JSON.stringify(b))).size).toBe(1);

      // In the sidebar the member's role goes under the name, which keeps the row's width.
      const name = sidebar.getByText('Þórunn Guðmundsdóttir', { exact: true });
      const role = sidebar.getByText('Staff Engineer, Payments', { exact: true });
      expect(await name.evaluate((e) => e.scrollWidth <= e.clientWidth)).toBe(true);
      expect((await boxOf(role)).y).toBeGreaterThanOrEqual(
        (await boxOf(name)).y + (await boxOf(name)).height - 1,
      );
      await screenshotBothSchemes(page, `team-cards-${size.width}`);
    }
    app.expectNoProblems();
  });
});

describe('cell popover', () => {
  const members = Array.from({ length: 14 }, (_, i) => `Member ${i + 1}`);

  test('stays inside the window, or scrolls as a whole, for first and last rows', async () => {
    let firstCell = '';
    let periods = 0;
    const app = await startApp(browser(), {
      seed: async (bridge) => {
        const seed = await seedGrid(bridge, [{ name: 'Eng', teams: [{ name: 'Web', members }] }]);
        for (const project of ['Checkout', 'Search', 'Payments']) {
          await bridge.execute(
            "INSERT INTO projects (planner_id, name, color) VALUES ($1, $2, '#6366f1')",
            [seed.plannerId, project],
          );
        }
        for (const id of Object.values(seed.members)) {
          await seedAllocation(bridge, id, seed.periods.ids[1], 'Project Work', 50);
        }
        firstCell = `${seed.members['Member 1']}-${seed.periods.ids[1]}`;
        periods = seed.periods.ids.length;
      },
    });
    const { page } = app;
    expect(periods).toBeGreaterThan(1);
    const popover = page.getByRole('dialog', { name: 'Allocation' });

    for (const size of [COMMON, SMALLEST]) {
      await page.setViewportSize(size);
      const window = { x: 0, y: 0, ...size };
      for (const row of ['first', 'last'] as const) {
        await page.locator(`[data-cell="${firstCell}"]`).click();
        await visible(popover);
        if (row === 'last') {
          // Down the column to the last member, then open that cell's popover from the keyboard.
          await page.keyboard.press('Escape');
          await page.locator(`[data-cell="${firstCell}"]`).focus();
          for (let i = 1; i < members.length; i++) await page.keyboard.press('ArrowDown');
          await page.keyboard.press('Enter');
          await visible(popover);
        }
        expect({ size, row, inside: inside(await boxOf(popover), window) }).toEqual({
          size,
          row,
          inside: true,
        });
        // Its last controls can be reached inside it: scrolled to, they are in the window too.
        const applyAll = popover.getByRole('button', { name: 'Apply to all periods' });
        await applyAll.scrollIntoViewIfNeeded();
        expect(inside(await boxOf(applyAll), window)).toBe(true);
        expect(inside(await boxOf(applyAll), await boxOf(popover))).toBe(true);
        await screenshotBothSchemes(page, `popover-${row}-row-${size.width}`);
        await page.keyboard.press('Escape');
        await page.keyboard.press('Escape');
      }
    }
    app.expectNoProblems();
  });
});
