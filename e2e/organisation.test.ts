// Building an organisation from the sidebar and the teams board, changing and
// deleting it behind counted confirmations, and reordering members.
import { describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import {
  gone,
  memberOrder,
  memberRowsAtRest,
  screenshotBothSchemes,
  seedAllocation,
  seedOrganisation,
  seedPlanner,
  shareBrowser,
  pressDragKey,
  startApp,
  visible,
  type BridgeClient,
  type DepartmentSeed,
  type SeededIds,
} from './support';

const browser = shareBrowser();

const sidebar = (page: Page) => page.getByRole('complementary', { name: 'Teams' });
const board = (page: Page) => page.getByRole('main');
const teamCard = (page: Page, teamId: number) => board(page).locator(`[data-team-id="${teamId}"]`);
// A team's members on the teams board: the grid of the view just left (which stays in the
// page until the board has been painted) shows the same names.
const members = (page: Page, team: string) =>
  board(page).getByRole('list', { name: `Members of ${team}` });

async function showTeamsBoard(page: Page): Promise<void> {
  await page
    .getByRole('navigation', { name: 'Views' })
    .getByRole('button', { name: 'Teams' })
    .click();
}

async function chooseFromOptions(page: Page, name: string, item: string): Promise<void> {
  await sidebar(page)
    .getByRole('button', { name: `Options for ${name}` })
    .click();
  await page.getByRole('menuitem', { name: item }).click();
}

/** The member names of a team card, top to bottom. */
async function shownOrder(page: Page, teamId: number): Promise<string[]> {
  return teamCard(page, teamId)
    .locator('li [aria-label^="Drag "]')
    .evaluateAll((handles) =>
      handles.map((h) => h.getAttribute('aria-label')!.slice('Drag '.length)),
    );
}

async function seedPlannerWith(
  bridge: BridgeClient,
  departments: DepartmentSeed[],
): Promise<SeededIds & { plannerId: number }> {
  const plannerId = await seedPlanner(bridge, { name: 'Q1' });
  return { plannerId, ...(await seedOrganisation(bridge, plannerId, departments)) };
}

describe('teams board and sidebar', () => {
  test('builds departments, teams and members from the board and the sidebar', async () => {
    const app = await startApp(browser(), {
      seed: (bridge) => seedPlannerWith(bridge, []).then(() => undefined),
    });
    const { page } = app;
    await showTeamsBoard(page);
    await visible(board(page).getByText('No Departments Yet'));
    await screenshotBothSchemes(page, 'teams-board-empty');

    // A department from the board's empty state; Enter saves the department dialog.
    await board(page).getByRole('button', { name: 'Add Department' }).click();
    let dialog = await visible(page.getByRole('dialog', { name: 'New Department' }));
    await page.keyboard.type('  Engineering ');
    await page.keyboard.press('Enter');
    await gone(dialog);
    await visible(board(page).getByRole('heading', { name: 'Engineering' }));
    await visible(sidebar(page).getByText('Engineering'));

    // A second one from the sidebar's plus.
    await sidebar(page).getByRole('button', { name: 'Add department' }).click();
    dialog = await visible(page.getByRole('dialog', { name: 'New Department' }));
    await dialog.getByLabel('Department Name').fill('Sales');
    await dialog.getByRole('button', { name: 'Create' }).click();
    await visible(board(page).getByRole('heading', { name: 'Sales' }));

    // A team from the sidebar's options menu, with a colour of its own.
    await sidebar(page).getByRole('button', { name: 'Options for Engineering' }).click();
    await screenshotBothSchemes(page, 'sidebar-department-menu');
    await page.getByRole('menuitem', { name: 'Add Team' }).click();
    dialog = await visible(page.getByRole('dialog', { name: 'New Team' }));
    await dialog.getByLabel('Team Name').fill('Platform');
    await dialog.getByRole('button', { name: 'Pink' }).click();
    await screenshotBothSchemes(page, 'team-dialog-new');
    await dialog.getByRole('button', { name: 'Create' }).click();
    await gone(dialog);

    // A team from the board's "Add Team" tile.
    const engineering = board(page).locator('section', { hasText: 'Engineering' });
    await engineering.getByRole('button', { name: 'Add Team' }).click();
    dialog = await visible(page.getByRole('dialog', { name: 'New Team' }));
    await dialog.getByLabel('Team Name').fill('Web');
    await dialog.getByRole('button', { name: 'Create' }).click();
    await gone(dialog);
    await visible(engineering.getByText('No members yet').nth(1));

    // Members from the team card and from the sidebar.
    await board(page).getByRole('button', { name: 'Add member to Platform' }).click();
    dialog = await visible(page.getByRole('dialog', { name: 'Add Team Member' }));
    await dialog.getByLabel('Name').fill('  Ada Lovelace ');
    await dialog.getByLabel('Role').fill('   ');
    await dialog.getByLabel('FTE').fill('0.5');
    await screenshotBothSchemes(page, 'member-dialog-new');
    await dialog.getByRole('button', { name: 'Add Member' }).click();
    await gone(dialog);
    await sidebar(page).getByRole('button', { name: 'Expand Engineering' }).click();
    await chooseFromOptions(page, 'Platform', 'Add Member');
    dialog = await visible(page.getByRole('dialog', { name: 'Add Team Member' }));
    await dialog.getByLabel('Name').fill('Bob');
    await dialog.getByLabel('Role').fill('Engineer');
    // An emptied or out-of-range FTE is refused with its reason; what was typed stays.
    await dialog.getByLabel('FTE').fill('');
    await visible(dialog.getByText('Enter an FTE from 0 to 2 (1 is full time).'));
    expect(await dialog.getByRole('button', { name: 'Add Member' }).isDisabled()).toBe(true);
    await dialog.getByLabel('FTE').fill('5');
    await visible(dialog.getByText('FTE must be a number from 0 to 2', { exact: false }));
    expect(await dialog.getByLabel('FTE').inputValue()).toBe('5');
    expect(await dialog.getByRole('button', { name: 'Add Member' }).isDisabled()).toBe(true);
    await dialog.getByLabel('FTE').fill('0');
    await dialog.getByRole('button', { name: 'Add Member' }).click();
    await gone(dialog);

    await visible(members(page, 'Platform').getByText('0.5 FTE'));
    await visible(members(page, 'Platform').getByText('Engineer', { exact: true }));
    await sidebar(page).getByRole('button', { name: 'Expand Platform' }).click();
    await visible(sidebar(page).getByText('Ada Lovelace'));
    await visible(sidebar(page).getByText('(2)').first());
    await members(page, 'Platform').getByText('Bob').hover();
    await screenshotBothSchemes(page, 'teams-board');

    const rows = await app.host.bridge.select(
      `SELECT d.name AS department, t.name AS team, t.color, m.name, m.role, m.fte, m.sort_order
       FROM team_members m JOIN teams t ON t.id = m.team_id JOIN departments d ON d.id = t.department_id
       ORDER BY m.id`,
    );
    expect(rows).toEqual([
      {
        department: 'Engineering',
        team: 'Platform',
        color: '#ec4899',
        name: 'Ada Lovelace',
        role: '',
        fte: 0.5,
        sort_order: 0,
      },
      {
        department: 'Engineering',
        team: 'Platform',
        color: '#ec4899',
        name: 'Bob',
        role: 'Engineer',
        fte: 0,
        sort_order: 1,
      },
    ]);
    app.expectNoProblems();
  });

  test('renames and deletes behind confirmations that count what is lost', async () => {
    let ids!: SeededIds;
    const app = await startApp(browser(), {
      seed: async (bridge) => {
        ids = await seedPlannerWith(bridge, [
          {
            name: 'Engineering',
            teams: [{ name: 'Platform', members: ['Ada', 'Bob', 'Cy'] }, { name: 'Web' }],
          },
          { name: 'Sales' },
        ]);
      },
    });
    const bridge = app.host.bridge;
    // The page generated the periods on first open; allocations go into them, then the page reloads.
    const periodIds = () =>
      bridge.select<{ id: number }>('SELECT id FROM periods ORDER BY sort_order');
    await expect.poll(async () => (await periodIds()).length).toBe(12);
    const periods = await periodIds();
    await seedAllocation(bridge, ids.members.Ada, periods[0].id, 'BAU', 50);
    await seedAllocation(bridge, ids.members.Ada, periods[1].id, 'BAU', 50);
    await seedAllocation(bridge, ids.members.Bob, periods[0].id, 'R&D', 20);
    const page = await app.open();
    await showTeamsBoard(page);
    await visible(members(page, 'Platform').getByText('Ada'));

    // Rename from the sidebar: the dialog starts from the current name.
    await chooseFromOptions(page, 'Engineering', 'Rename');
    let dialog = await visible(page.getByRole('dialog', { name: 'Rename Department' }));
    expect(await dialog.getByLabel('Department Name').inputValue()).toBe('Engineering');
    await dialog.getByLabel('Department Name').fill('Product');
    await dialog.getByRole('button', { name: 'Save' }).click();
    await visible(board(page).getByRole('heading', { name: 'Product' }));

    // Edit a team from its card.
    await board(page).getByRole('button', { name: 'Edit Web' }).click();
    dialog = await visible(page.getByRole('dialog', { name: 'Edit Team' }));
    await dialog.getByLabel('Team Name').fill('Web Apps');
    await dialog.getByRole('button', { name: 'Save' }).click();
    await visible(board(page).getByRole('heading', { name: 'Web Apps' }));

    // The team's confirmation counts its members and their entries; Cancel keeps it.
    await board(page).getByRole('button', { name: 'Delete Platform' }).click();
    let confirm = await visible(page.getByRole('dialog', { name: 'Delete Team' }));
    await visible(
      confirm.getByText(
        'Deleting "Platform" permanently removes 3 members and 3 allocation entries across all periods. This cannot be undone.',
      ),
    );
    await screenshotBothSchemes(page, 'confirm-delete-team');
    await confirm.getByRole('button', { name: 'Cancel' }).click();
    await gone(confirm);

    // A member, with singular words for a count of one.
    await members(page, 'Platform').getByText('Bob').hover();
    await board(page).getByRole('button', { name: 'Remove Bob' }).click();
    confirm = await visible(page.getByRole('dialog', { name: 'Remove Member' }));
    await visible(
      confirm.getByText(
        'Removing "Bob" permanently deletes their 1 allocation entry and skill assignments. This cannot be undone.',
      ),
    );
    await confirm.getByRole('button', { name: 'Remove' }).click();
    await gone(members(page, 'Platform').getByText('Bob'));

    // A department without teams: plural words for 0.
    await chooseFromOptions(page, 'Sales', 'Delete');
    confirm = await visible(page.getByRole('dialog', { name: 'Delete Department' }));
    await visible(
      confirm.getByText(
        'Deleting "Sales" permanently removes 0 teams, 0 members, and 0 allocation entries across all periods. This cannot be undone.',
      ),
    );
    await confirm.getByRole('button', { name: 'Delete' }).click();
    await gone(board(page).getByRole('heading', { name: 'Sales' }));

    await chooseFromOptions(page, 'Product', 'Delete');
    confirm = await visible(page.getByRole('dialog', { name: 'Delete Department' }));
    await visible(
      confirm.getByText(
        'Deleting "Product" permanently removes 2 teams, 2 members, and 2 allocation entries across all periods. This cannot be undone.',
      ),
    );
    await page.keyboard.press('Escape');
    await gone(confirm);

    await board(page).getByRole('button', { name: 'Delete Platform' }).click();
    await page
      .getByRole('dialog', { name: 'Delete Team' })
      .getByRole('button', { name: 'Delete' })
      .click();
    await gone(board(page).getByRole('heading', { name: 'Platform' }));

    expect(await bridge.select('SELECT name FROM departments ORDER BY id')).toEqual([
      { name: 'Product' },
    ]);
    expect(await bridge.select('SELECT name FROM teams ORDER BY id')).toEqual([
      { name: 'Web Apps' },
    ]);
    expect(await bridge.select('SELECT count(*) AS n FROM team_members')).toEqual([{ n: 0 }]);
    expect(await bridge.select('SELECT count(*) AS n FROM allocations')).toEqual([{ n: 0 }]);
    app.expectNoProblems();
  });
});

describe('member order', () => {
  const seedTeam = (bridge: BridgeClient) =>
    seedPlannerWith(bridge, [
      {
        name: 'Engineering',
        teams: [
          { name: 'Platform', members: ['Ada', 'Bob', 'Cy'] },
          { name: 'Web', members: ['Dee'] },
        ],
      },
    ]);

  test('moves members by pointer drag within their team only', async () => {
    let ids!: SeededIds;
    const app = await startApp(browser(), {
      seed: async (bridge) => void (ids = await seedTeam(bridge)),
    });
    const { page } = app;
    const platform = ids.teams.Platform;
    await showTeamsBoard(page);
    await visible(members(page, 'Platform').getByText('Ada'));

    const centre = async (name: string) => {
      const box = (await board(page)
        .getByRole('button', { name: `Drag ${name}` })
        .boundingBox())!;
      return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    };
    const drag = async (from: string, onto: string) => {
      await memberRowsAtRest(page);
      const start = await centre(from);
      const to = await centre(onto);
      await page.mouse.move(start.x, start.y);
      await page.mouse.down();
      await page.mouse.move(start.x, start.y + 10, { steps: 3 });
      await page.mouse.move(to.x, to.y, { steps: 12 });
      await page.mouse.up();
    };

    // Less than 8 px of movement is a click, not a drag.
    const ada = await centre('Ada');
    await page.mouse.move(ada.x, ada.y);
    await page.mouse.down();
    await page.mouse.move(ada.x, ada.y + 5, { steps: 2 });
    await page.mouse.up();

    // A onto C gives B, C, A; C (now in the middle) onto B gives C, B, A.
    await drag('Ada', 'Cy');
    await expect.poll(() => shownOrder(page, platform)).toEqual(['Bob', 'Cy', 'Ada']);
    expect(await memberOrder(app.host.bridge, platform)).toEqual(['Bob', 'Cy', 'Ada']);
    await drag('Cy', 'Bob');
    await expect.poll(() => shownOrder(page, platform)).toEqual(['Cy', 'Bob', 'Ada']);

    // Over another team's row the drop still lands among its own team's rows (each team
    // is a drag context of its own): Web keeps Dee alone, Platform keeps its three.
    await drag('Ada', 'Dee');
    await expect.poll(() => memberOrder(app.host.bridge, platform)).toEqual(['Ada', 'Cy', 'Bob']);
    await expect.poll(() => shownOrder(page, platform)).toEqual(['Ada', 'Cy', 'Bob']);
    expect(await shownOrder(page, ids.teams.Web)).toEqual(['Dee']);
    expect(await memberOrder(app.host.bridge, ids.teams.Web)).toEqual(['Dee']);
    const stored = await app.host.bridge.select(
      'SELECT name, sort_order FROM team_members WHERE team_id = $1 ORDER BY sort_order',
      [platform],
    );
    expect(stored).toEqual([
      { name: 'Ada', sort_order: 0 },
      { name: 'Cy', sort_order: 1 },
      { name: 'Bob', sort_order: 2 },
    ]);
    app.expectNoProblems();
  });

  test('moves members with the keyboard, and Escape cancels', async () => {
    let ids!: SeededIds;
    const app = await startApp(browser(), {
      seed: async (bridge) => void (ids = await seedTeam(bridge)),
    });
    const { page } = app;
    const platform = ids.teams.Platform;
    await showTeamsBoard(page);
    const press = (key: string, said: string) => pressDragKey(page, key, said);

    await board(page).getByRole('button', { name: 'Drag Ada' }).focus();
    await press('Space', 'Picked up Ada, at position 1 of 3.');
    await press('ArrowDown', 'Ada was moved to position 2 of 3, over Bob.');
    await press('ArrowDown', 'Ada was moved to position 3 of 3, over Cy.');
    await press('Space', 'Ada was dropped at position 3 of 3.');
    await expect.poll(() => shownOrder(page, platform)).toEqual(['Bob', 'Cy', 'Ada']);

    await board(page).getByRole('button', { name: 'Drag Cy' }).focus();
    await press('Enter', 'Picked up Cy, at position 2 of 3.');
    await press('ArrowUp', 'Cy was moved to position 1 of 3, over Bob.');
    await press('Escape', 'Moving was cancelled. Cy was dropped in its place.');
    await board(page).getByRole('button', { name: 'Drag Ada' }).focus();
    await press('Space', 'Picked up Ada, at position 3 of 3.');
    await press('ArrowUp', 'Ada was moved to position 2 of 3, over Cy.');
    await press('Space', 'Ada was dropped at position 2 of 3.');
    await expect.poll(() => shownOrder(page, platform)).toEqual(['Bob', 'Ada', 'Cy']);
    await expect.poll(() => memberOrder(app.host.bridge, platform)).toEqual(['Bob', 'Ada', 'Cy']);
    app.expectNoProblems();
  });
});
