// The member sheet, the skills matrix and the categories page in the browser:
// the main roads, with screenshots in both schemes.
import { describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { seedBigPlanner, seedSkills } from './bigPlanner';
import {
  gone,
  screenshotBothSchemes,
  seedAllocation,
  seedOrganisation,
  seedPlanner,
  shareBrowser,
  showView,
  startApp,
  visible,
  type BridgeClient,
} from './support';

const browser = shareBrowser();

const main = (page: Page) => page.getByRole('main');

/** A planner with two members and three sprints; Ada is part-time and loaded 40, 60 and 0. */
async function seedTeam(bridge: BridgeClient) {
  const plannerId = await seedPlanner(bridge, { name: 'Q1' });
  const ids = await seedOrganisation(bridge, plannerId, [
    {
      name: 'Engineering',
      teams: [
        {
          name: 'Platform',
          color: '#ec4899',
          members: [{ name: 'Ada', role: 'Engineer', fte: 0.5 }, 'Bo'],
        },
      ],
    },
  ]);
  const periods: number[] = [];
  for (const [i, [start, end]] of [
    ['2026-01-05', '2026-01-18'],
    ['2026-01-19', '2026-02-01'],
    ['2026-02-02', '2026-02-15'],
  ].entries()) {
    const { lastInsertId } = await bridge.execute(
      'INSERT INTO periods (planner_id, name, start_date, end_date, sort_order) VALUES ($1, $2, $3, $4, $5)',
      [plannerId, `Sprint ${i + 1}`, start, end, i],
    );
    periods.push(lastInsertId);
  }
  const ada = ids.members.Ada;
  await seedAllocation(bridge, ada, periods[0], 'BAU', 40);
  await seedAllocation(bridge, ada, periods[1], 'BAU', 60);
  await bridge.execute(
    "INSERT INTO time_off (member_id, start_date, end_date, type, note) VALUES ($1, '2026-01-12', '2026-01-16', 'holiday', 'Ski trip')",
    [ada],
  );
  const { lastInsertId: frontend } = await bridge.execute(
    "INSERT INTO skill_categories (name, sort_order) VALUES ('Frontend', 0)",
  );
  await bridge.execute(
    "INSERT INTO skills (name, category, color, category_id) VALUES ('React', 'Frontend', '#3b82f6', $1), ('Go', 'General', '#10b981', NULL)",
    [frontend],
  );
  return { ada };
}

describe('member sheet and skills matrix', () => {
  test('a proficiency set on the matrix shows on the member sheet', async () => {
    let ada = 0;
    const app = await startApp(browser(), {
      seed: async (bridge) => {
        ({ ada } = await seedTeam(bridge));
      },
    });
    const { page } = app;

    await showView(page, 'Skills');
    await visible(main(page).getByRole('heading', { name: 'Skills Matrix' }));
    const go = main(page).getByRole('slider', { name: 'Go proficiency of Ada' });
    await go.focus();
    await page.keyboard.press('End');
    const line = main(page)
      .locator('li')
      .filter({ has: page.getByRole('slider', { name: 'Go proficiency of Ada' }) });
    await visible(line.getByText('Expert'));
    await page.keyboard.press('ArrowLeft');
    await visible(line.getByText('Advanced'));
    expect(
      await app.host.bridge.select('SELECT proficiency FROM member_skills WHERE member_id = $1', [
        ada,
      ]),
    ).toEqual([{ proficiency: 4 }]);

    // The pointer: a press on the track takes the nearest level, a drag follows the pointer.
    const react = page.getByRole('slider', { name: 'React proficiency of Ada' });
    const reactLine = main(page).locator('li').filter({ has: react });
    const track = await reactLine.locator('[data-orientation="horizontal"]').first().boundingBox();
    if (!track) throw new Error('no track');
    const y = track.y + track.height / 2;
    await page.mouse.click(track.x + track.width * 0.58, y);
    await visible(reactLine.getByText('Intermediate'));
    await expect.poll(() => react.evaluate((t) => t === document.activeElement)).toBe(true);
    const thumb = await react.boundingBox();
    if (!thumb) throw new Error('no thumb');
    await page.mouse.move(thumb.x + thumb.width / 2, y);
    await page.mouse.down();
    await page.mouse.move(track.x + track.width * 0.21, y, { steps: 4 });
    await page.mouse.up();
    await visible(reactLine.getByText('Beginner'));
    await expect
      .poll(() =>
        app.host.bridge.select(
          "SELECT proficiency FROM member_skills ms JOIN skills s ON s.id = ms.skill_id WHERE member_id = $1 AND s.name = 'React'",
          [ada],
        ),
      )
      .toEqual([{ proficiency: 1 }]);
    await screenshotBothSchemes(page, 'skills-matrix');

    await showView(page, 'Teams');
    await main(page).getByRole('button', { name: /^Ada/ }).click();
    const sheet = await visible(page.getByRole('dialog', { name: 'Ada' }));
    await visible(sheet.getByText('Platform · Engineering · 0.5 FTE'));
    await visible(sheet.getByText('Capacity 50% (0.5 FTE) — bars are relative to it.'));
    await visible(sheet.getByRole('img', { name: 'Proficiency 4 of 5' }));
    await visible(sheet.getByText('12 Jan – 16 Jan 2026'));
    await screenshotBothSchemes(page, 'member-sheet');

    await sheet.getByRole('button', { name: 'Edit Ada' }).click();
    const dialog = await visible(page.getByRole('dialog', { name: 'Edit Member' }));
    await gone(sheet);
    expect(await dialog.getByLabel('Name').inputValue()).toBe('Ada');
    await page.keyboard.press('Escape');
    await gone(dialog);
    app.expectNoProblems();
  });
});

describe('categories page', () => {
  test('manages allocation categories, skill categories and skills', async () => {
    const app = await startApp(browser(), { seed: (bridge) => seedTeam(bridge).then(() => {}) });
    const { page } = app;
    await showView(page, 'Categories');
    const allocation = main(page).getByRole('region', { name: 'Allocation Categories' });
    const rowOf = (name: string) =>
      allocation.getByRole('listitem').filter({ hasText: new RegExp(`^${name}`) });
    await visible(rowOf('Leave').getByRole('img', { name: 'Name and kind are fixed' }));

    // A fixed category's dialog dims the labels of its disabled fields only.
    await rowOf('Leave').getByRole('button', { name: 'Edit Leave' }).click();
    let dialog = await visible(page.getByRole('dialog', { name: 'Edit Category' }));
    const labelOpacity = (text: string) =>
      dialog
        .locator('label', { hasText: new RegExp(`^${text}$`) })
        .evaluate((label) => getComputedStyle(label).opacity);
    expect(await labelOpacity('Name')).toBe('0.7');
    expect(await labelOpacity('Kind')).toBe('0.7');
    expect(await labelOpacity('Color')).toBe('1');
    await page.keyboard.press('Escape');
    await gone(dialog);

    // A duplicate in another case is refused and the dialog keeps what was typed.
    await allocation.getByRole('button', { name: 'Add Category' }).click();
    dialog = await visible(page.getByRole('dialog', { name: 'New Allocation Category' }));
    await dialog.getByLabel('Name').fill('bau');
    await dialog.getByRole('button', { name: 'Create Category' }).click();
    await visible(page.getByText('A category named "bau" already exists'));
    expect(await dialog.getByLabel('Name').inputValue()).toBe('bau');
    await dialog.getByLabel('Name').fill('Support Rota');
    await dialog.getByRole('combobox', { name: 'Kind' }).click();
    await page.getByRole('option', { name: 'Overhead' }).click();
    await visible(dialog.getByText(/^Necessary non-delivery work/));
    await screenshotBothSchemes(page, 'allocation-category-dialog');
    await dialog.getByRole('button', { name: 'Create Category' }).click();
    await gone(dialog);
    await visible(rowOf('Support Rota').getByText('Overhead'));

    // Renamed, then deleted behind its counted confirmation.
    await rowOf('Support Rota').getByRole('button', { name: 'Edit Support Rota' }).click();
    dialog = await visible(page.getByRole('dialog', { name: 'Edit Category' }));
    await dialog.getByLabel('Name').fill('On Call');
    await dialog.getByRole('button', { name: 'Save' }).click();
    await gone(dialog);
    await rowOf('On Call').getByRole('button', { name: 'Delete On Call' }).click();
    let confirm = await visible(page.getByRole('dialog', { name: 'Delete Allocation Category' }));
    await visible(
      confirm.getByText(/permanently removes 0 allocation entries across ALL planners/),
    );
    await confirm.getByRole('button', { name: 'Delete' }).click();
    await gone(rowOf('On Call'));

    // BAU holds Ada's two entries.
    await rowOf('BAU').getByRole('button', { name: 'Delete BAU' }).click();
    confirm = await visible(page.getByRole('dialog', { name: 'Delete Allocation Category' }));
    await visible(confirm.getByText(/permanently removes 2 allocation entries/));
    await confirm.getByRole('button', { name: 'Cancel' }).click();
    await gone(confirm);

    // A skill category with a skill; deleting the category moves the skill to "General".
    const categories = main(page).getByRole('region', { name: 'Skill Categories' });
    await categories.getByRole('button', { name: 'Add Category' }).click();
    dialog = await visible(page.getByRole('dialog', { name: 'New Category' }));
    await dialog.getByLabel('Category Name').fill('Backend');
    await dialog.getByRole('button', { name: 'Create' }).click();
    await gone(dialog);
    const skills = main(page).getByRole('region', { name: 'Skills' });
    await skills.getByRole('button', { name: 'Add Skill' }).click();
    dialog = await visible(page.getByRole('dialog', { name: 'New Skill' }));
    await dialog.getByLabel('Skill Name').fill('Rust');
    await dialog.getByRole('combobox', { name: 'Category' }).click();
    await page.getByRole('option', { name: 'Backend' }).click();
    await dialog.getByRole('button', { name: 'Create' }).click();
    await gone(dialog);
    await visible(skills.getByRole('group', { name: 'Backend' }).getByText('Rust'));
    await visible(categories.getByText('(1)').last());
    await categories.getByRole('listitem').filter({ hasText: 'Backend' }).hover();
    await screenshotBothSchemes(page, 'categories-page');

    await categories.getByRole('button', { name: 'Delete Backend' }).click();
    confirm = await visible(page.getByRole('dialog', { name: 'Delete Category' }));
    await confirm.getByRole('button', { name: 'Delete' }).click();
    // Without a category Rust is in General, on its card and in the matrix.
    await visible(skills.getByRole('group', { name: 'General' }).getByText('Rust'));
    await gone(categories.getByText('Backend'));

    await showView(page, 'Skills');
    const general = main(page).locator('[data-member-id]').first().getByRole('group', {
      name: 'General',
    });
    await visible(general.getByText('Rust'));
    app.expectNoProblems();
  });
});

describe('skills matrix of a large planner', () => {
  test('draws the cards near the view, stands still as they come, and keeps the focus', async () => {
    const app = await startApp(browser(), {
      seed: async (bridge) => {
        await seedBigPlanner(bridge, { members: 90, periods: 2 });
        await seedSkills(bridge, 8);
      },
    });
    const { page } = app;
    await showView(page, 'Skills');
    const cards = main(page).locator('[data-member-id]');
    const lastCard = cards.last();
    await visible(cards.first().getByRole('slider').first());
    await expect.poll(() => cards.count(), { timeout: 30_000 }).toBe(90);
    const scroller = page.getByRole('main');
    const height = () => scroller.evaluate((m) => m.scrollHeight);
    const before = await height();
    // The last card's sliders are not made while the card is far from the view...
    expect(await lastCard.locator('[role="slider"]').count()).toBe(0);
    await scroller.evaluate((m) => (m.scrollTop = m.scrollHeight));
    // ...and are once it is scrolled to, with the page as tall as before.
    await visible(lastCard.getByRole('slider').last());
    expect(await height()).toBe(before);

    // Tab goes on from one card's last slider to the next card's first.
    const previous = cards.nth(88);
    await previous.getByRole('slider').last().focus();
    await page.keyboard.press('Tab');
    await expect
      .poll(() =>
        lastCard
          .getByRole('slider')
          .first()
          .evaluate((e) => e === document.activeElement),
      )
      .toBe(true);

    // A card that holds the focus keeps its content wherever it is scrolled to.
    await scroller.evaluate((m) => (m.scrollTop = 0));
    await visible(cards.first().getByRole('slider').first());
    expect(
      await lastCard
        .getByRole('slider')
        .first()
        .evaluate((e) => e === document.activeElement),
    ).toBe(true);
    const focused = lastCard.getByRole('slider').first();
    const level = await focused.getAttribute('aria-valuenow');
    await page.keyboard.press(level === '5' ? 'ArrowLeft' : 'ArrowRight');
    await expect.poll(() => focused.getAttribute('aria-valuenow')).not.toBe(level);
    app.expectNoProblems();
  });
});
