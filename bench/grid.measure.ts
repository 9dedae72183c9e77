// The allocation grid in Chromium against the dev host, on a planner of 200
// members and 52 periods (10,400 cells) seeded through the bridge. Prints, as
// milliseconds and as multiples of one 60 Hz frame (16.7 ms): the time to draw
// the grid when its view is shown, one arrow-key move of the focused cell, and
// a keystroke in a cell's popover until the cell shows the new total.
import { loadavg } from 'node:os';
import { it } from 'vitest';
import type { Page } from 'playwright-core';
import { seedBigPlanner, type BigPlanner } from '../e2e/bigPlanner';
import { shareBrowser, startApp } from '../e2e/support';

const FRAME_MS = 1000 / 60;
const browser = shareBrowser();

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function line(what: string, times: number[]): string {
  const m = median(times);
  const worst = Math.max(...times);
  return `${what}: median ${m.toFixed(1)} ms = ${(m / FRAME_MS).toFixed(2)} frames (worst ${(worst / FRAME_MS).toFixed(2)} frames, ${times.length} runs)`;
}

/** What the probe waits for after the input. */
type Change =
  | { kind: 'grid-filled' }
  | { kind: 'focus-left'; cell: string | null }
  | { kind: 'text-changed'; cell: string; text: string | null };

/**
 * Installs a probe in the page: from the next trusted key press or click (t0)
 * until the change shows, then one more frame and a task after it, which is
 * when the change has been painted.
 */
async function armProbe(page: Page, input: 'keydown' | 'click', change: Change): Promise<void> {
  await page.evaluate(
    ({ input, change }) => {
      const w = window as unknown as { probe?: number | null };
      w.probe = null;
      const cellText = (key: string) =>
        document.querySelector(`[data-cell="${key}"]`)?.textContent ?? null;
      const shows = (): boolean => {
        if (change.kind === 'grid-filled') {
          return [...document.querySelectorAll('[data-cell]')].some((c) => c.textContent !== '-');
        }
        if (change.kind === 'focus-left') {
          const key = document.activeElement?.getAttribute('data-cell');
          return !!key && key !== change.cell;
        }
        return cellText(change.cell) !== change.text;
      };
      addEventListener(
        input,
        () => {
          const t0 = performance.now();
          const tick = () => {
            if (!shows()) return void requestAnimationFrame(tick);
            requestAnimationFrame(() => setTimeout(() => (w.probe = performance.now() - t0), 0));
          };
          queueMicrotask(tick);
        },
        { capture: true, once: true },
      );
    },
    { input, change },
  );
}

async function probeResult(page: Page): Promise<number> {
  await page.waitForFunction(() => typeof (window as { probe?: number | null }).probe === 'number');
  return page.evaluate(() => (window as unknown as { probe: number }).probe);
}

it('grid of 200 members x 52 periods', async () => {
  let big!: BigPlanner;
  const app = await startApp(browser(), {
    open: false,
    seed: async (bridge) => {
      big = await seedBigPlanner(bridge, { members: 200, periods: 52 });
    },
  });
  const opened = performance.now();
  const page = await app.open();
  const filledCell = () =>
    page.waitForFunction(
      () => [...document.querySelectorAll('[data-cell]')].some((c) => c.textContent !== '-'),
      null,
      { timeout: 120_000 },
    );
  await filledCell();
  const openToGrid = performance.now() - opened;

  // Drawing the grid: from the click on "Planner" in the navigation to the painted grid.
  const nav = page.getByRole('navigation', { name: 'Views' });
  const draws: number[] = [];
  for (let i = 0; i < 5; i++) {
    await nav.getByRole('button', { name: 'Teams' }).click();
    await page.waitForFunction(() => document.querySelectorAll('[data-cell]').length === 0);
    await armProbe(page, 'click', { kind: 'grid-filled' });
    await nav.getByRole('button', { name: 'Planner' }).click();
    draws.push(await probeResult(page));
  }
  const cellsDrawn = await page.evaluate(() => document.querySelectorAll('[data-cell]').length);

  // One arrow-key move: from the key press to the painted focus on the next cell.
  const start = page.locator('[data-cell]').nth(Math.floor(cellsDrawn / 3));
  await start.click();
  await page.keyboard.press('Escape');
  const moves: number[] = [];
  const keys = ['ArrowRight', 'ArrowDown', 'ArrowLeft', 'ArrowUp'];
  for (let i = 0; i < 40; i++) {
    const before = await page.evaluate(() => document.activeElement?.getAttribute('data-cell'));
    await armProbe(page, 'keydown', { kind: 'focus-left', cell: before ?? null });
    await page.keyboard.press(keys[i % 4]);
    moves.push(await probeResult(page));
  }

  // A keystroke in a cell's popover: from the key press to the cell painted with its new total.
  const target = page.locator('[data-cell]').nth(Math.floor(cellsDrawn / 2));
  const targetKey = (await target.getAttribute('data-cell'))!;
  await target.click();
  const field = page.getByRole('dialog', { name: 'Allocation' }).getByLabel('R&D', { exact: true });
  await field.focus();
  const typing: number[] = [];
  for (let i = 0; i < 30; i++) {
    const shown = await target.textContent();
    await armProbe(page, 'keydown', { kind: 'text-changed', cell: targetKey, text: shown });
    await page.keyboard.press(i % 2 === 0 ? '5' : 'Backspace');
    typing.push(await probeResult(page));
  }

  await page.screenshot({ path: 'e2e/screenshots/bench-grid.png' });
  console.log(
    [
      `grid: ${big.memberIds.length} members x ${big.periodIds.length} periods (${big.memberIds.length * big.periodIds.length} cells), ${cellsDrawn} cells drawn in a 1280x800 window; load average ${loadavg()[0].toFixed(1)}`,
      `page opened to grid with values (includes start-up and loading the planner): ${openToGrid.toFixed(0)} ms`,
      line('draw of the grid when its view is shown', draws),
      line('one arrow-key move', moves),
      line('keystroke in a cell to the redrawn cell', typing),
    ].join('\n'),
  );
  app.expectNoProblems();
});
