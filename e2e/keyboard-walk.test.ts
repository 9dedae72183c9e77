// The whole app by keyboard alone, from an empty database: a planner, its organisation, cells,
// a fill and its undo, copy and paste, a project, skills, a category, time off, a holiday
// calendar, the dashboard's CSV and PDF, and About with its update check. After every step the
// test asserts where the keyboard focus is: on the control the user acts on next.
import { describe, expect, test } from 'vitest';
import type { Locator, Page } from 'playwright-core';
import { MANIFEST_PATH, gone, shareBrowser, startApp, toast, visible } from './support';
import { describeFocus, expectFocusOn, isFocused } from './support/focus';

const browser = shareBrowser();

const main = (page: Page) => page.getByRole('main');

/** Presses Tab (or Shift+Tab) until the control has the focus; fails after `max` presses. */
async function tabTo(page: Page, target: Locator, { back = false, max = 60 } = {}) {
  await target.waitFor();
  for (let i = 0; i < max; i++) {
    if (await isFocused(target)) return;
    await page.keyboard.press(back ? 'Shift+Tab' : 'Tab');
  }
  throw new Error(`Tab did not reach the control; the focus is on ${await describeFocus(page)}`);
}

/** Tabs to a button and presses Enter on it. */
async function press(page: Page, target: Locator, options?: { back?: boolean }) {
  await tabTo(page, target, options);
  await page.keyboard.press('Enter');
}

/** Tabs to a view's button in the header and opens the view. */
async function showView(page: Page, view: string): Promise<void> {
  const button = page.getByRole('navigation', { name: 'Views' }).getByRole('button', {
    name: view,
  });
  await press(page, button, { back: true });
  await expectFocusOn(page, button);
}

