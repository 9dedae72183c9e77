// Editing cells of the allocation grid: typing in the popover, copy and paste,
// fills and clear with their undo, the over/spare strip, and a refused write.
import { describe, expect, test } from 'vitest';
import { gone, screenshotBothSchemes, shareBrowser, toast, visible } from './support';
import { allocate, cell, grid, openGrid, percentField, storedCell } from './gridFixtures';

const browser = shareBrowser();

const poll = <T>(read: () => Promise<T>) => expect.poll(read, { timeout: 10_000, interval: 100 });

describe('cell popover', () => {
  test('stores every keystroke, limits to 100, and shows the same after a reload', async () => {
    const { app, page, seed } = await openGrid(browser(), async (s, bridge) => {
      // A planner file may bring fractions.
      await allocate(bridge, s.members['Ada'], s.periods.ids[1], s.categories['Leave'], 12.5);
    });
    const ada = seed.members['Ada'];
    const [p0] = seed.periods.ids;
    const bau = seed.categories['BAU'];
    await cell(page, ada, p0).click();
    const field = percentField(page, 'BAU');
    await expect.poll(() => field.evaluate((e) => e === document.activeElement)).toBe(true);

    for (const [key, stored] of [
      ['1', 1],
      ['5', 15],
      ['0', 100],
    ] as const) {
      await field.press(key);
      await poll(async () => (await storedCell(app.host.bridge, ada, p0))[bau]).toBe(stored);
    }
    expect(await field.inputValue()).toBe('100');
    await expect.poll(() => cell(page, ada, p0).textContent()).toBe('100%');

    // Letters are dropped: "1a2" is 12, "abc" clears the category.
    const rd = percentField(page, 'R&D');
    await rd.pressSequentially('1a2');
    await poll(
      async () => (await storedCell(app.host.bridge, ada, p0))[seed.categories['R&D']],
    ).toBe(12);
    expect(await rd.inputValue()).toBe('12');
    await rd.press('Control+a');
    await rd.pressSequentially('abc');
    await poll(
      async () => (await storedCell(app.host.bridge, ada, p0))[seed.categories['R&D']],
    ).toBe(undefined);
    expect(await rd.inputValue()).toBe('');

    await page.keyboard.press('Escape');
    await expect.poll(() => percentField(page, 'BAU').count()).toBe(0);

    await app.open();
    await visible(grid(app.page));
    await expect.poll(() => cell(app.page, ada, p0).textContent()).toBe('100%');
    await cell(app.page, ada, p0).click();
    expect(await percentField(app.page, 'BAU').inputValue()).toBe('100');
    await app.page.keyboard.press('Escape');

    // Leaving a field that shows a stored fraction keeps showing it.
    await cell(app.page, ada, seed.periods.ids[1]).click();
    const leave = percentField(app.page, 'Leave');
    expect(await leave.inputValue()).toBe('12.5');
    await leave.focus();
    await leave.blur();
    expect(await leave.inputValue()).toBe('12.5');
    expect(
      (await storedCell(app.host.bridge, ada, seed.periods.ids[1]))[seed.categories['Leave']],
    ).toBe(12.5);
    app.expectNoProblems();
  });

  test('reads a decimal point or comma as part of the number', async () => {
    const { app, page, seed } = await openGrid(browser(), async (s, bridge) => {
      await allocate(bridge, s.members['Ada'], s.periods.ids[1], s.categories['Leave'], 12.5);
    });
    const ada = seed.members['Ada'];
    const [p0, p1] = seed.periods.ids;
    const stored = async (periodId: number, name: string) =>
      (await storedCell(app.host.bridge, ada, periodId))[seed.categories[name]];

    await cell(page, ada, p0).click();
    const bau = percentField(page, 'BAU');
    await bau.pressSequentially('12.5');
    await poll(() => stored(p0, 'BAU')).toBe(12.5);
    expect(await bau.inputValue()).toBe('12.5');
    const rd = percentField(page, 'R&D');
    await rd.pressSequentially('7,25');
    await poll(() => stored(p0, 'R&D')).toBe(7.25);
    expect(await rd.inputValue()).toBe('7,25');
    await rd.blur();
    expect(await rd.inputValue()).toBe('7.25');
    await expect.poll(() => cell(page, ada, p0).textContent()).toBe('19.75%');
    await page.keyboard.press('Escape');

    // A digit appended to a stored fraction extends the fraction.
    await cell(page, ada, p1).click();
    const leave = percentField(page, 'Leave');
    await leave.press('End');
    await leave.press('5');
    await poll(() => stored(p1, 'Leave')).toBe(12.55);
    expect(await leave.inputValue()).toBe('12.55');
    app.expectNoProblems();
  });

  test('applies a cell to the remaining and to all periods, each undoable', async () => {
    const { app, page, seed } = await openGrid(browser(), async (s, bridge) => {
      await allocate(bridge, s.members['Linus'], s.periods.ids[3], s.categories['BAU'], 60);
      await allocate(bridge, s.members['Linus'], s.periods.ids[3], s.categories['Leave'], 20);
      await allocate(bridge, s.members['Linus'], s.periods.ids[5], s.categories['R&D'], 30);
    });
    const linus = seed.members['Linus'];
    const ids = seed.periods.ids;
    const { BAU: bau, Leave: leave } = seed.categories;
    const expected = { [bau]: 60, [leave]: 20 };

    await cell(page, linus, ids[3]).click();
    await page.getByRole('button', { name: 'Apply to remaining periods' }).click();
    await visible(toast(page, 'Applied to 2 remaining periods'));
    for (const id of ids.slice(4)) {
      await poll(() => storedCell(app.host.bridge, linus, id)).toEqual(expected);
    }
    await toast(page, 'Applied to 2 remaining periods')
      .getByRole('button', { name: 'Undo' })
      .click();
    await visible(toast(page, 'Undone'));
    await poll(() => storedCell(app.host.bridge, linus, ids[5])).toEqual({
      [seed.categories['R&D']]: 30,
    });
    await poll(() => storedCell(app.host.bridge, linus, ids[4])).toEqual({});

    await cell(page, linus, ids[3]).click();
    await page.getByRole('button', { name: 'Apply to all periods' }).click();
    await visible(toast(page, 'Applied to all 6 periods'));
    for (const id of ids)
      await poll(() => storedCell(app.host.bridge, linus, id)).toEqual(expected);
    await expect.poll(() => cell(page, linus, ids[0]).textContent()).toBe('80%');

    // From the last period there is nothing to the right, and the popover stays.
    await cell(page, linus, ids[5]).click();
    await page.getByRole('button', { name: 'Apply to remaining periods' }).click();
    await visible(toast(page, 'No periods to the right'));
    await visible(page.getByRole('dialog', { name: 'Allocation' }));
    app.expectNoProblems();
  });

  test('stores a note when its field is left or the popover closes, and marks the cell', async () => {
    const { app, page, seed } = await openGrid(browser());
    const ken = seed.members['Ken'];
    const p1 = seed.periods.ids[1];
    await cell(page, ken, p1).click();
    await page.getByLabel('Note').fill('  Covering support rota  ');
    await page.keyboard.press('Escape');
    await poll(() =>
      app.host.bridge.select<{ note: string }>(
        'SELECT note FROM cell_notes WHERE member_id = $1 AND period_id = $2',
        [ken, p1],
      ),
    ).toEqual([{ note: 'Covering support rota' }]);
    await visible(cell(page, ken, p1).getByRole('img', { name: 'Has note' }));
    app.expectNoProblems();
  });
});

