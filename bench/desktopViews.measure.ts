// What users wait for in the desktop window (the test build under
// WebKitWebDriver), on a planner of 200 members x 52 periods and on one of
// 1,000 members x 104 periods, each with 20 skills: drawing the grid when its
// view is shown, one arrow-key move, a keystroke in a cell's popover, the
// opening of every view (the skills matrix among them) and the import of a
// planner file until its grid shows values. Every figure is timed by the probe
// of desktopProbe.ts from the input's own time stamp until the frame showing
// the change has been painted and the page is idle again, and says whether its
// goal is met. BENCH_SIZES (e.g. "200x52") limits the sizes measured, BENCH_VIEWS
// (e.g. "Teams,Skills") the views opened.
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { it } from 'vitest';
import { seedBigPlanner, seedSkills } from '../e2e/bigPlanner';
import { clientOver } from '../e2e/support/bridge';
import { launchDesktopApp, waitFor, type WebKitSession } from '../e2e/support/webkit-driver';
import { bigPlannerFile } from './bigPlannerFile';
import {
  FRAME_MS,
  KEYS,
  NAV,
  arm,
  frames,
  median,
  pressKey,
  probed,
  quiet,
  type Probed,
  viewDrawn,
} from './desktopProbe';

const binary = resolve(process.env.BRENVALE_BUILD_DIR ?? 'build', 'host', 'brenvale-test');
const SKILLS = 20;
const SIZES = (process.env.BENCH_SIZES ?? '200x52,1000x104').split(',').map((size) => {
  const [members, periods] = size.split('x').map(Number);
  return { members, periods };
});

/** Goals: the grid drawn within 3 frames, an input within 1. */
const DRAW_GOAL_FRAMES = 3;
const INPUT_GOAL_FRAMES = 1;
/** No view opening holds the page longer than this (the skills matrix: SKILLS_HOLD_MS). */
const HOLD_GOAL_MS = 200;
const SKILLS_HOLD_GOAL_MS = 100;
/** A view that takes longer than this to be complete shows that it is loading. */
const LOADING_AFTER_MS = 1000;
const IMPORT_GOAL_MS = 2000;

/** The figures of a view's opening that was not complete when the probe gave up. */
const NEVER_COMPLETE: Probed = {
  delay: NaN,
  shown: Infinity,
  idle: Infinity,
  longest: Infinity,
  loadingShown: false,
};

const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';

const VIEWS = (
  process.env.BENCH_VIEWS ?? 'Teams,Projects,Absences,Skills,Categories,Dashboard'
).split(',');

async function navButton(session: WebKitSession, view: string): Promise<string> {
  // By its text content: below a wide window the views' names are for screen readers only,
  // which the driver's element text leaves out.
  return waitFor(
    async () => {
      const found = await session.execute<Record<string, string> | null>(
        `return [...document.querySelectorAll('${NAV} button')]
           .find((button) => button.textContent.trim() === arguments[0]) ?? null`,
        [view],
      );
      return found ? found[ELEMENT] : null;
    },
    { what: `the "${view}" button` },
  );
}

/** Clicks `element` with the probe armed for `check`; its figures. */
async function probeClick(session: WebKitSession, element: string, check: string, what: string) {
  await quiet(session);
  await arm(session, 'click', check);
  await session.click(element);
  return probed(session, what);
}

/** Presses `key` with the probe armed for `check`; its figures. */
async function probeKey(session: WebKitSession, key: string, check: string, what: string) {
  await quiet(session, 4);
  await arm(session, 'keydown', check);
  await pressKey(session, key);
  return probed(session, what);
}

function inputLine(what: string, runs: Probed[], goalFrames: number): string {
  // BENCH_VIEWS without Teams draws no grid after it.
  if (runs.length === 0) return `${what}: not measured`;
  const shown = median(runs.map((r) => r.shown));
  const idle = median(runs.map((r) => r.idle));
  const met = idle <= goalFrames * FRAME_MS;
  return (
    `${what}: ${idle.toFixed(1)} ms = ${frames(idle)} until idle after the frame that shows it ` +
    `(median of ${runs.length}; worst ${frames(Math.max(...runs.map((r) => r.idle)))}; ` +
    `painted after ${frames(shown)}; the input's own delay ${median(runs.map((r) => r.delay)).toFixed(1)} ms; ` +
    `longest without a frame ${median(runs.map((r) => r.longest)).toFixed(0)} ms) — ` +
    `goal ${goalFrames} ${goalFrames === 1 ? 'frame' : 'frames'}: ${met ? 'met' : 'NOT met'}`
  );
}

