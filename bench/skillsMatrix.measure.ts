// The skills matrix in Chromium against the dev host, on a planner of 200
// members and 20 skills (4,000 sliders). Prints the longest time the page was
// held without a break (a long task) while the view opens and draws every card,
// and while one slider step is stored, re-read and shown, each as a multiple of
// the 100 ms a user still reads as an instant answer.
import { loadavg } from 'node:os';
import { it } from 'vitest';
import type { Page } from 'playwright-core';
import { seedBigPlanner, seedSkills } from '../e2e/bigPlanner';
import { shareBrowser, startApp } from '../e2e/support';

const BUDGET_MS = 100;
const browser = shareBrowser();

/** Starts collecting long tasks in the page; the returned function reads and clears them. */
async function watchLongTasks(page: Page): Promise<() => Promise<number[]>> {
  await page.evaluate(() => {
    const w = window as unknown as { longTasks: number[] };
    w.longTasks = [];
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) w.longTasks.push(entry.duration);
    }).observe({ type: 'longtask' });
  });
  return () =>
    page.evaluate(() => {
      const w = window as unknown as { longTasks: number[] };
      const tasks = w.longTasks;
      w.longTasks = [];
      return tasks;
    });
}

function line(what: string, longest: number[], extra = ''): string {
  const sorted = [...longest].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  const worst = sorted[sorted.length - 1];
  return `${what}: longest held page median ${median.toFixed(0)} ms = ${(median / BUDGET_MS).toFixed(2)} x ${BUDGET_MS} ms (worst ${(worst / BUDGET_MS).toFixed(2)} x, ${longest.length} runs)${extra}`;
}

it('skills matrix of 200 members x 20 skills', async () => {
  const app = await startApp(browser(), {
    open: false,
    seed: async (bridge) => {
      await seedBigPlanner(bridge, { members: 200, periods: 4 });
      await seedSkills(bridge, 20);
    },
  });
  const page = await app.open();
  // Handles found once: a role query of Playwright's runs in the page and, among
  // thousands of sliders, would hold it longer than the view being measured.
  const nav = page.getByRole('navigation', { name: 'Views' });
  const teams = await nav.getByRole('button', { name: 'Teams' }).elementHandle();
  const skills = await nav.getByRole('button', { name: 'Skills' }).elementHandle();
  if (!teams || !skills) throw new Error('views not found');
  const members = 200;
  const sliders = members * 20;
  const readLongTasks = await watchLongTasks(page);

  // Opening: from the click on "Skills" until every card is drawn and the page is idle;
  // leaving: from the click on "Teams" until the matrix is gone and the page is idle.
  const opens: number[] = [];
  const leaves: number[] = [];
  const firstIn: number[] = [];
  const drawnIn: number[] = [];
  for (let i = 0; i < 3; i++) {
    await readLongTasks();
    await teams.click();
    await page.waitForFunction(() => document.querySelectorAll('[role="slider"]').length === 0);
    await page.waitForTimeout(500);
    if (i > 0) leaves.push(Math.max(0, ...(await readLongTasks())));
    await readLongTasks();
    const started = performance.now();
    await skills.click();
    await page.waitForFunction(() => document.querySelector('[role="slider"]') !== null, null, {
      polling: 10,
    });
    firstIn.push(performance.now() - started);
    // Every card is in the page; those far from the view make their sliders as they come near.
    await page.waitForFunction(
      (n) =>
        document.querySelectorAll('main:not([aria-hidden]):not([hidden]) [data-member-id]')
          .length === n &&
        !document.querySelector('main:not([aria-hidden]):not([hidden]) [role="status"]'),
      members,
      { timeout: 120_000, polling: 50 },
    );
    drawnIn.push(performance.now() - started);
    await page.waitForTimeout(500);
    opens.push(Math.max(0, ...(await readLongTasks())));
  }

  // One slider step: from the key press until the label shows the stored value, on the
  // middle member's card, scrolled to as a user would (cards far from the view are not drawn).
  const card = page.locator('main:not([aria-hidden]):not([hidden]) [data-member-id]').nth(100);
  await card.scrollIntoViewIfNeeded();
  const thumb = await card.getByRole('slider').first().elementHandle();
  const label = await thumb?.evaluateHandle((t) => t.closest('li')?.lastElementChild ?? null);
  if (!thumb || !label) throw new Error('slider not found');
  await thumb.focus();
  const steps: number[] = [];
  for (let i = 0; i < 10; i++) {
    const before = await label.evaluate((l) => l?.textContent);
    await readLongTasks();
    await page.keyboard.press(i % 2 === 0 ? 'ArrowRight' : 'ArrowLeft');
    await page.waitForFunction(([l, text]) => l?.textContent !== text, [label, before] as const, {
      timeout: 30_000,
    });
    await page.waitForTimeout(200);
    steps.push(Math.max(0, ...(await readLongTasks())));
  }

  const median = (values: number[]) =>
    [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
  console.log(
    [
      `skills matrix: 200 members x 20 skills (${sliders} sliders) in a 1280x800 window; load average ${loadavg()[0].toFixed(1)}`,
      line(
        'opening the view until every card is drawn',
        opens,
        `; first sliders shown after ${median(firstIn).toFixed(0)} ms, all cards after ${median(drawnIn).toFixed(0)} ms`,
      ),
      line('leaving the view for Teams', leaves),
      line('one slider step until its label shows the stored value', steps),
    ].join('\n'),
  );
  app.expectNoProblems();
});