describe('clipboard, fills and clear', () => {
  test('copies and pastes with the keyboard, fills and clears from the menu, each with Undo', async () => {
    const { app, page, seed } = await openGrid(browser(), async (s, bridge) => {
      await allocate(bridge, s.members['Ada'], s.periods.ids[0], s.categories['Leave'], 20);
      await allocate(bridge, s.members['Ada'], s.periods.ids[0], s.categories['BAU'], 80);
      await allocate(
        bridge,
        s.members['Grace'],
        s.periods.ids[2],
        s.categories['Project Work'],
        50,
      );
    });
    const { Ada: ada, Grace: grace } = seed.members;
    const ids = seed.periods.ids;
    const { BAU: bau, Leave: leave } = seed.categories;
    const bridge = app.host.bridge;

    await cell(page, ada, ids[0]).click();
    await page.keyboard.press('Escape'); // closes the popover; the cell keeps the focus
    await page.keyboard.press('Control+c');
    await visible(toast(page, 'Allocation copied'));

    // Paste replaces the whole cell: Project Work goes, Leave and BAU come.
    await cell(page, grace, ids[2]).click();
    await page.keyboard.press('Escape');
    // The source cell, no longer focused, shows a dashed border.
    await expect
      .poll(() => cell(page, ada, ids[0]).getAttribute('class'))
      .toContain('border-dashed');
    await page.keyboard.press('Control+v');
    await visible(toast(page, 'Allocation pasted'));
    await poll(() => storedCell(bridge, grace, ids[2])).toEqual({ [bau]: 80, [leave]: 20 });
    await toast(page, 'Allocation pasted').getByRole('button', { name: 'Undo' }).click();
    await visible(toast(page, 'Undone'));
    await poll(() => storedCell(bridge, grace, ids[2])).toEqual({
      [seed.categories['Project Work']]: 50,
    });
    // Closed, so that the next "Undone" is the next undo's.
    await toast(page, 'Undone').getByRole('button', { name: 'Close toast' }).click();
    await gone(toast(page, 'Undone'));

    // Fill Right from the menu.
    await cell(page, ada, ids[0]).click({ button: 'right' });
    await page.getByRole('menuitem', { name: /Fill Right/ }).click();
    await visible(toast(page, 'Filled 5 periods to the right'));
    for (const id of ids.slice(1)) {
      await poll(() => storedCell(bridge, ada, id)).toEqual({ [bau]: 80, [leave]: 20 });
    }
    await toast(page, 'Filled 5 periods to the right')
      .getByRole('button', { name: 'Undo' })
      .click();
    await visible(toast(page, 'Undone'));
    await poll(() => storedCell(bridge, ada, ids[3])).toEqual({});

    // Clear, then the menu of an empty cell offers only Copy and Paste.
    await cell(page, ada, ids[0]).click({ button: 'right' });
    await page.getByRole('menuitem', { name: 'Clear Allocation' }).click();
    await visible(toast(page, 'Allocation cleared'));
    await poll(() => storedCell(bridge, ada, ids[0])).toEqual({});
    await expect.poll(() => cell(page, ada, ids[0]).textContent()).toBe('-');
    await cell(page, ada, ids[0]).click({ button: 'right' });
    for (const [name, disabled] of [
      ['Copy', false],
      ['Paste', false],
      ['Fill Right', true],
      ['Fill All Periods', true],
      ['Clear Allocation', true],
    ] as const) {
      const item = page.getByRole('menuitem', { name: new RegExp(`^${name}`) });
      expect(await item.getAttribute('aria-disabled')).toBe(disabled ? 'true' : null);
    }
    // The shortcuts are written as this platform (Linux) names its keys.
    const itemText = (name: string) =>
      page
        .getByRole('menuitem', { name: new RegExp(`^${name}`) })
        .textContent()
        .then((text) => text?.trim());
    expect([await itemText('Copy'), await itemText('Paste'), await itemText('Fill Right')]).toEqual(
      ['Copy Ctrl+C', 'Paste Ctrl+V', 'Fill Right Ctrl+Shift+R'],
    );
    await page.keyboard.press('Escape');
    await screenshotBothSchemes(page, 'grid-clipboard');
    app.expectNoProblems();
  });

  test('a fill refused part-way stores none of it, and the grid shows what is stored', async () => {
    const { app, page, seed } = await openGrid(browser(), async (s, bridge) => {
      await allocate(bridge, s.members['Linus'], s.periods.ids[0], s.categories['BAU'], 60);
      await allocate(bridge, s.members['Linus'], s.periods.ids[2], s.categories['R&D'], 30);
      // Triggers take no parameters: the period id stands in the text.
      await bridge.execute(
        `CREATE TRIGGER refuse_fill BEFORE INSERT ON allocations WHEN NEW.period_id = ${s.periods.ids[4]} ` +
          "BEGIN SELECT RAISE(ABORT, 'refused by test'); END",
      );
    });
    const linus = seed.members['Linus'];
    const ids = seed.periods.ids;
    const before = await Promise.all(ids.map((id) => storedCell(app.host.bridge, linus, id)));

    await cell(page, linus, ids[0]).click({ button: 'right' });
    await page.getByRole('menuitem', { name: 'Fill All Periods' }).click();
    await visible(toast(page, 'Failed to save allocations — changes reverted'));
    const shown = (i: number) => (i === 0 ? '60%' : i === 2 ? '30%' : '-');
    for (const [i, id] of ids.entries()) {
      expect(await storedCell(app.host.bridge, linus, id)).toEqual(before[i]);
      await expect.poll(() => cell(page, linus, id).textContent()).toBe(shown(i));
    }
    await app.host.bridge.execute('DROP TRIGGER refuse_fill');
  });

  test('a refused write reverts the cell and says so', async () => {
    const { app, page, seed } = await openGrid(browser(), async (s, bridge) => {
      await allocate(bridge, s.members['Linus'], s.periods.ids[1], s.categories['BAU'], 40);
      await allocate(bridge, s.members['Ada'], s.periods.ids[1], s.categories['Other'], 30);
    });
    const linus = seed.members['Linus'];
    const p1 = seed.periods.ids[1];
    await expect.poll(() => cell(page, linus, p1).textContent()).toBe('40%');
    // Behind the page's back: the member is gone, so the database refuses the write.
    await app.host.bridge.execute('DELETE FROM team_members WHERE id = $1', [linus]);
    await cell(page, linus, p1).click();
    await percentField(page, 'R&D').press('7');
    await visible(toast(page, 'Failed to save allocation — change reverted'));
    await expect.poll(() => percentField(page, 'R&D').inputValue()).toBe('');
    await expect.poll(() => cell(page, linus, p1).textContent()).toBe('40%');
    // Every further keystroke fails the same way: still one toast, not one per key.
    const failures = () =>
      app.problems.filter((line) => line.includes('Failed to save allocation')).length;
    const before = failures();
    for (const key of ['1', '2', '3']) {
      await percentField(page, 'R&D').press(key);
      await expect.poll(() => percentField(page, 'R&D').inputValue()).toBe('');
    }
    await expect.poll(failures).toBeGreaterThanOrEqual(before + 3);
    expect(await toast(page, 'Failed to save allocation — change reverted').count()).toBe(1);

    // A note that cannot be stored stays in its field, to be kept or copied.
    const note = page.getByLabel('Note');
    await note.fill('Covering the support rota');
    await percentField(page, 'BAU').focus();
    await visible(toast(page, 'Failed to save note — change reverted'));
    // A fixed wait on purpose: it shows that nothing clears the field after the failure.
    await page.waitForTimeout(300);
    expect(await note.inputValue()).toBe('Covering the support rota');
    expect(await cell(page, linus, p1).getAttribute('title')).toBe(null);

    // A snapshot holding a category deleted since makes the paste fail and shows the old cell.
    await page.keyboard.press('Escape');
    const ada = seed.members['Ada'];
    await cell(page, ada, p1).click({ button: 'right' });
    await page.getByRole('menuitem', { name: 'Copy' }).click();
    await app.host.bridge.execute("DELETE FROM allocation_categories WHERE name = 'Other'");
    const target = cell(page, ada, seed.periods.ids[2]);
    await target.click({ button: 'right' });
    await page.getByRole('menuitem', { name: /^Paste/ }).click();
    await visible(toast(page, 'Failed to save allocations — changes reverted'));
    await expect.poll(() => target.textContent()).toBe('-');
    // Its undo offer is gone: Undo on its toast changes nothing and says nothing.
    await toast(page, 'Allocation pasted').getByRole('button', { name: 'Undo' }).click();
    // A fixed wait on purpose: it shows that no "Undone" toast comes.
    await page.waitForTimeout(300);
    expect(await toast(page, 'Undone').count()).toBe(0);
  });
});