function openingLine(view: string, runs: Probed[]): string {
  const goal = view === 'Skills' ? SKILLS_HOLD_GOAL_MS : HOLD_GOAL_MS;
  const longest = median(runs.map((r) => r.longest));
  const complete = median(runs.map((r) => r.idle));
  // Complete when the frame showing all of it is painted; the probe sees a loading line
  // only until then.
  const slow = runs.filter((r) => r.shown > LOADING_AFTER_MS);
  const loading =
    slow.length === 0
      ? 'shown complete within a second'
      : `${slow.filter((r) => r.loadingShown).length} of ${slow.length} runs over a second showed it was loading`;
  const met = longest <= goal && slow.every((r) => r.loadingShown);
  return (
    `  ${view}: longest without a frame ${longest.toFixed(0)} ms (worst ${Math.max(...runs.map((r) => r.longest)).toFixed(0)}), ` +
    `complete and idle after ${complete.toFixed(0)} ms, ${loading} (${runs.length} runs) — ` +
    `goal hold ≤ ${goal} ms, loading shown past ${LOADING_AFTER_MS / 1000} s: ${met ? 'met' : 'NOT met'}`
  );
}

async function seed(session: WebKitSession, members: number, periods: number): Promise<void> {
  const bridge = clientOver((op, args) => session.invoke(op, args));
  await seedBigPlanner(bridge, { members, periods });
  await seedSkills(bridge, SKILLS);
}

/**
 * Every view once, as in an earlier session of the user's, ending on the planner (the view
 * the next start shows). The GL driver keeps the shaders it compiles for a view's first
 * frames in its cache in the home directory, which a user's machine has long filled; a
 * fresh home would have every first opening compile them, hundreds of milliseconds that
 * users never see again.
 */
async function warmUp(session: WebKitSession, members: number): Promise<void> {
  const gridDrawn = viewDrawn('Planner', members, SKILLS);
  await waitFor(() => session.execute<boolean>(gridDrawn), { what: 'the grid', attempts: 1200 });
  for (const view of [...VIEWS, 'Planner']) {
    await session.click(await navButton(session, view));
    const drawn = viewDrawn(view, members, SKILLS);
    await waitFor(() => session.execute<boolean>(drawn), {
      what: `the ${view} view`,
      attempts: 1200,
    });
  }
}

