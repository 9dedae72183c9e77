// What the grid shows around the cells: its empty states, the project split of
// a cell, the period header's marks, the tooltips of cells and auto-fill
// toggles, a focused cell left behind by a change of planner, and the grid
// shown again after another view.
import { describe, expect, test } from 'vitest';
import {
  gone,
  screenshot,
  screenshotBothSchemes,
  seedOrganisation,
  seedPeriods,
  seedPlanner,
  seedSetting,
  shareBrowser,
  startApp,
  visible,
} from './support';
import { allocate, cell, focusedCellKey, grid, openGrid, storeFocusedKey } from './gridFixtures';

const browser = shareBrowser();

describe('grid views', () => {
  test('shows its empty states with their actions', async () => {
    const app = await startApp(browser(), {
      seed: async (bridge) => {
        const id = await seedPlanner(bridge, { name: 'Empty' });
        await seedPeriods(bridge, id, 3, '2026-01-05');
      },
    });
    const page = app.page;
    await visible(
      page.getByText(
        'Start by creating a department, then add teams and members to plan capacity.',
      ),
    );
    await page.getByRole('button', { name: 'Add Your First Department' }).click();
    const dialog = page.getByRole('dialog', { name: 'New Department' });
    await visible(dialog);
    await dialog.getByRole('textbox').fill('Engineering');
    await dialog.getByRole('button', { name: /Create|Save/ }).click();
    await visible(
      page.getByText(
        'Your departments have no members yet. Add teams and members to start planning capacity.',
      ),
    );
    await screenshotBothSchemes(page, 'grid-empty');
    await page.getByRole('button', { name: 'Go to Teams' }).click();
    await expect
      .poll(() =>
        page
          .getByRole('navigation', { name: 'Views' })
          .getByRole('button', { name: 'Teams' })
          .getAttribute('aria-current'),
      )
      .toBe('page');
    app.expectNoProblems();
  });

  test('splits Project Work across projects in the popover and marks time off and holidays', async () => {
    const { app, page, seed } = await openGrid(browser(), async (s, bridge) => {
      const p1 = s.periods.ids[1];
      await allocate(bridge, s.members['Ada'], p1, s.categories['Project Work'], 50);
      for (const [name, color] of [
        ['Checkout', '#10b981'],
        ['Search', '#f97316'],
      ]) {
        await bridge.execute('INSERT INTO projects (planner_id, name, color) VALUES ($1, $2, $3)', [
          s.plannerId,
          name,
          color,
        ]);
      }
      await bridge.execute(
        'INSERT INTO time_off (member_id, start_date, end_date) SELECT $1, end_date, end_date FROM periods WHERE id = $2',
        [s.members['Ken'], s.periods.ids[0]],
      );
      await bridge.execute(
        "INSERT INTO public_holidays (planner_id, date, name) SELECT $1, start_date, 'Founders Day' FROM periods WHERE id = $2",
        [s.plannerId, s.periods.ids[2]],
      );
    });
    const ada = seed.members['Ada'];
    const [p0, p1, p2] = seed.periods.ids;
    await expect.poll(() => cell(page, ada, p1).textContent()).toBe('50%');
    await cell(page, ada, p1).click();
    const popover = page.getByRole('dialog', { name: 'Allocation' });
    await visible(popover.getByText('of 50% Project Work'));
    await popover.getByLabel('Checkout', { exact: true }).fill('30');
    await visible(popover.getByText('Unassigned: 20%'));
    await popover.getByLabel('Search', { exact: true }).fill('40');
    await visible(popover.getByText('Projects exceed Project Work by 20%'));
    await expect
      .poll(() =>
        app.host.bridge.select(
          'SELECT percentage FROM project_allocations WHERE member_id = $1 ORDER BY project_id',
          [ada],
        ),
      )
      .toEqual([{ percentage: 30 }, { percentage: 40 }]);
    await screenshotBothSchemes(page, 'grid-project-split');
    await page.keyboard.press('Escape');

    // Time off on the last day of a period marks that cell only; the holiday names its period.
    const ken = seed.members['Ken'];
    await visible(cell(page, ken, p0).getByRole('img', { name: 'Has time off in this period' }));
    expect(
      await cell(page, ken, p1).getByRole('img', { name: 'Has time off in this period' }).count(),
    ).toBe(0);
    await visible(grid(page).locator(`[data-period-id="${p2}"]`).getByText('1× holiday'));
    app.expectNoProblems();
  });

  test('shows the note of a cell and the hint of an auto-fill toggle as tooltips', async () => {
    const { app, page, seed } = await openGrid(browser(), async (s, bridge) => {
      await bridge.execute(
        'INSERT INTO cell_notes (member_id, period_id, note) VALUES ($1, $2, $3)',
        [s.members['Ada'], s.periods.ids[1], 'Covering the support rota\nuntil Friday'],
      );
    });
    const ada = seed.members['Ada'];
    const tooltip = page.getByRole('tooltip');
    const boxOf = async (locator: ReturnType<typeof page.locator>) =>
      (await locator.boundingBox())!;

    await cell(page, ada, seed.periods.ids[1]).hover();
    await visible(tooltip);
    expect(await tooltip.textContent()).toBe('Covering the support rota\nuntil Friday');
    const noteCell = await boxOf(cell(page, ada, seed.periods.ids[1]));
    expect((await boxOf(tooltip)).y).toBeLessThan(noteCell.y);
    // A cell without a note has no tooltip, and leaving the noted cell hides it.
    await cell(page, ada, seed.periods.ids[2]).hover();
    await gone(tooltip);

    // The toggle's hint stands to its right, follows its state, and shows on keyboard focus too.
    const toggle = page.getByRole('button', { name: 'Toggle auto-fill for Ada' });
    await toggle.hover();
    await visible(tooltip);
    expect(await tooltip.textContent()).toBe('Auto-fill enabled — click to disable');
    const toggleBox = await boxOf(toggle);
    expect((await boxOf(tooltip)).x).toBeGreaterThanOrEqual(toggleBox.x + toggleBox.width);
    await screenshot(page, 'grid-toggle-tooltip');
    await toggle.click();
    await expect.poll(() => toggle.getAttribute('aria-pressed')).toBe('false');
    await gone(tooltip);
    await page.mouse.move(0, 0);
    const linus = page.getByRole('button', { name: 'Toggle auto-fill for Linus' });
    await linus.focus();
    await visible(tooltip);
    expect(await tooltip.textContent()).toBe('Auto-fill enabled — click to disable');
    await toggle.focus();
    await expect.poll(() => tooltip.textContent()).toBe('Auto-fill disabled — click to enable');
    await page.keyboard.press('Escape');
    await gone(tooltip);
    app.expectNoProblems();
  });

  test('shown again after another view, it is the grid it was, centred again and up to date', async () => {
    const { app, page, seed } = await openGrid(browser(), undefined, {
      periods: 20,
      periodsBeforeToday: 12,
    });
    const ada = seed.members['Ada'];
    // The period of today and the one after it, drawn while the highlighted period is centred.
    const [today, next] = seed.periods.ids.slice(12);
    // The grid's own scroller, not the over/spare strip's above it.
    const viewport = grid(page)
      .locator('[data-radix-scroll-area-viewport]')
      .filter({ has: page.getByRole('grid') });
    const scrollLeft = () => viewport.evaluate((e) => e.scrollLeft);
    // The highlighted period is centred 50 ms after the grid shows.
    await expect.poll(scrollLeft).toBeGreaterThan(0);
    const centred = await scrollLeft();
    await cell(page, ada, today).click();
    await page.keyboard.press('Escape');
    expect(await focusedCellKey(page)).toBe(`${ada}-${today}`);
    // Marks the cell's element, to tell a kept grid from one built anew.
    await cell(page, ada, today).evaluate((e) => e.setAttribute('data-test-kept', ''));
    await viewport.evaluate((e) => (e.scrollLeft = e.scrollWidth));
    await expect.poll(scrollLeft).toBeGreaterThan(centred);

    const views = page.getByRole('navigation', { name: 'Views' });
    await views.getByRole('button', { name: 'Teams' }).click();
    await gone(grid(page));
    // A member added meanwhile, in another view, is in the grid when it is shown again.
    await page.getByRole('button', { name: 'Add member to Platform' }).click();
    const dialog = await visible(page.getByRole('dialog', { name: 'Add Team Member' }));
    await dialog.getByLabel('Name').fill('Zoë Ångström-Øster');
    await dialog.getByRole('button', { name: 'Add Member' }).click();
    await gone(dialog);
    // The kept grid lies under the view shown and takes neither the pointer nor the focus.
    const kept = await cell(page, ada, today).evaluate((element) => {
      const box = element.getBoundingClientRect();
      const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
      (element as HTMLElement).focus();
      return { hit: element.contains(hit), focused: document.activeElement === element };
    });
    expect(kept).toEqual({ hit: false, focused: false });
    // Tab from the last control before the main areas goes past the kept grid, to the view
    // shown, and Shift+Tab comes back to that control.
    const before = await page.evaluate(() => {
      const areas = document.querySelector('main')!.parentElement!;
      const controls = [...document.querySelectorAll<HTMLElement>('button, [href], input')].filter(
        (e) =>
          areas.compareDocumentPosition(e) & Node.DOCUMENT_POSITION_PRECEDING &&
          !areas.contains(e) &&
          e.getClientRects().length > 0,
      );
      const last = controls[controls.length - 1];
      last.setAttribute('data-test-before', '');
      last.focus();
      return last === document.activeElement;
    });
    expect(before).toBe(true);
    const focusedIn = () =>
      page.evaluate(() => {
        const active = document.activeElement;
        if (active?.hasAttribute('data-test-before')) return 'before';
        if (active?.closest('main[aria-hidden]')) return 'kept grid';
        return active?.closest('main') ? 'view shown' : 'elsewhere';
      });
    await page.keyboard.press('Tab');
    expect(await focusedIn()).toBe('view shown');
    await page.keyboard.press('Shift+Tab');
    expect(await focusedIn()).toBe('before');

    // Its first frame already stands where the highlighted period is centred, rather than
    // showing where it was left only to scroll away.
    const firstFrameScrollLeft = page.evaluate(
      () =>
        new Promise<number>((resolve) => {
          const frame = () => {
            // A kept grid stays laid out, under the view shown, in an `aria-hidden` main area.
            const shown = [...document.querySelectorAll('[role="grid"]')]
              .find((table) => !table.closest('main[aria-hidden]'))
              ?.closest('[data-radix-scroll-area-viewport]');
            if (shown) resolve(shown.scrollLeft);
            else requestAnimationFrame(frame);
          };
          requestAnimationFrame(frame);
        }),
    );
    await views.getByRole('button', { name: 'Planner' }).click();
    expect(await firstFrameScrollLeft).toBe(centred);
    await visible(grid(page));
    await visible(grid(page).getByRole('grid').getByTitle('Zoë Ångström-Øster', { exact: true }));
    expect(await cell(page, ada, today).getAttribute('data-test-kept')).toBe('');
    // The focused cell takes the keyboard focus again, and the table is centred on the highlighted period again.
    await expect.poll(() => focusedCellKey(page)).toBe(`${ada}-${today}`);
    await expect.poll(scrollLeft).toBe(centred);
    await page.keyboard.press('ArrowRight');
    await expect.poll(() => focusedCellKey(page)).toBe(`${ada}-${next}`);
    app.expectNoProblems();
  });

  test('a focused cell of another planner leaves the arrows alone until Escape', async () => {
    let olga = 0;
    let otherPeriods: number[] = [];
    const { app, page, seed } = await openGrid(browser(), async (s, bridge) => {
      const other = await seedPlanner(bridge, { name: 'Other plan' });
      otherPeriods = (await seedPeriods(bridge, other, 2, '2026-01-05')).ids;
      const ids = await seedOrganisation(bridge, other, [
        { name: 'Ops', teams: [{ name: 'Support', members: ['Olga'] }] },
      ]);
      olga = ids.members['Olga'];
      await seedSetting(bridge, 'active_planner_id', String(s.plannerId));
    });
    const ada = seed.members['Ada'];
    await cell(page, ada, seed.periods.ids[1]).click();
    await page.keyboard.press('Escape');
    expect(await focusedCellKey(page)).toBe(`${ada}-${seed.periods.ids[1]}`);

    await page.getByRole('combobox').first().click();
    await page.getByRole('option', { name: 'Other plan' }).click();
    await visible(cell(page, olga, otherPeriods[0]));
    await grid(page).focus();
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowRight');
    expect(await focusedCellKey(page)).toBeNull();
    expect(await storeFocusedKey(page)).toBeNull();
    await page.keyboard.press('Escape');
    await page.keyboard.press('ArrowDown');
    await expect.poll(() => focusedCellKey(page)).toBe(`${olga}-${otherPeriods[0]}`);
    app.expectNoProblems();
  });
});
