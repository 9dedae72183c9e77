// The grid in real use: Enter on a focused cell the wheel scrolled far away opens its popover in
// view, a toast's button gives the focus back to the focused cell, a paste that is not one number
// is refused with the field keeping its value, and the over/spare strip says how many more it holds.
// At the smallest window and a common one.
import { describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { seedBigPlanner } from './bigPlanner';
import { screenshotBothSchemes, shareBrowser, startApp, toast, visible } from './support';
import { cell, focusedCellKey, grid, openGrid, percentField, storedCell } from './gridFixtures';

const browser = shareBrowser();

const LONG_NAMES = [
  'Σωκράτης Παπαδόπουλος-Καραγιάννης',
  'Łukasz Wiśniewski-Grzybowski',
  'Nguyễn Thị Minh Khai Hoàng',
  'Þórunn Guðmundsdóttir',
];

const SIZES = [
  { width: 900, height: 600 },
  { width: 1280, height: 800 },
];

interface Box {
  x: number;
  y: number;
  width: number;
  height: number;
}

function inWindow(box: Box | null, size: { width: number; height: number }): boolean {
  return (
    box !== null &&
    box.x >= 0 &&
    box.y >= 0 &&
    box.x + box.width <= size.width + 0.5 &&
    box.y + box.height <= size.height + 0.5
  );
}

/** Pastes the text through the system clipboard, as Ctrl+V from another program would. */
async function pasteInto(page: Page, text: string): Promise<void> {
  await page.evaluate((t) => navigator.clipboard.writeText(t), text);
  await page.keyboard.press('Control+v');
}

describe('grid in real use', () => {
  test.each(SIZES)(
    'Enter on a focused cell scrolled out of view opens its popover in view ($width × $height)',
    async (size) => {
      const app = await startApp(browser(), {
        seed: async (bridge) => {
          await seedBigPlanner(bridge, { members: 80, periods: 30 });
        },
      });
      const { page } = app;
      await page.setViewportSize(size);
      const first = page.locator('[data-cell]').first();
      await visible(first);
      await first.click();
      await page.keyboard.press('Escape'); // closes the popover; the cell keeps the focus
      const key = await focusedCellKey(page);
      expect(key).not.toBeNull();

      // The wheel takes the table far down and right; the focused cell stays drawn but away.
      const box = await grid(page).boundingBox();
      await page.mouse.move(box!.x + box!.width / 2, box!.y + box!.height / 2);
      await page.mouse.wheel(3000, 4000);
      const focused = page.locator(`[data-cell="${key}"]`);
      await expect.poll(async () => inWindow(await focused.boundingBox(), size)).toBe(false);
      expect(await focusedCellKey(page)).toBe(key);

      await page.keyboard.press('Enter');
      const popover = await visible(page.getByRole('dialog', { name: 'Allocation' }));
      await expect.poll(async () => inWindow(await popover.boundingBox(), size)).toBe(true);
      expect(inWindow(await focused.boundingBox(), size)).toBe(true);
      await screenshotBothSchemes(page, `grid-enter-after-wheel-${size.width}`);
      app.expectNoProblems();
    },
  );

  test.each(SIZES)(
    "after a toast's button the focus is back on the focused cell ($width × $height)",
    async (size) => {
      const { app, page, seed } = await openGrid(browser());
      await page.setViewportSize(size);
      const [p0, p1] = seed.periods.ids;
      const { Ada: ada, Grace: grace } = seed.members;
      await cell(page, ada, p0).click();
      await percentField(page, 'BAU').fill('40');
      await page.keyboard.press('Escape');
      await page.keyboard.press('Control+c');
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press('ArrowRight');
      await page.keyboard.press('Control+v');
      const target = `${grace}-${p1}`;
      await expect
        .poll(() => storedCell(app.host.bridge, grace, p1))
        .toEqual({ [seed.categories['BAU']]: 40 });

      // Undo with the pointer: the toast goes, the focus stays with the cell for the keys.
      await toast(page, 'Allocation pasted').getByRole('button', { name: 'Undo' }).click();
      await visible(toast(page, 'Undone'));
      await expect.poll(() => focusedCellKey(page)).toBe(target);
      await expect.poll(() => storedCell(app.host.bridge, grace, p1)).toEqual({});

      // The close button of a toast, and the arrows work at once afterwards.
      await toast(page, 'Undone').getByRole('button', { name: 'Close toast' }).click();
      await expect.poll(() => focusedCellKey(page)).toBe(target);
      await page.keyboard.press('ArrowUp');
      await expect.poll(() => focusedCellKey(page)).toBe(`${ada}-${p1}`);
      app.expectNoProblems();
    },
  );

  test('a paste that is not one number is refused and the field keeps its value', async () => {
    const { app, page, seed } = await openGrid(browser());
    await app.context.grantPermissions(['clipboard-read', 'clipboard-write'], {
      origin: new URL(app.host.pageUrl).origin,
    });
    const [p0] = seed.periods.ids;
    const { Ada: ada } = seed.members;
    const bau = seed.categories['BAU'];
    await cell(page, ada, p0).click();
    const field = percentField(page, 'BAU');
    await field.fill('30');
    await expect.poll(() => storedCell(app.host.bridge, ada, p0)).toEqual({ [bau]: 30 });

    for (const text of ['12\t30', '3 000', '1,234.5', '12.5.3']) {
      await field.selectText();
      await pasteInto(page, text);
      await visible(toast(page, 'Pasted text is not one number'));
      expect(await field.inputValue()).toBe('30');
    }
    await screenshotBothSchemes(page, 'grid-paste-refused');
    expect(await storedCell(app.host.bridge, ada, p0)).toEqual({ [bau]: 30 });

    // One number, with a comma or a "%", goes in as typed.
    await field.selectText();
    await pasteInto(page, '12,5');
    await expect.poll(() => storedCell(app.host.bridge, ada, p0)).toEqual({ [bau]: 12.5 });
    await field.selectText();
    await pasteInto(page, ' 45% ');
    await expect.poll(() => storedCell(app.host.bridge, ada, p0)).toEqual({ [bau]: 45 });
    expect(await field.inputValue()).toBe('45');
    app.expectNoProblems();
  });

  test.each(SIZES)(
    'the over/spare strip says how many more it holds and opens to show them ($width × $height)',
    async (size) => {
      const app = await startApp(browser(), {
        seed: async (bridge) => {
          await seedBigPlanner(bridge, { members: 60, periods: 12 });
          for (const [i, name] of LONG_NAMES.entries()) {
            await bridge.execute('UPDATE team_members SET name = $1 WHERE name = $2', [
              name,
              `Member ${i + 1}`,
            ]);
          }
        },
      });
      const { page } = app;
      await page.setViewportSize(size);
      const strip = page.getByRole('group', { name: 'Over and spare capacity' });
      const more = await visible(page.getByRole('button', { name: /^\+\d+ more$/ }));
      const chips = strip.locator('[data-strip-chip]');
      await expect.poll(() => chips.count()).toBeGreaterThan(5);
      const stripBox = (await strip.locator('xpath=..').boundingBox())!;
      const withinLines = async () => {
        let count = 0;
        for (const box of await chips.evaluateAll((all) =>
          all.map((chip) => chip.getBoundingClientRect().toJSON() as DOMRect),
        )) {
          if (box.top < stripBox.y + stripBox.height) count++;
        }
        return count;
      };
      const shown = await withinLines();
      expect(shown).toBeGreaterThan(5);
      const said = Number(/^\+(\d+) more$/.exec((await more.textContent()) ?? '')?.[1]);
      expect(said).toBeGreaterThan(0);
      expect(await more.getAttribute('aria-expanded')).toBe('false');
      await screenshotBothSchemes(page, `strip-collapsed-${size.width}`);

      await more.click();
      const fewer = page.getByRole('button', { name: 'Show fewer' });
      expect(await fewer.getAttribute('aria-expanded')).toBe('true');
      // The number said is the number of chips beyond the three lines shown.
      expect(await chips.count()).toBe(shown + said);
      // Long names keep their chip inside the strip, the whole label on hover.
      const named = chips.filter({ hasText: new RegExp(LONG_NAMES.join('|')) });
      expect(await named.count()).toBe(LONG_NAMES.length);
      for (const chip of await named.all()) {
        await chip.scrollIntoViewIfNeeded();
        const box = (await chip.boundingBox())!;
        expect(box.x + box.width).toBeLessThanOrEqual(stripBox.x + stripBox.width + 0.5);
        expect(await chip.getAttribute('title')).toBe(await chip.textContent());
        // The name may be cut; its amount is shown whole.
        const amount = (await chip.locator('span').last().boundingBox())!;
        expect(amount.x + amount.width).toBeLessThanOrEqual(box.x + box.width + 0.5);
        expect(await chip.locator('span').last().textContent()).toMatch(/^ [+-]?\d+(\.\d+)?%$/);
      }
      // Every chip can be reached now, the last one by scrolling within the strip.
      await chips.last().scrollIntoViewIfNeeded();
      await visible(chips.last());
      await screenshotBothSchemes(page, `strip-expanded-${size.width}`);
      await fewer.click();
      await visible(page.getByRole('button', { name: `+${said} more` }));
      app.expectNoProblems();
    },
  );
});
