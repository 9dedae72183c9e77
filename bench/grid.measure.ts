// The allocation grid in Chromium against the dev host, on a planner of 200
// members and 52 periods (10,400 cells) seeded through the bridge. Prints, as
// milliseconds and as multiples of one 60 Hz frame (16.7 ms): the time to draw
// the grid when its view is shown, one arrow-key move of the focused cell, and
// a keystroke in a cell's popover until the cell shows the new total; how many
// components render for a move and for a keystroke; and, in the same browser,
// a focus move on a page of two elements, which is what the probe costs when
// the page does no work at all.
//
// Each input is timed to the end of the first frame that shows its change
// (the figure the goals name) and, as a check, one frame later, when the
// change has surely reached the screen; a page that does nothing takes a good
// frame more on the second figure, so it never falls below one frame. For the
// key presses the browser's own Event Timing (input to the next paint, in 8 ms
// steps, only reported from 16 ms on) says how many took longer than a frame.
import { loadavg } from 'node:os';
import { it } from 'vitest';
import type { Page } from 'playwright-core';
import { seedBigPlanner, type BigPlanner } from '../e2e/bigPlanner';
import { VIEWPORT, shareBrowser, startApp } from '../e2e/support';

const FRAME_MS = 1000 / 60;
const browser = shareBrowser();

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function frames(ms: number): string {
  return `${(ms / FRAME_MS).toFixed(2)} frames`;
}

/** Both figures of a probed input: the frame that shows the change, and the frame after it. */
interface Probed {
  shown: number;
  painted: number;
}

function line(what: string, runs: Probed[], goalFrames?: number, floor?: Probed[]): string {
  const shown = median(runs.map((r) => r.shown));
  const painted = median(runs.map((r) => r.painted));
  const parts = [
    `${what}: to the end of the frame that shows it median ${shown.toFixed(1)} ms = ${frames(shown)} (worst ${frames(Math.max(...runs.map((r) => r.shown)))}, ${runs.length} runs)`,
  ];
  if (goalFrames !== undefined) {
    parts.push(
      `goal ${goalFrames} ${goalFrames === 1 ? 'frame' : 'frames'}: ${shown <= goalFrames * FRAME_MS ? 'met' : 'not met'}`,
    );
  }
  parts.push(`one frame later ${frames(painted)}`);
  if (floor) {
    parts.push(`${(shown / median(floor.map((r) => r.shown))).toFixed(2)} x the empty page`);
  }
  return parts.join('; ');
}

/** Starts recording the page's key presses as the browser's Event Timing reports them. */
async function recordKeyTimings(page: Page): Promise<void> {
  await page.evaluate(() => {
    const w = window as unknown as { keyTimings: number[] };
    w.keyTimings = [];
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        if (entry.name === 'keydown') w.keyTimings.push(entry.duration);
      }
    }).observe({ type: 'event', durationThreshold: 16 } as PerformanceObserverInit);
  });
}

/** Of `inputs` key presses, how many the browser saw take longer than one frame to paint. */
async function keyTimingLine(page: Page, inputs: number): Promise<string> {
  await page.waitForTimeout(200);
  const durations = await page.evaluate(() => {
    const w = window as unknown as { keyTimings: number[] };
    return w.keyTimings.splice(0);
  });
  const longer = durations.filter((d) => d > FRAME_MS);
  const worst = durations.length > 0 ? ` (the longest ${Math.max(...durations)} ms)` : '';
  return `${longer.length} of ${inputs} painted later than one frame after the key${worst}`;
}

/** What the probe waits for after the input. */
type Change =
  | { kind: 'grid-filled' }
  | { kind: 'focus-left'; cell: string | null }
  | { kind: 'text-changed'; cell: string; text: string | null };

/**
 * Installs a probe in the page: from the next trusted key press or click (t0)
 * until the change shows in an animation frame. `shown` is taken in a task
 * after that frame, when its drawing has been handed to the compositor;
 * `painted` one frame later, when the change is surely on the screen.
 */
