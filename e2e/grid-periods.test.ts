// Period management from the grid's header: add with auto-fill, remove with its
// counted confirmation, edit with the unique-name check, copy from the previous
// period with Undo, and the member's auto-fill toggle.
import { describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { workingDays } from '../web/rules/leave';
import { addDaysToDay } from '../web/rules/periods';
import { gone, screenshotBothSchemes, shareBrowser, toast, visible } from './support';
import { allocate, cell, grid, openGrid, percentField, storedCell } from './gridFixtures';

const browser = shareBrowser();
const poll = <T>(read: () => Promise<T>) => expect.poll(read, { timeout: 10_000, interval: 100 });

function header(page: Page, periodId: number) {
  return grid(page).locator(`[data-period-id="${periodId}"]`);
}

describe('period management', () => {
  test('adds a period pre-filled for members with auto-fill, and removes the last one', async () => {
    const { app, page, seed } = await openGrid(browser(), async (s, bridge) => {
      await allocate(bridge, s.members['Ada'], s.periods.ids[5], s.categories['BAU'], 50);
      await allocate(bridge, s.members['Grace'], s.periods.ids[5], s.categories['R&D'], 40);
      await bridge.execute('UPDATE team_members SET auto_fill_periods = 0 WHERE id = $1', [
        s.members['Grace'],
      ]);
    });
    const { Ada: ada, Grace: grace } = seed.members;
    await expect.poll(() => cell(page, ada, seed.periods.ids[5]).textContent()).toBe('50%');
    const toggle = page.getByRole('button', { name: 'Toggle auto-fill for Grace' });
    expect(await toggle.getAttribute('aria-pressed')).toBe('false');

    await page.getByRole('button', { name: 'Add period' }).click();
    const added = toast(page, 'Added Sprint 7');
    await visible(added);
    // Ada, Linus and Ken are on, but only Ada had values to copy.
    expect(await added.textContent()).toContain('Auto-filled allocations for 1 member');
    expect(await added.textContent()).not.toContain('1 members');
    const [sprint7] = await app.host.bridge.select<{ id: number; start_date: string }>(
      "SELECT id, start_date FROM periods WHERE name = 'Sprint 7'",
    );
    await visible(header(page, sprint7.id));
    await poll(() => storedCell(app.host.bridge, ada, sprint7.id)).toEqual({
      [seed.categories['BAU']]: 50,
    });
    await poll(() => storedCell(app.host.bridge, grace, sprint7.id)).toEqual({});

    // The toggle stores an explicit setting.
    await toggle.click();
    await expect.poll(() => toggle.getAttribute('aria-pressed')).toBe('true');
    await poll(() =>
      app.host.bridge.select('SELECT auto_fill_periods AS v FROM team_members WHERE id = $1', [
        grace,
      ]),
    ).toEqual([{ v: 1 }]);

    // Sprint 7 has one member with allocations: asked first, cancelled, then removed.
    await page.getByRole('button', { name: 'Remove last period' }).click();
    const dialog = page.getByRole('dialog', { name: 'Remove Sprint 7?' });
    await visible(dialog);
    expect(await dialog.textContent()).toContain(
      '1 team member has allocations in this period. Removing it permanently deletes them.',
    );
    await screenshotBothSchemes(page, 'grid-remove-period');
    await dialog.getByRole('button', { name: 'Cancel' }).click();
    await gone(dialog);
    await visible(header(page, sprint7.id));
    await page.getByRole('button', { name: 'Remove last period' }).click();
    await page.getByRole('button', { name: 'Remove Period' }).click();
    await visible(toast(page, 'Removed Sprint 7'));
    await gone(header(page, sprint7.id));
    await poll(() =>
      app.host.bridge.select("SELECT id FROM periods WHERE name = 'Sprint 7'"),
    ).toEqual([]);

    app.expectNoProblems();
  });

  test('adds periods under the next free sprint number when a renamed period holds one', async () => {
    const { app, page } = await openGrid(browser(), async (s, bridge) => {
      await bridge.execute("UPDATE periods SET name = 'sprint 7' WHERE id = $1", [
        s.periods.ids[2],
      ]);
    });
    await page.getByRole('button', { name: 'Add period' }).click();
    await visible(toast(page, 'Added Sprint 8'));
    await page.getByRole('button', { name: 'Add period' }).click();
    await visible(toast(page, 'Added Sprint 9'));
    const names = await app.host.bridge.select<{ name: string }>(
      'SELECT name FROM periods ORDER BY sort_order',
    );
    expect(names.map((n) => n.name)).toEqual([
      'Sprint 1',
      'Sprint 2',
      'sprint 7',
      'Sprint 4',
      'Sprint 5',
      'Sprint 6',
      'Sprint 8',
      'Sprint 9',
    ]);
    app.expectNoProblems();
  });

  test('a pre-fill refused part-way is reported, and the new period shows what is stored', async () => {
    const { app, page, seed } = await openGrid(browser(), async (s, bridge) => {
      await allocate(bridge, s.members['Ada'], s.periods.ids[5], s.categories['BAU'], 50);
      await allocate(bridge, s.members['Grace'], s.periods.ids[5], s.categories['R&D'], 40);
      // Triggers take no parameters: the member id stands in the text.
      await bridge.execute(
        `CREATE TRIGGER refuse_prefill BEFORE INSERT ON allocations WHEN NEW.member_id = ${s.members['Grace']} ` +
          "BEGIN SELECT RAISE(ABORT, 'refused by test'); END",
      );
    });
    const { Ada: ada, Grace: grace } = seed.members;
    await page.getByRole('button', { name: 'Add period' }).click();
    await visible(toast(page, 'Failed to auto-fill the new period — changes reverted'));
    const added = toast(page, 'Added Sprint 7');
    await visible(added);
    expect(await added.textContent()).not.toContain('Auto-filled');
    const [sprint7] = await app.host.bridge.select<{ id: number }>(
      "SELECT id FROM periods WHERE name = 'Sprint 7'",
    );
    for (const member of [ada, grace]) {
      expect(await storedCell(app.host.bridge, member, sprint7.id)).toEqual({});
      await expect.poll(() => cell(page, member, sprint7.id).textContent()).toBe('-');
    }
    await app.host.bridge.execute('DROP TRIGGER refuse_prefill');
  });

  test('edits a period, refusing a name another period has in any letter case', async () => {
    const { app, page, seed } = await openGrid(browser());
    const [, p1, p2] = seed.periods.ids;
    await header(page, p2).click({ button: 'right' });
    await page.getByRole('menuitem', { name: 'Edit period…' }).click();
    const dialog = page.getByRole('dialog', { name: 'Edit Period' });
    await visible(dialog);
    const name = dialog.getByLabel('Name');
    // The dialog focuses its first field once it has opened.
    await expect.poll(() => name.evaluate((e) => e === document.activeElement)).toBe(true);
    await name.fill('  sprint 2 ');
    await dialog.getByRole('button', { name: 'Save' }).click();
    await visible(toast(page, 'A period named "sprint 2" already exists'));
    await visible(dialog);

    await name.fill('  Hardening ');
    await dialog.getByLabel('Note (optional)').fill('  Release hardening sprint ');
    await dialog.getByLabel('End').fill('2020-01-01'); // before the start: Save is off
    expect(await dialog.getByRole('button', { name: 'Save' }).isDisabled()).toBe(true);
    const [stored] = await app.host.bridge.select<{ end_date: string }>(
      'SELECT end_date FROM periods WHERE id = $1',
      [p2],
    );
    await dialog.getByLabel('End').fill(stored.end_date);
    await screenshotBothSchemes(page, 'grid-edit-period');
    await dialog.getByRole('button', { name: 'Save' }).click();
    await gone(dialog);
    await visible(toast(page, 'Updated Hardening'));
    await poll(() =>
      app.host.bridge.select('SELECT name, note FROM periods WHERE id = $1', [p2]),
    ).toEqual([{ name: 'Hardening', note: 'Release hardening sprint' }]);
    await expect.poll(() => header(page, p2).textContent()).toContain('Hardening');
    await visible(header(page, p2).getByRole('img', { name: 'Has note' }));

    // No member has allocations in the last period: it goes without a question.
    const last = seed.periods.ids[5];
    await page.getByRole('button', { name: 'Remove last period' }).click();
    await visible(toast(page, 'Removed Sprint 6'));
    await gone(header(page, last));
    expect(await page.getByRole('dialog').count()).toBe(0);
    void p1;
    app.expectNoProblems();
  });

  test('derives Leave again when an edit changes the dates, and only then', async () => {
    let holiday = '';
    let range = { start: '', end: '' };
    const { app, page, seed } = await openGrid(browser(), async (s, bridge) => {
      const [first] = await bridge.select<{ start_date: string; end_date: string }>(
        'SELECT start_date, end_date FROM periods WHERE id = $1',
        [s.periods.ids[0]],
      );
      range = { start: first.start_date, end: first.end_date };
      holiday = workingDays(range.start, range.end)[0];
      await bridge.execute(
        "INSERT INTO public_holidays (planner_id, date, name) VALUES ($1, $2, 'Founders Day')",
        [s.plannerId, holiday],
      );
    });
    const [p0] = seed.periods.ids;
    const ada = seed.members['Ada'];
    const leave = seed.categories['Leave'];
    const storedLeave = async () => (await storedCell(app.host.bridge, ada, p0))[leave];
    // Any 14 days hold 10 working days: the holiday is a tenth.
    await poll(storedLeave).toBe(10);
    await expect.poll(() => cell(page, ada, p0).textContent()).toBe('10%');

    await cell(page, ada, p0).click();
    await percentField(page, 'Leave').fill('50');
    await poll(storedLeave).toBe(50);
    await page.keyboard.press('Escape');

    const edit = async (change: (dialog: ReturnType<Page['getByRole']>) => Promise<void>) => {
      await header(page, p0).click({ button: 'right' });
      await page.getByRole('menuitem', { name: 'Edit period…' }).click();
      const dialog = page.getByRole('dialog', { name: 'Edit Period' });
      await visible(dialog);
      await change(dialog);
      await dialog.getByRole('button', { name: 'Save' }).click();
      await gone(dialog);
    };

    // A new name and note keep the Leave typed by hand.
    await edit(async (dialog) => {
      await dialog.getByLabel('Name').fill('Kickoff');
      await dialog.getByLabel('Note (optional)').fill('Onboarding');
    });
    await visible(toast(page, 'Updated Kickoff'));
    expect(await storedLeave()).toBe(50);

    // New dates derive it again before the toast.
    const end = addDaysToDay(range.end, -3);
    await edit(async (dialog) => {
      await dialog.getByLabel('Name').fill('Kickoff week');
      await dialog.getByLabel('End').fill(end);
    });
    await visible(toast(page, 'Updated Kickoff week'));
    expect(await storedLeave()).toBe(Math.round(100 / workingDays(range.start, end).length));
    expect(holiday <= end).toBe(true);
    app.expectNoProblems();
  });

  test('copies the previous period’s allocations, undoably; the first period cannot', async () => {
    const { app, page, seed } = await openGrid(browser(), async (s, bridge) => {
      await allocate(bridge, s.members['Ada'], s.periods.ids[0], s.categories['BAU'], 70);
      await allocate(bridge, s.members['Ken'], s.periods.ids[1], s.categories['R&D'], 30);
    });
    const [p0, p1] = seed.periods.ids;
    const { Ada: ada, Ken: ken } = seed.members;
    await expect.poll(() => cell(page, ken, p1).textContent()).toBe('30%');

    await header(page, p0).click({ button: 'right' });
    const copy = page.getByRole('menuitem', { name: 'Copy allocations from previous period' });
    expect(await copy.getAttribute('aria-disabled')).toBe('true');
    await page.keyboard.press('Escape');

    await header(page, p1).hover();
    await grid(page).getByRole('button', { name: 'Options for Sprint 2' }).click();
    await copy.click();
    const copied = toast(page, 'Copied allocations from Sprint 1 to Sprint 2');
    await visible(copied);
    await poll(() => storedCell(app.host.bridge, ada, p1)).toEqual({
      [seed.categories['BAU']]: 70,
    });
    await poll(() => storedCell(app.host.bridge, ken, p1)).toEqual({});
    await expect.poll(() => cell(page, ada, p1).textContent()).toBe('70%');
    await copied.getByRole('button', { name: 'Undo' }).click();
    await visible(toast(page, 'Undone'));
    await poll(() => storedCell(app.host.bridge, ken, p1)).toEqual({
      [seed.categories['R&D']]: 30,
    });
    await poll(() => storedCell(app.host.bridge, ada, p1)).toEqual({});
    app.expectNoProblems();
  });
});