async function measureSize(members: number, periods: number): Promise<string[]> {
  const rounds = members > 200 ? 1 : 2;
  const home = mkdtempSync(join(tmpdir(), 'brenvale-bench-views-'));
  try {
    let app = await launchDesktopApp({ binary, home, keepHome: true });
    await app.session.setTimeouts({ script: 300_000 });
    await waitFor(() => app.session.execute<boolean>('return !!document.querySelector("header")'), {
      what: 'the page',
    });
    await seed(app.session, members, periods);
    await app.close();

    app = await launchDesktopApp({ binary, home, keepHome: true });
    await app.session.setTimeouts({ script: 300_000 });
    await warmUp(app.session, members);
    await app.close();

    app = await launchDesktopApp({ binary, home, keepHome: true });
    try {
      const { session } = app;
      await session.setTimeouts({ script: 300_000 });
      const gridDrawn = viewDrawn('Planner', members, SKILLS);
      await waitFor(() => session.execute<boolean>(gridDrawn), {
        what: 'the grid with values',
        attempts: 1200,
      });
      const buttons = Object.fromEntries(
        await Promise.all(
          ['Planner', ...VIEWS].map(async (view) => [view, await navButton(session, view)]),
        ),
      ) as Record<string, string>;

      // Every view from the planner and back: its opening, and the grid's drawing after it.
      const openings: Record<string, Probed[]> = Object.fromEntries(VIEWS.map((v) => [v, []]));
      const draws: Probed[] = [];
      const drawsAfterTeams: Probed[] = [];
      for (let round = 0; round < rounds; round++) {
        for (const view of VIEWS) {
          // A view that never completes (a loaded machine) is a figure, not the end of the run.
          openings[view].push(
            await probeClick(
              session,
              buttons[view],
              viewDrawn(view, members, SKILLS),
              `opening ${view}`,
            ).catch((error: unknown) => {
              console.log(String(error));
              return NEVER_COMPLETE;
            }),
          );
          const draw = await probeClick(session, buttons.Planner, gridDrawn, `grid after ${view}`);
          draws.push(draw);
          if (view === 'Teams') drawsAfterTeams.push(draw);
        }
      }

      // Arrow-key moves of the focused cell.
      const cellCount = await session.execute<number>(
        'return document.querySelectorAll("[data-cell]").length',
      );
      // Cells well inside the window (the rows and columns beyond it are drawn too).
      const cellAt = async (x: number, y: number) =>
        (
          await session.execute<Record<string, string>>(
            `const main = document.querySelector('main').getBoundingClientRect();
             return document.elementFromPoint(main.left + main.width * arguments[0],
               main.top + main.height * arguments[1]).closest('[data-cell]');`,
            [x, y],
          )
        )['element-6066-11e4-a52e-4f735466cecf'];
      await session.click(await cellAt(0.4, 0.4));
      await pressKey(session, KEYS.Escape);
      const arrows = [KEYS.ArrowRight, KEYS.ArrowDown, KEYS.ArrowLeft, KEYS.ArrowUp];
      const moves: Probed[] = [];
      for (let i = 0; i < 24; i++) {
        const before = await session.execute<string | null>(
          'return document.activeElement?.getAttribute("data-cell") ?? null',
        );
        moves.push(
          await probeKey(
            session,
            arrows[i % 4],
            `const key = document.activeElement?.getAttribute('data-cell');
             return !!key && key !== ${JSON.stringify(before)};`,
            'arrow-key move',
          ),
        );
      }

      // Keystrokes in a cell's popover, until the cell shows its new total.
      const target = await cellAt(0.5, 0.5);
      const targetKey = await session.execute<string>(
        'return arguments[0].getAttribute("data-cell")',
        [{ 'element-6066-11e4-a52e-4f735466cecf': target }],
      );
      await session.click(target);
      await waitFor(
        () =>
          session.execute<boolean>(
            `const field = document.querySelector('[role="dialog"][aria-label="Allocation"] input[aria-label="R&D"]');
             field?.focus();
             return !!field && document.activeElement === field;`,
          ),
        { what: 'the popover field' },
      );
      const typing: Probed[] = [];
      const cellText = `document.querySelector('[data-cell="${targetKey}"]')?.textContent ?? null`;
      for (let i = 0; i < 16; i++) {
        const before = await session.execute<string | null>(`return ${cellText}`);
        typing.push(
          await probeKey(
            session,
            i % 2 === 0 ? '5' : KEYS.Backspace,
            `return (${cellText}) !== ${JSON.stringify(before)};`,
            'keystroke',
          ),
        );
      }
      await pressKey(session, KEYS.Escape);

      // The planner file of the same size, imported through the Import menu, to its grid with values.
      const file = bigPlannerFile(members, periods);
      const path = join(app.home, 'Big plan.brvx');
      writeFileSync(path, JSON.stringify(file));
      const dialogs = join(app.configDir, 'test-dialogs');
      mkdirSync(dialogs, { recursive: true });
      writeFileSync(join(dialogs, 'answers.json'), JSON.stringify([path]));
      // The newest member stored: the grid draws only the rows in view (and more of them
      // later), so the largest member of its drawn cells would let old rows pass for new ones.
      const [{ lastMember }] = await clientOver((op, args) => session.invoke(op, args)).select<{
        lastMember: number;
      }>('SELECT max(id) AS lastMember FROM team_members');
      await quiet(session);
      await session.click(
        await waitFor(
          async () => {
            for (const button of await session.findElements('header button')) {
              if ((await session.elementText(button)).trim() === 'Import') return button;
            }
            return null;
          },
          { what: 'the Import button' },
        ),
      );
      const item = await waitFor(
        async () => {
          for (const entry of await session.findElements('[role="menuitem"]')) {
            if ((await session.elementText(entry)).includes('Planner file')) return entry;
          }
          return null;
        },
        { what: 'the planner file menu item' },
      );
      const imported = await probeClick(
        session,
        item,
        `return [...document.querySelectorAll('[data-cell]')].some((c) =>
           parseInt(c.dataset.cell, 10) > ${lastMember} && c.textContent !== '-');`,
        'import',
      );

      const load = loadavg()[0].toFixed(1);
      return [
        `${members} members x ${periods} periods, ${SKILLS} skills (${cellCount} cells drawn in the window); load average ${load}`,
        inputLine(
          '  draw of the grid when its view is shown, after Teams',
          drawsAfterTeams,
          DRAW_GOAL_FRAMES,
        ),
        inputLine(
          '  draw of the grid when its view is shown, after any view',
          draws,
          DRAW_GOAL_FRAMES,
        ),
        inputLine('  one arrow-key move', moves, INPUT_GOAL_FRAMES),
        inputLine('  keystroke in a cell to the redrawn cell', typing, INPUT_GOAL_FRAMES),
        '  opening each view from the planner:',
        ...VIEWS.map((view) => `  ${openingLine(view, openings[view])}`),
        `  import of the planner file, menu to its grid with values: ${imported.idle.toFixed(0)} ms ` +
          `(longest without a frame ${imported.longest.toFixed(0)} ms) — goal ${IMPORT_GOAL_MS / 1000} s: ` +
          `${imported.idle <= IMPORT_GOAL_MS ? 'met' : 'NOT met'}`,
      ];
    } finally {
      await app.close();
    }
  } finally {
    rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  }
}

it('views, grid and import in the desktop window', async () => {
  const lines: string[] = [];
  for (const { members, periods } of SIZES) lines.push(...(await measureSize(members, periods)));
  console.log(lines.join('\n'));
});
