// The grid from the keyboard: arrows and Tab move the focused cell, Enter opens
// its popover, keys typed inside the popover stay with its fields, Mod+Shift+R
// fills, Escape lets go.
import { describe, expect, test } from 'vitest';
import { screenshotBothSchemes, shareBrowser, toast, visible } from './support';
import {
  allocate,
  cell,
  focusedCellKey,
  grid,
  openGrid,
  percentField,
  storeFocusedKey,
  storedCell,
} from './gridFixtures';

const browser = shareBrowser();

describe('grid keyboard', () => {
  test('moves, wraps and lets go like the shortcut list says', async () => {
    const { app, page, seed } = await openGrid(
      browser(),
      (s, bridge) =>
        allocate(bridge, s.members['Grace'], s.periods.ids[0], s.categories['BAU'], 30),
      { periods: 3, periodsBeforeToday: 0 },
    );
    const [p0, p1, p2] = seed.periods.ids;
    const { Ada: ada, Grace: grace, Linus: linus, Ken: ken } = seed.members;
    const key = (m: number, p: number) => `${m}-${p}`;
    const expectFocus = async (expected: string | null) => {
      await expect.poll(() => storeFocusedKey(page)).toBe(expected);
      if (expected) await expect.poll(() => focusedCellKey(page)).toBe(expected);
    };

    // Tab into the grid area; an arrow without a focused cell takes the first cell.
    await grid(page).focus();
    await page.keyboard.press('ArrowRight');
    await expectFocus(key(ada, p0));
    await page.keyboard.press('ArrowUp'); // first row: stays
    await page.keyboard.press('ArrowLeft'); // first column: stays
    await expectFocus(key(ada, p0));
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowRight');
    await expectFocus(key(grace, p1));

    // Tab runs along the row and on to the next member, across teams and departments.
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await expectFocus(key(linus, p0));
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await expectFocus(key(ken, p0));
    await page.keyboard.press('Shift+Tab');
    await expectFocus(key(linus, p2));

    // Past the very last cell the focused cell is let go and the browser moves on.
    await cell(page, ken, p2).click();
    await page.keyboard.press('Escape'); // closes the popover, the cell keeps the focus
    await expectFocus(key(ken, p2));
    await page.keyboard.press('Tab');
    await expectFocus(null);
    expect(await focusedCellKey(page)).toBeNull();

    // Enter opens the popover; arrows and Tab inside it edit the fields, not the grid.
    await cell(page, grace, p0).click();
    await page.keyboard.press('Escape');
    await page.keyboard.press('Enter');
    const bau = percentField(page, 'BAU');
    await expect.poll(() => bau.evaluate((e) => e === document.activeElement)).toBe(true);
    await bau.press('End');
    await bau.press('ArrowLeft');
    await bau.press('5'); // "30" with the caret before the 0: "350" is more than 100
    await expect.poll(() => bau.inputValue()).toBe('100');
    await page.keyboard.press('Tab');
    await expect
      .poll(() =>
        percentField(page, 'Sprint Ceremonies').evaluate((e) => e === document.activeElement),
      )
      .toBe(true);
    await page.keyboard.press('Control+c'); // copies text, not the cell
    expect(await toast(page, 'Allocation copied').count()).toBe(0);
    await screenshotBothSchemes(page, 'grid-popover');
    await page.keyboard.press('Escape'); // closes the popover, keeps the cell
    await expect.poll(() => percentField(page, 'BAU').count()).toBe(0);
    await expectFocus(key(grace, p0));

    // Mod+Shift+R fills the later periods, even from an empty cell; none at the end.
    await page.keyboard.press('Control+Shift+R');
    await visible(toast(page, 'Filled 2 periods'));
    for (const p of [p1, p2]) {
      await expect
        .poll(() => storedCell(app.host.bridge, grace, p))
        .toEqual({ [seed.categories['BAU']]: 100 });
    }
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('Control+Shift+R');
    await visible(toast(page, 'No periods to the right'));

    // Escape lets go of the cell.
    await page.keyboard.press('Escape');
    await expectFocus(null);
    app.expectNoProblems();
  });
});
