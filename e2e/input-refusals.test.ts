// Names the database already holds, typed again as a user would: the dialog
// stays open with what was typed and says why in words, never SQLite's text.
import { describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { seedPlanner, shareBrowser, startApp, toast, visible } from './support';

const browser = shareBrowser();

const openView = (page: Page, name: string) =>
  page.getByRole('navigation', { name: 'Views' }).getByRole('button', { name }).click();

const rawWords = /UNIQUE constraint|FOREIGN KEY constraint|error returned from database/;

describe('duplicate names', () => {
  test('a second skill category and a second holiday on a day are refused in their dialogs', async () => {
    let plannerId = 0;
    const app = await startApp(browser(), {
      seed: async (bridge) => {
        plannerId = await seedPlanner(bridge, { name: 'Refusals', startDate: '2026-01-05' });
        await bridge.execute(
          "INSERT INTO skill_categories (name, sort_order) VALUES ('DevOps & Cloud', 1)",
          [],
        );
        await bridge.execute(
          "INSERT INTO public_holidays (planner_id, date, name) VALUES ($1, '2026-05-04', 'Early May')",
          [plannerId],
        );
      },
    });
    const { page } = app;
    const bridge = app.host.bridge;

    await openView(page, 'Categories');
    const categories = page.getByRole('main').getByRole('region', { name: 'Skill Categories' });
    await visible(categories.getByText('DevOps & Cloud'));
    await categories.getByRole('button', { name: 'Add Category' }).click();
    const categoryDialog = await visible(page.getByRole('dialog', { name: 'New Category' }));
    await categoryDialog.getByLabel('Category Name').fill('devops & cloud');
    await categoryDialog.getByRole('button', { name: 'Create' }).click();
    await visible(toast(page, 'A skill category named "devops & cloud" already exists'));
    await expect.poll(() => categoryDialog.isVisible()).toBe(true);
    expect(await categoryDialog.getByLabel('Category Name').inputValue()).toBe('devops & cloud');
    expect(
      await bridge.select(
        "SELECT name FROM skill_categories WHERE lower(name) = 'devops & cloud'",
        [],
      ),
    ).toEqual([{ name: 'DevOps & Cloud' }]);
    await categoryDialog.getByRole('button', { name: 'Cancel' }).click();

    await openView(page, 'Absences');
    await visible(page.getByText('Early May'));
    await page.getByRole('button', { name: 'Add Holiday' }).click();
    const holidayDialog = await visible(page.getByRole('dialog', { name: 'Add Public Holiday' }));
    await holidayDialog.getByLabel('Date').fill('2026-05-04');
    await holidayDialog.getByLabel('Name').fill('Bank Holiday');
    await holidayDialog.getByRole('button', { name: 'Add Holiday' }).click();
    await visible(toast(page, 'There is already a public holiday on Mon 4 May 2026: "Early May"'));
    await expect.poll(() => holidayDialog.isVisible()).toBe(true);
    expect(await holidayDialog.getByLabel('Name').inputValue()).toBe('Bank Holiday');
    expect(await holidayDialog.getByLabel('Date').inputValue()).toBe('2026-05-04');
    expect(
      await bridge.select('SELECT name FROM public_holidays WHERE planner_id = $1', [plannerId]),
    ).toEqual([{ name: 'Early May' }]);

    expect(await page.locator('body').innerText()).not.toMatch(rawWords);
    app.expectNoProblems();
  });
});