describe('the app by keyboard alone', () => {
  test(
    'every road, with the focus where the next step needs it',
    { timeout: 300_000 },
    async () => {
      const app = await startApp(browser());
      const { page } = app;
      const dialog = (name: string) => page.getByRole('dialog', { name });
      const button = (scope: Locator | Page, name: string) =>
        scope.getByRole('button', { name, exact: true });

      // A planner: the dialog opens on its name field; Enter creates it.
      await press(page, button(main(page), 'Create Planner'));
      let open = await visible(dialog('New Planner'));
      await expectFocusOn(page, open.getByLabel('Name'));
      await page.keyboard.type('Walk 2026');
      await tabTo(page, open.getByLabel('Start Date'));
      // The date field's segments in the browser's en-US order: month, day, year.
      await page.keyboard.type('01052026');
      await press(page, button(open, 'Create Planner'));
      await gone(open);

      // The organisation, from the grid's empty state and the teams board.
      await press(page, button(main(page), 'Add Your First Department'));
      open = await visible(dialog('New Department'));
      await expectFocusOn(page, open.getByRole('textbox'));
      await page.keyboard.type('Engineering');
      await page.keyboard.press('Enter');
      await gone(open);
      const goToTeams = button(main(page), 'Go to Teams');
      await press(page, goToTeams);
      // The view changed under the focus: it moves on to the teams view's first control.
      const addTeam = button(main(page), 'Add Team');
      await expectFocusOn(page, addTeam);
      await page.keyboard.press('Enter');
      open = await visible(dialog('New Team'));
      await expectFocusOn(page, open.getByLabel('Team Name'));
      await page.keyboard.type('Platform');
      await press(page, button(open, 'Create'));
      await gone(open);
      await expectFocusOn(page, addTeam);
      for (const name of ['Ada', 'Grace']) {
        await press(page, button(main(page), 'Add member to Platform'));
        open = await visible(dialog('Add Team Member'));
        await expectFocusOn(page, open.getByLabel('Name'));
        await page.keyboard.type(name);
        await press(page, button(open, 'Add Member'));
        await gone(open);
        await expectFocusOn(page, button(main(page), 'Add member to Platform'));
      }

      // Cells: into the grid, a value typed in the popover, Escape back to the cell.
      await showView(page, 'Planner');
      const grid = page.getByRole('region', { name: 'Allocation grid' });
      await tabTo(page, grid);
      await page.keyboard.press('ArrowDown');
      const adaFirst = grid.getByRole('button', { name: /^Ada, Sprint 1: no allocation/ });
      await expectFocusOn(page, adaFirst);
      await page.keyboard.press('Enter');
      const popover = await visible(dialog('Allocation'));
      await expectFocusOn(page, popover.getByRole('textbox').first());
      await page.keyboard.type('60');
      await page.keyboard.press('Escape');
      await gone(popover);
      const adaFilled = grid.getByRole('button', { name: /^Ada, Sprint 1: 60%/ });
      await expectFocusOn(page, adaFilled);

      // A fill and its undo from the toast, with the focus back on the cell.
      const storedCells = async () =>
        (
          await app.host.bridge.select<{ n: number }>(
            "SELECT count(*) AS n FROM allocations a JOIN team_members m ON m.id = a.member_id WHERE m.name = 'Ada'",
          )
        )[0].n;
      await page.keyboard.press('Control+Shift+R');
      const filled = await visible(toast(page, 'Filled 11 periods'));
      await expectFocusOn(page, adaFilled);
      // The toasts' hotkey: the toaster takes the focus and holds its toasts while it has it.
      await page.keyboard.press('Alt+T');
      await expect.poll(storedCells).toBe(12);
      await press(page, filled.getByRole('button', { name: 'Undo' }));
      await expect.poll(storedCells).toBe(1);
      await expectFocusOn(page, adaFilled);

      // Copy and paste between cells.
      await page.keyboard.press('Control+c');
      await page.keyboard.press('ArrowDown');
      await expectFocusOn(page, grid.getByRole('button', { name: /^Grace, Sprint 1: / }));
      await page.keyboard.press('Control+v');
      await expectFocusOn(page, grid.getByRole('button', { name: /^Grace, Sprint 1: 60%/ }));

      // A project.
      await showView(page, 'Projects');
      const newProject = button(main(page), 'New Project').first();
      await press(page, newProject);
      open = await visible(dialog('New Project'));
      await expectFocusOn(page, open.getByLabel('Project Name'));
      await page.keyboard.type('Checkout');
      await press(page, button(open, 'Create Project'));
      await gone(open);
      await visible(main(page).getByRole('list', { name: 'Projects' }).getByTitle('Checkout'));
      // The empty state's button went with the empty list: the view's own one has the focus.
      await expectFocusOn(page, newProject);

      // A category, a skill category and a skill.
      await showView(page, 'Categories');
      const allocationCategories = main(page).getByRole('region', {
        name: 'Allocation Categories',
      });
      await press(page, button(allocationCategories, 'Add Category'));
      open = await visible(dialog('New Allocation Category'));
      await expectFocusOn(page, open.getByLabel('Name'));
      await page.keyboard.type('Support');
      await press(page, button(open, 'Create Category'));
      await gone(open);
      await visible(allocationCategories.getByText('Support', { exact: true }));
      await expectFocusOn(page, button(allocationCategories, 'Add Category'));
      const skillCategories = main(page).getByRole('region', { name: 'Skill Categories' });
      const addSkillCategory = button(skillCategories, 'Add Category').first();
      await press(page, addSkillCategory);
      open = await visible(page.getByRole('dialog'));
      await expectFocusOn(page, open.getByRole('textbox'));
      await page.keyboard.type('Frontend');
      await press(page, button(open, 'Create'));
      await gone(open);
      await visible(skillCategories.getByText('Frontend', { exact: true }));
      await expectFocusOn(page, addSkillCategory);
      const skills = main(page).getByRole('region', { name: 'Skills' });
      const addSkill = button(skills, 'Add Skill').first();
      await press(page, addSkill);
      open = await visible(dialog('New Skill'));
      await expectFocusOn(page, open.getByLabel('Skill Name'));
      await page.keyboard.type('React');
      await press(page, button(open, 'Create'));
      await gone(open);
      await visible(skills.getByText('React', { exact: true }));
      await expectFocusOn(page, addSkill);

      // Skills: a proficiency set with the arrow keys.
      await showView(page, 'Skills');
      const level = main(page).getByRole('slider', { name: 'React proficiency of Ada' });
      await tabTo(page, level);
      await page.keyboard.press('ArrowRight');
      await expect.poll(() => level.getAttribute('aria-valuenow')).toBe('1');
      await expectFocusOn(page, level);

      // Time off for the first member: the member picked from its list, the days typed.
      await showView(page, 'Absences');
      const addTimeOff = button(main(page), 'Add Time Off');
      await press(page, addTimeOff);
      open = await visible(dialog('Add Time Off'));
      const member = open.getByRole('combobox', { name: 'Member' });
      await expectFocusOn(page, member);
      await page.keyboard.press('Enter');
      const ada = await visible(page.getByRole('option', { name: 'Ada (Platform)' }));
      await expectFocusOn(page, ada);
      await page.keyboard.press('Enter');
      await gone(ada);
      await expectFocusOn(page, member);
      await expect.poll(() => member.textContent()).toBe('Ada (Platform)');
      await tabTo(page, open.getByLabel('First day'));
      await page.keyboard.type('01122026');
      await tabTo(page, open.getByLabel('Last day'));
      await page.keyboard.type('01132026');
      await press(page, button(open, 'Add Time Off'));
      await gone(open);
      await visible(main(page).getByText('Ada').first());
      await expectFocusOn(page, addTimeOff);

      // A holiday calendar: the preview scrolls by keyboard, then the import.
      const importHolidays = button(main(page), 'Import Holidays');
      await press(page, importHolidays);
      open = await visible(dialog('Import Public Holidays'));
      const preview = open.getByRole('group', { name: 'Preview' });
      await tabTo(page, preview);
      await page.keyboard.press('End');
      await expect.poll(() => preview.evaluate((element) => element.scrollTop)).toBeGreaterThan(0);
      const confirm = open.getByRole('button', { name: /^Add \d+ Holidays?$/ });
      await press(page, confirm);
      await gone(open);
      await expectFocusOn(page, importHolidays);

      // The dashboard's CSV and PDF: the focus stays on each button.
      await showView(page, 'Dashboard');
      for (const format of ['CSV', 'PDF']) {
        const exportButton = button(main(page), format);
        await press(page, exportButton);
        // Drawing the page into a picture takes a while on a busy machine.
        await toast(page, `${format} exported`).waitFor({ state: 'visible', timeout: 90_000 });
        await expectFocusOn(page, exportButton);
      }

      // About and its update check: the button keeps the focus while it is busy and after.
      const about = button(page, 'About Brenvale');
      await press(page, about, { back: true });
      open = await visible(dialog('Brenvale'));
      const check = open.getByRole('button', { name: /Check for Updates|Checking…/ });
      const release = app.updates.hold(MANIFEST_PATH);
      await press(page, check);
      await visible(open.getByRole('button', { name: 'Checking…' }));
      await expectFocusOn(page, check);
      release();
      await visible(open.getByRole('button', { name: 'Check for Updates' }));
      await expectFocusOn(page, check);
      await page.keyboard.press('Escape');
      await gone(open);
      await expectFocusOn(page, about);
      app.expectNoProblems();
    },
  );
});
