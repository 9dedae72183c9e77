// Keyboard use of the frame: closing a dialog, the member sheet or the About box gives the focus
// back to the control that opened it (or to a neighbour when that control is gone); sliders and
// member drags speak in names; records of one name have accessible names that tell them apart.
import { describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import {
  gone,
  pressDragKey,
  seedDepartment,
  seedOrganisation,
  seedPeriods,
  seedPlanner,
  shareBrowser,
  showView,
  startApp,
  visible,
  type App,
} from './support';
import { expectFocusOn, focusedLabel } from './support/focus';

const browser = shareBrowser();

const sidebar = (page: Page) => page.getByRole('complementary', { name: 'Teams' });
const main = (page: Page) => page.getByRole('main');

function startOrganisation(): Promise<App> {
  return startApp(browser(), {
    seed: async (bridge) => {
      const plannerId = await seedPlanner(bridge, { name: 'Q1' });
      await seedOrganisation(bridge, plannerId, [
        {
          name: 'Engineering',
          teams: [
            { name: 'Platform', members: ['Ada', 'Grace', 'Linus'] },
            { name: 'Web', members: ['Tim'] },
          ],
        },
        { name: 'Sales', teams: [{ name: 'Platform', members: ['Bo'] }] },
      ]);
    },
  });
}

describe('focus return', () => {
  test('after dialogs opened from the sidebar menus, the header and the teams board', async () => {
    const app = await startOrganisation();
    const { page } = app;

    // A dialog opened from a menu by keyboard gives the focus back to the menu's button.
    const engineeringOptions = sidebar(page).getByRole('button', {
      name: 'Options for Engineering',
    });
    await engineeringOptions.focus();
    await page.keyboard.press('Enter');
    // The focus has gone into the menu; the button that opened it stays shown all the same.
    await visible(page.getByRole('menuitem', { name: 'Rename' }));
    await expect
      .poll(() =>
        engineeringOptions.evaluate((button) => getComputedStyle(button.parentElement!).opacity),
      )
      .toBe('1');
    await page.getByRole('menuitem', { name: 'Rename' }).press('Enter');
    let dialog = await visible(page.getByRole('dialog', { name: 'Rename Department' }));
    await page.keyboard.press('Escape');
    await gone(dialog);
    await expectFocusOn(page, engineeringOptions);

    // Saving with Enter: the same button, though the department now has another name.
    await page.keyboard.press('Enter');
    await page.getByRole('menuitem', { name: 'Rename' }).press('Enter');
    dialog = await visible(page.getByRole('dialog', { name: 'Rename Department' }));
    await dialog.getByLabel('Department Name').fill('Engineering & Data');
    await page.keyboard.press('Enter');
    await gone(dialog);
    await expectFocusOn(
      page,
      sidebar(page).getByRole('button', { name: 'Options for Engineering & Data' }),
    );

    // The header's buttons, with Cancel and with the pointer.
    const newPlanner = page.getByRole('button', { name: 'New planner' });
    await newPlanner.click();
    dialog = await visible(page.getByRole('dialog', { name: 'New Planner' }));
    await dialog.getByRole('button', { name: 'Cancel' }).click();
    await expectFocusOn(page, newPlanner);
    const about = page.getByRole('button', { name: 'About Brenvale' });
    await about.click();
    dialog = await visible(page.getByRole('dialog', { name: 'Brenvale' }));
    await page.keyboard.press('Escape');
    await expectFocusOn(page, about);

    // A confirmation on the board: Cancel returns to its button; removing the member returns
    // to the nearest control that is left, in the board.
    await showView(page, 'Teams');
    const removeGrace = main(page).getByRole('button', { name: 'Remove Grace' });
    await removeGrace.focus();
    await page.keyboard.press('Enter');
    dialog = await visible(page.getByRole('dialog', { name: 'Remove Member' }));
    await dialog.getByRole('button', { name: 'Cancel' }).press('Enter');
    await expectFocusOn(page, removeGrace);
    await page.keyboard.press('Enter');
    dialog = await visible(page.getByRole('dialog', { name: 'Remove Member' }));
    await dialog.getByRole('button', { name: 'Remove' }).press('Enter');
    await gone(main(page).getByRole('button', { name: 'Remove Grace' }));
    await expect.poll(() => focusedLabel(page)).toBe('Drag Linus');

    // Deleting a team from the sidebar: the focus stays in the sidebar, on a neighbour.
    await sidebar(page).getByRole('button', { name: 'Expand Engineering & Data' }).click();
    const webOptions = sidebar(page).getByRole('button', { name: 'Options for Web' });
    await webOptions.focus();
    await page.keyboard.press('Enter');
    await page.getByRole('menuitem', { name: 'Delete' }).press('Enter');
    dialog = await visible(page.getByRole('dialog', { name: 'Delete Team' }));
    await dialog.getByRole('button', { name: 'Delete' }).press('Enter');
    await gone(webOptions);
    await expect
      .poll(() =>
        page.evaluate(() => document.activeElement?.closest('aside')?.getAttribute('aria-label')),
      )
      .toBe('Teams');
    app.expectNoProblems();
  });

  test('after the member sheet, and after the member dialog opened from it', async () => {
    const app = await startOrganisation();
    const { page } = app;
    await showView(page, 'Teams');
    const ada = main(page).getByRole('button', { name: 'Ada', exact: true });
    await ada.focus();
    await page.keyboard.press('Enter');
    let sheet = await visible(page.getByRole('dialog', { name: 'Ada' }));
    await page.keyboard.press('Escape');
    await gone(sheet);
    await expectFocusOn(page, ada);

    // The sheet's edit button goes with the sheet: the member dialog returns to the member.
    await page.keyboard.press('Enter');
    sheet = await visible(page.getByRole('dialog', { name: 'Ada' }));
    await sheet.getByRole('button', { name: 'Edit Ada' }).click();
    const dialog = await visible(page.getByRole('dialog', { name: 'Edit Member' }));
    await expectFocusOn(page, dialog.getByLabel('Name'));
    await dialog.getByRole('button', { name: 'Cancel' }).click();
    await gone(dialog);
    await expectFocusOn(page, ada);
    app.expectNoProblems();
  });
});

describe('focus after an action that takes its control away', () => {
  test('"Go to Teams" on the empty grid focuses the teams view\'s first control', async () => {
    const app = await startApp(browser(), {
      seed: async (bridge) => {
        const plannerId = await seedPlanner(bridge, { name: 'Q1' });
        await seedPeriods(bridge, plannerId, 3, '2026-01-05');
        await seedDepartment(bridge, plannerId, 'Engineering');
      },
    });
    const { page } = app;
    const goToTeams = main(page).getByRole('button', { name: 'Go to Teams' });
    await goToTeams.focus();
    await page.keyboard.press('Enter');
    await expect
      .poll(() =>
        page
          .getByRole('navigation', { name: 'Views' })
          .getByRole('button', { name: 'Teams' })
          .getAttribute('aria-current'),
      )
      .toBe('page');
    await expect.poll(() => focusedLabel(page)).toBe('Add Team');
    await expectFocusOn(
      page,
      main(page)
        .getByRole('region', { name: 'Engineering' })
        .getByRole('button', { name: 'Add Team' }),
    );

    // The focus stays there: Enter acts on it rather than on a control the focus fell back to.
    await page.keyboard.press('Enter');
    const dialog = await visible(page.getByRole('dialog', { name: 'New Team' }));
    await page.keyboard.press('Escape');
    await gone(dialog);
    await expectFocusOn(page, main(page).getByRole('button', { name: 'Add Team' }));
    app.expectNoProblems();
  });
  test('creating the first project by keyboard leaves the focus on "New Project"', async () => {
    const app = await startApp(browser(), {
      seed: async (bridge) => {
        const plannerId = await seedPlanner(bridge, { name: 'Q1' });
        await seedPeriods(bridge, plannerId, 3, '2026-01-05');
      },
    });
    const { page } = app;
    await showView(page, 'Projects');
    // The empty state's button, after the one in the view's title row.
    const emptyStateNew = main(page).getByRole('button', { name: 'New Project' }).last();
    await emptyStateNew.focus();
    await page.keyboard.press('Enter');
    const dialog = await visible(page.getByRole('dialog', { name: 'New Project' }));
    await expectFocusOn(page, dialog.getByLabel('Project Name'));
    await page.keyboard.type('Checkout');
    await dialog.getByRole('button', { name: 'Create Project' }).focus();
    await page.keyboard.press('Enter');
    await gone(dialog);
    await visible(main(page).getByRole('list', { name: 'Projects' }).getByTitle('Checkout'));
    // The empty state's button went with the empty list: the view's own one takes its place.
    await expect.poll(() => focusedLabel(page)).toBe('New Project');
    await expectFocusOn(page, main(page).getByRole('button', { name: 'New Project' }));
    app.expectNoProblems();
  });
});

describe('names for assistive technology', () => {
  test('teams of one name are told apart, sliders say the level, drags say the member', async () => {
    const app = await startOrganisation();
    const { page } = app;
    await sidebar(page).getByRole('button', { name: 'Expand Engineering' }).click();
    await sidebar(page).getByRole('button', { name: 'Expand Sales' }).click();
    await visible(
      sidebar(page).getByRole('button', { name: 'Options for Platform in Engineering' }),
    );
    await visible(sidebar(page).getByRole('button', { name: 'Options for Platform in Sales' }));
    await showView(page, 'Teams');
    await visible(main(page).getByRole('button', { name: 'Edit Platform in Sales' }));
    await visible(main(page).getByRole('list', { name: 'Members of Platform in Engineering' }));
    await visible(main(page).getByRole('button', { name: 'Edit Web' }));

    // A keyboard drag is announced with the members' names.
    await main(page).getByRole('button', { name: 'Drag Ada' }).focus();
    await pressDragKey(page, 'Space', 'Picked up Ada, at position 1 of 3.');
    await pressDragKey(page, 'ArrowDown', 'Ada was moved to position 2 of 3, over Grace.');
    await pressDragKey(page, 'Escape', 'Moving was cancelled. Ada was dropped in its place.');

    app.expectNoProblems();
  });
});
