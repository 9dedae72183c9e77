// A large planner (200 members, 52 periods): the over/spare strip scrolls in whole lines
// with a scroll bar in view, and the dashboard's period axes keep their labels apart.
import { describe, expect, test } from 'vitest';
import type { Locator } from 'playwright-core';
import { seedBigPlanner } from './bigPlanner';
import { screenshotBothSchemes, shareBrowser, showView, startApp, visible } from './support';

const browser = shareBrowser();

/**
 * Whether any two labels touch. Level labels must not overlap; labels slanted at −30° stand on
 * parallel lines, which are apart when their horizontal spacing × sin 30° clears the text height.
 */
async function labelsTouch(labels: Locator): Promise<boolean> {
  const placed = await labels.evaluateAll((elements) =>
    elements.map((e) => ({
      box: e.getBoundingClientRect().toJSON() as DOMRect,
      slanted: (e.getAttribute('transform') ?? '').includes('rotate(-30)'),
      height: parseFloat(getComputedStyle(e).fontSize),
    })),
  );
  return placed.some((a, i) =>
    placed.slice(i + 1).some((b) => {
      if (a.slanted && b.slanted)
        return Math.abs(b.box.right - a.box.right) * Math.sin(Math.PI / 6) < a.height;
      return (
        a.box.left < b.box.right &&
        b.box.left < a.box.right &&
        a.box.top < b.box.bottom &&
        b.box.top < a.box.bottom
      );
    }),
  );
}

describe('a large planner', () => {
  test('the strip scrolls whole lines; period labels on the dashboard stand apart', async () => {
    const app = await startApp(browser(), {
      seed: async (bridge) => void (await seedBigPlanner(bridge, { members: 200, periods: 52 })),
    });
    const { page } = app;
    await page.setViewportSize({ width: 900, height: 600 });
    const strip = page.getByRole('group', { name: 'Over and spare capacity' });
    await visible(strip);
    // Every member over or under capacity in the strip's period has a chip once it is opened
    // (closed, it draws only those that its lines show).
    const period = (await strip.locator('span').first().textContent())!;
    const [{ n }] = await app.host.bridge.select<{ n: number }>(
      `SELECT count(*) AS n FROM team_members m
       JOIN periods p ON p.name = $1
       WHERE (SELECT coalesce(sum(a.percentage), 0) FROM allocations a
              WHERE a.member_id = m.id AND a.period_id = p.id)
             <> max(round(m.fte * 100), 100 * (round(m.fte * 100) = 0))`,
      [period],
    );
    expect(n).toBeGreaterThan(150);
    const closed = await strip.getByRole('button').count();
    expect(closed).toBeLessThan(n);
    // Tab walks on past the chips drawn while closed, and a chip below the lines opens the strip.
    await strip.getByRole('button').first().focus();
    for (let i = 0; i < closed; i++) await page.keyboard.press('Tab');
    expect(await page.evaluate(() => document.activeElement?.getAttribute('title') ?? null)).toBe(
      await strip.getByRole('button').nth(closed).getAttribute('title'),
    );
    await page.getByRole('button', { name: 'Show fewer' }).click();
    // Three lines of chips show; a button says how many more there are and opens the strip.
    const more = page.getByRole('button', { name: /^\+\d+ more$/ });
    await visible(more);
    await expect.poll(() => more.getAttribute('aria-expanded')).toBe('false');
    await more.click();
    const fewer = page.getByRole('button', { name: 'Show fewer' });
    await visible(fewer);
    await expect.poll(() => fewer.getAttribute('aria-expanded')).toBe('true');
    await expect.poll(() => strip.getByRole('button').count()).toBe(n);
    await screenshotBothSchemes(page, 'large-planner-strip');

    // The grid's bars show while the pointer is over it and go 600 ms after it leaves.
    const gridBar = page
      .locator('[role="grid"]')
      .locator('xpath=ancestor::*[@data-scroll-area][1]')
      .locator('[data-orientation="horizontal"]');
    await page.getByRole('grid').hover({ position: { x: 400, y: 200 } });
    await visible(gridBar);
    // Timed in the page, so that a slow test run cannot make the bar look early or late: when
    // the pointer leaves the area, and the first frame drawn with the bar hidden.
    await gridBar.evaluate((bar) => {
      const times = { left: 0, hidden: 0 };
      (window as unknown as { __gridBarTimes: typeof times }).__gridBarTimes = times;
      bar.parentElement?.closest('[data-scroll-area]')?.addEventListener(
        'pointerleave',
        () => {
          times.left = performance.now();
          const watch = () => {
            if (getComputedStyle(bar).visibility === 'hidden') times.hidden = performance.now();
            else requestAnimationFrame(watch);
          };
          requestAnimationFrame(watch);
        },
        { once: true },
      );
    });
    await page.mouse.move(5, 5);
    const times = await page.waitForFunction(() => {
      const times = (window as unknown as { __gridBarTimes: { left: number; hidden: number } })
        .__gridBarTimes;
      return times.hidden > 0 && times;
    });
    const { left, hidden } = (await times.jsonValue()) as { left: number; hidden: number };
    // The hiding runs on frame time, which may be a frame behind the pointer's event.
    expect(hidden - left).toBeGreaterThanOrEqual(600 - 20);
    expect(await gridBar.isVisible()).toBe(false);

    await page.setViewportSize({ width: 1280, height: 800 });
    await showView(page, 'Dashboard');
    // The charts with a period axis, drawn once the dashboard's totals are read.
    for (const title of [
      'Effective Capacity by Period (FTE)',
      'Allocation Breakdown by Period',
      'Team Utilization Over Time',
    ]) {
      await visible(page.getByRole('main').getByRole('heading', { name: title, exact: true }));
    }
    // The large charts are computed in a render that yields to frames; their places stay
    // pending until they are drawn, after the loading line may already have gone.
    await expect
      .poll(() => page.getByRole('main').locator('[data-chart-pending]').count(), {
        timeout: 60_000,
      })
      .toBe(0);
    const charts = page.getByRole('main').locator('svg[role="img"]');
    let axes = 0;
    for (const chart of await charts.all()) {
      // The period axis: the tick labels that name a sprint.
      const labels = chart.locator('text').filter({ hasText: /^Sprint \d+$/ });
      const count = await labels.count();
      if (count === 0) continue;
      axes += 1;
      expect(count).toBeLessThan(52);
      expect(await labelsTouch(labels)).toBe(false);
    }
    // Effective capacity, allocation breakdown, team utilisation.
    expect(axes).toBeGreaterThanOrEqual(3);
    await screenshotBothSchemes(page, 'large-planner-dashboard');
    app.expectNoProblems();
  });
});
