// Creating, editing and deleting projects on the projects page, and the FTE
// each receives in the current period against its target.
import { describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { currentPeriod } from '../web/rules/periods';
import {
  gone,
  screenshotBothSchemes,
  seedOrganisation,
  seedPlanner,
  shareBrowser,
  startApp,
  toast,
  visible,
  type BridgeClient,
} from './support';

const browser = shareBrowser();
const year = new Date().getFullYear();

const projectLine = (page: Page, name: string) =>
  page.getByRole('list', { name: 'Projects' }).getByRole('listitem').filter({ hasText: name });

async function storedProjects(bridge: BridgeClient) {
  return bridge.select<{ id: number; name: string; color: string; target_fte: number | null }>(
    'SELECT id, name, color, target_fte FROM projects ORDER BY sort_order, name',
  );
}

describe('projects page', () => {
  test('creates, edits and deletes projects and shows their FTE against the target', async () => {
    let members: Record<string, number> = {};
    const app = await startApp(browser(), {
      seed: async (bridge) => {
        const plannerId = await seedPlanner(bridge, {
          name: 'Year',
          viewType: 'monthly',
          startDate: `${year}-01-01`,
        });
        ({ members } = await seedOrganisation(bridge, plannerId, [
          {
            name: 'Engineering',
            teams: [{ name: 'Platform', members: [{ name: 'Ada' }, { name: 'Ben', fte: 0.5 }] }],
          },
        ]));
      },
    });
    let { page } = app;
    const bridge = app.host.bridge;
    await page
      .getByRole('navigation', { name: 'Views' })
      .getByRole('button', { name: 'Projects' })
      .click();
    await visible(page.getByText('No Projects Yet'));
    await screenshotBothSchemes(page, 'projects-empty');

    await page.getByRole('main').getByRole('button', { name: 'New Project' }).first().click();
    let dialog = await visible(page.getByRole('dialog', { name: 'New Project' }));
    await dialog.getByLabel('Project Name').fill('Checkout Redesign');
    await dialog.getByRole('button', { name: 'Pink' }).click();
    // Text that is no number keeps the button disabled instead of saving no target.
    const target = dialog.getByLabel('Target (FTE, optional)');
    const create = dialog.getByRole('button', { name: 'Create Project' });
    for (const typed of ['1e', 'e']) {
      await target.fill('');
      await target.pressSequentially(typed);
      expect(await create.isDisabled(), typed).toBe(true);
    }
    await target.fill('');
    expect(await create.isDisabled()).toBe(false);
    await target.fill('2');
    // Empty, the optional days say so rather than showing a date in grey, until typed in.
    const start = dialog.getByLabel('Start (optional)');
    const placeholders = dialog.locator('[data-date-placeholder]:visible');
    expect(await placeholders.allTextContents()).toEqual(['No start date', 'No end date']);
    await screenshotBothSchemes(page, 'projects-dialog-empty-dates');
    await start.focus();
    expect(await placeholders.allTextContents()).toEqual(['No end date']);
    // Typed as a user types it; "/" goes on to the next part in both engines.
    await page.keyboard.type(`02/01/${year}`);
    await expect.poll(() => start.inputValue()).toBe(`${year}-02-01`);
    await dialog.getByLabel('End (optional)').fill(`${year}-09-30`);
    expect(await placeholders.count()).toBe(0);
    await screenshotBothSchemes(page, 'projects-dialog');
    await dialog.getByRole('button', { name: 'Create Project' }).click();
    await gone(dialog);
    await visible(projectLine(page, 'Checkout Redesign'));
    const [project] = await storedProjects(bridge);
    expect(project).toMatchObject({ name: 'Checkout Redesign', color: '#ec4899', target_fte: 2 });

    // Both members give it half their time in the current month: 0.5 + 0.25 = 0.75 ≈ 0.8 FTE.
    const periods = await bridge.select<{
      id: number;
      name: string;
      start_date: string;
      end_date: string;
    }>('SELECT id, name, start_date, end_date FROM periods ORDER BY sort_order');
    const current = currentPeriod(periods)!;
    for (const member of [members.Ada, members.Ben]) {
      await bridge.execute(
        'INSERT INTO project_allocations (member_id, period_id, project_id, percentage) VALUES ($1, $2, $3, 50)',
        [member, current.id, project.id],
      );
    }
    page = await app.open(); // the page reads the seeded split when it loads
    await page
      .getByRole('navigation', { name: 'Views' })
      .getByRole('button', { name: 'Projects' })
      .click();
    const line = await visible(projectLine(page, 'Checkout Redesign'));
    await visible(line.getByText('0.8 FTE'));
    expect(await line.textContent()).toContain(`0.8 FTE / 2.0 target${current.name}`);
    expect(await line.textContent()).toContain(`1 Feb ${year} – 30 Sep ${year}`);
    await screenshotBothSchemes(page, 'projects-list');

    await page.getByRole('button', { name: 'Edit Checkout Redesign' }).click();
    dialog = await visible(page.getByRole('dialog', { name: 'Edit Project' }));
    expect(await dialog.getByLabel('Target (FTE, optional)').inputValue()).toBe('2');
    await dialog.getByLabel('Target (FTE, optional)').fill('0.5');
    await dialog.getByRole('button', { name: 'Save' }).click();
    await gone(dialog);
    await visible(line.getByText('/ 0.5 target', { exact: false }));
    expect((await storedProjects(bridge))[0].target_fte).toBe(0.5);

    // A name another project has, in any letter case, is refused and the dialog keeps it.
    const refusal = 'A project named "checkout redesign" already exists';
    await page.getByRole('main').getByRole('button', { name: 'New Project' }).first().click();
    dialog = await visible(page.getByRole('dialog', { name: 'New Project' }));
    await dialog.getByLabel('Project Name').fill(' checkout redesign ');
    await dialog.getByRole('button', { name: 'Create Project' }).click();
    await visible(toast(page, refusal));
    expect(await dialog.getByLabel('Project Name').inputValue()).toBe(' checkout redesign ');
    await screenshotBothSchemes(page, 'projects-duplicate-name');
    await dialog.getByLabel('Project Name').fill('Search');
    await dialog.getByRole('button', { name: 'Create Project' }).click();
    await gone(dialog);
    await visible(projectLine(page, 'Search'));
    await page.getByRole('button', { name: 'Edit Search' }).click();
    dialog = await visible(page.getByRole('dialog', { name: 'Edit Project' }));
    await dialog.getByLabel('Project Name').fill('checkout redesign');
    await dialog.getByRole('button', { name: 'Save' }).click();
    await visible(dialog);
    await dialog.getByRole('button', { name: 'Cancel' }).click();
    await gone(dialog);
    expect((await storedProjects(bridge)).map((p) => p.name)).toEqual([
      'Checkout Redesign',
      'Search',
    ]);
    await page.getByRole('button', { name: 'Delete Search' }).click();
    await page
      .getByRole('dialog', { name: 'Delete Project' })
      .getByRole('button', { name: 'Delete' })
      .click();
    await gone(projectLine(page, 'Search'));

    await page.getByRole('button', { name: 'Delete Checkout Redesign' }).click();
    const confirm = await visible(page.getByRole('dialog', { name: 'Delete Project' }));
    await visible(
      confirm.getByText('permanently removes 2 project allocation entries', { exact: false }),
    );
    await confirm.getByRole('button', { name: 'Delete' }).click();
    await visible(page.getByText('No Projects Yet'));
    expect(await storedProjects(bridge)).toEqual([]);
    expect(await bridge.select('SELECT * FROM project_allocations')).toEqual([]);
    app.expectNoProblems();
  });
});