async function armProbe(page: Page, input: 'keydown' | 'click', change: Change): Promise<void> {
  await page.evaluate(
    ({ input, change }) => {
      const w = window as unknown as { probe?: { shown: number; painted: number } | null };
      w.probe = null;
      const attribute = change.kind === 'focus-left' ? 'data-probe-key' : 'data-cell';
      const cellText = (key: string) =>
        document.querySelector(`[data-cell="${key}"]`)?.textContent ?? null;
      const shows = (): boolean => {
        if (change.kind === 'grid-filled') {
          return [
            ...document.querySelectorAll('main:not([aria-hidden]):not([hidden]) [data-cell]'),
          ].some((c) => c.textContent !== '-');
        }
        if (change.kind === 'focus-left') {
          const element = document.activeElement;
          const key = element?.getAttribute('data-cell') ?? element?.getAttribute(attribute);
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
            let shown = 0;
            setTimeout(() => (shown = performance.now() - t0), 0);
            requestAnimationFrame(() =>
              setTimeout(() => (w.probe = { shown, painted: performance.now() - t0 }), 0),
            );
          };
          queueMicrotask(tick);
        },
        { capture: true, once: true },
      );
    },
    { input, change },
  );
}

async function probeResult(page: Page): Promise<Probed> {
  await page.waitForFunction(() => !!(window as { probe?: Probed | null }).probe);
  return page.evaluate(() => (window as unknown as { probe: Probed }).probe);
}

/**
 * A stand-in for React's developer tools: counts the components that rendered
 * in each commit while `window.countRenders` is set, so the timings run
 * without it.
 */
const RENDER_COUNTER = `
(() => {
  const commits = [];
  window.renderCounts = commits;
  const rendered = (fiber) => {
    let count = 0;
    const visit = (next) => {
      const prev = next.alternate;
      const component = typeof next.type === 'function' || (next.type && typeof next.type === 'object');
      if (component && (!prev || (next.flags & 1) === 1)) count++;
      if (prev && next.child === prev.child) return;
      for (let child = next.child; child; child = child.sibling) visit(child);
    };
    visit(fiber);
    return count;
  };
  window.__REACT_DEVTOOLS_GLOBAL_HOOK__ = {
    supportsFiber: true,
    renderers: new Map(),
    inject(renderer) { this.renderers.set(1, renderer); return 1; },
    onCommitFiberRoot(id, root) { if (window.countRenders) commits.push(rendered(root.current)); },
    onCommitFiberUnmount() {},
    onPostCommitFiberRoot() {},
    checkDCE() {},
  };
})();
`;

/** Components rendered per input, over `runs` inputs made by `press`. */
async function rendersPerInput(page: Page, runs: number, press: (i: number) => Promise<void>) {
  await page.evaluate(() => {
    const w = window as unknown as { countRenders: boolean; renderCounts: number[] };
    w.renderCounts.length = 0;
    w.countRenders = true;
  });
  for (let i = 0; i < runs; i++) {
    await press(i);
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 50))));
  }
  const counts = await page.evaluate(() => {
    const w = window as unknown as { countRenders: boolean; renderCounts: number[] };
    w.countRenders = false;
    return w.renderCounts.splice(0);
  });
  const total = counts.reduce((a, b) => a + b, 0);
  return `${(total / runs).toFixed(1)} components in ${(counts.length / runs).toFixed(1)} commits`;
}

/** The same probe on a page of two focusable elements whose key handler only moves the focus. */
async function emptyPageMoves(runs: number): Promise<Probed[]> {
  const page = await browser().newPage({ viewport: VIEWPORT });
  await page.setContent(
    `<div data-probe-key="a" tabindex="0">a</div><div data-probe-key="b" tabindex="0">b</div>
     <script>
       document.querySelector('[data-probe-key="a"]').focus();
       addEventListener('keydown', () => {
         const next = document.activeElement.dataset.probeKey === 'a' ? 'b' : 'a';
         document.querySelector('[data-probe-key="' + next + '"]').focus();
       });
     </script>`,
  );
  const moves: Probed[] = [];
  for (let i = 0; i < runs; i++) {
    const before = await page.evaluate(() =>
      document.activeElement?.getAttribute('data-probe-key'),
    );
    await armProbe(page, 'keydown', { kind: 'focus-left', cell: before ?? null });
    await page.keyboard.press('ArrowDown');
    moves.push(await probeResult(page));
  }
  await page.close();
  return moves;
}