describe('over/spare strip', () => {
  test('names who is over and under capacity in the current period and focuses a chip’s cell', async () => {
    const { app, page, seed } = await openGrid(browser(), async (s, bridge) => {
      const p = s.periods.ids[1];
      await allocate(bridge, s.members['Ada'], p, s.categories['BAU'], 100);
      await allocate(bridge, s.members['Grace'], p, s.categories['BAU'], 60);
      await allocate(bridge, s.members['Linus'], p, s.categories['BAU'], 70);
    });
    const strip = page.getByRole('group', { name: 'Over and spare capacity' });
    await visible(strip);
    await expect
      .poll(() => strip.getByRole('button').allTextContents())
      .toEqual(['Grace +10%', 'Ken 100%', 'Linus 30%']);
    expect(await strip.textContent()).toContain('Sprint 2');
    await strip.getByRole('button', { name: 'Linus 30%' }).click();
    await expect
      .poll(() => page.evaluate(() => document.activeElement?.getAttribute('data-cell')))
      .toBe(`${seed.members['Linus']}-${seed.periods.ids[1]}`);
    await screenshotBothSchemes(page, 'grid-strip');

    // An edit in the current period moves its member; one in another period changes nothing here.
    await page.keyboard.press('Enter');
    await percentField(page, 'BAU').fill('100');
    await expect
      .poll(() => strip.getByRole('button').allTextContents())
      .toEqual(['Grace +10%', 'Ken 100%']);
    await page.keyboard.press('Escape');
    await cell(page, seed.members['Ken'], seed.periods.ids[2]).click();
    await percentField(page, 'BAU').fill('50');
    await expect
      .poll(() => storedCell(app.host.bridge, seed.members['Ken'], seed.periods.ids[2]))
      .toEqual({
        [seed.categories['BAU']]: 50,
      });
    expect(await strip.getByRole('button').allTextContents()).toEqual(['Grace +10%', 'Ken 100%']);
    app.expectNoProblems();
  });
});