it('grid of 200 members x 52 periods', async () => {
  let big!: BigPlanner;
  const app = await startApp(browser(), {
    open: false,
    seed: async (bridge) => {
      big = await seedBigPlanner(bridge, { members: 200, periods: 52 });
    },
  });
  await app.context.addInitScript(RENDER_COUNTER);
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
  const draws: Probed[] = [];
  for (let i = 0; i < 7; i++) {
    await nav.getByRole('button', { name: 'Teams' }).click();
    // The grid is kept in the page, hidden, while another view is shown.
    await page.waitForFunction(
      () =>
        document.querySelectorAll('main:not([aria-hidden]):not([hidden]) [data-cell]').length === 0,
    );
    await armProbe(page, 'click', { kind: 'grid-filled' });
    await nav.getByRole('button', { name: 'Planner' }).click();
    draws.push(await probeResult(page));
  }
  // The rows and columns around the view follow the first drawing: let them come before counting.
  await page.waitForTimeout(1000);
  const cellsDrawn = await page.evaluate(() => document.querySelectorAll('[data-cell]').length);

  // One arrow-key move: from the key press to the painted focus on the next cell.
  const start = page.locator('[data-cell]').nth(Math.floor(cellsDrawn / 3));
  await start.click();
  await page.keyboard.press('Escape');
  const keys = ['ArrowRight', 'ArrowDown', 'ArrowLeft', 'ArrowUp'];
  const moves: Probed[] = [];
  await recordKeyTimings(page);
  for (let i = 0; i < 40; i++) {
    const before = await page.evaluate(() => document.activeElement?.getAttribute('data-cell'));
    await armProbe(page, 'keydown', { kind: 'focus-left', cell: before ?? null });
    await page.keyboard.press(keys[i % 4]);
    moves.push(await probeResult(page));
  }
  const moveTimings = await keyTimingLine(page, moves.length);
  const moveRenders = await rendersPerInput(page, 8, (i) => page.keyboard.press(keys[i % 4]));

  // A keystroke in a cell's popover: from the key press to the cell painted with its new total.
  const target = page.locator('[data-cell]').nth(Math.floor(cellsDrawn / 2));
  const targetKey = (await target.getAttribute('data-cell'))!;
  await target.click();
  const field = page.getByRole('dialog', { name: 'Allocation' }).getByLabel('R&D', { exact: true });
  await field.focus();
  const typing: Probed[] = [];
  await recordKeyTimings(page);
  for (let i = 0; i < 30; i++) {
    const shown = await target.textContent();
    await armProbe(page, 'keydown', { kind: 'text-changed', cell: targetKey, text: shown });
    await page.keyboard.press(i % 2 === 0 ? '5' : 'Backspace');
    typing.push(await probeResult(page));
  }
  const typingTimings = await keyTimingLine(page, typing.length);
  const typingRenders = await rendersPerInput(page, 8, (i) =>
    page.keyboard.press(i % 2 === 0 ? '5' : 'Backspace'),
  );

  await page.screenshot({ path: 'e2e/screenshots/bench-grid.png' });
  const empty = await emptyPageMoves(30);
  console.log(
    [
      `grid: ${big.memberIds.length} members x ${big.periodIds.length} periods (${big.memberIds.length * big.periodIds.length} cells), ${cellsDrawn} cells drawn in a 1280x800 window; load average ${loadavg()[0].toFixed(1)}`,
      `page opened to grid with values (includes start-up and loading the planner): ${openToGrid.toFixed(0)} ms`,
      line('draw of the grid when its view is shown', draws, 3),
      line('one arrow-key move', moves, 1, empty),
      `  Event Timing: ${moveTimings}`,
      line('keystroke in a cell to the redrawn cell', typing, 1, empty),
      `  Event Timing: ${typingTimings}`,
      line('focus move on an empty page (what the probe itself takes)', empty),
      `rendered per arrow-key move: ${moveRenders}; per keystroke: ${typingRenders}`,
    ].join('\n'),
  );
  app.expectNoProblems();
});
