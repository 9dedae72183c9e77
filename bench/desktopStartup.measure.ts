// Start-up of the desktop window, timed from the start of the process (the
// test build under Xvfb, launched by WebKitWebDriver) until the first frame
// that shows what the user waits for: a bare GTK window with a WebKitGTK web
// view until its empty page has loaded; Brenvale on an empty database until
// its welcome panel; Brenvale on the 200 x 52 and on the 1,000 x 104 planner
// until the grid shows values (goal: at most twice the bare web view). Runs alternate, so the machine's noise falls on all of them alike;
// prints medians in milliseconds and as multiples of the bare web view and of
// the empty database. Also the size of the start-up script as the host embeds
// it (Brotli at its highest quality) against its budget.
import { spawn } from 'node:child_process';
import { constants, brotliCompressSync } from 'node:zlib';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { it } from 'vitest';
import { seedBigPlanner } from '../e2e/bigPlanner';
import { clientOver } from '../e2e/support/bridge';
import { launchDesktopApp, startDisplay } from '../e2e/support/webkit-driver';
import { descendants } from './processTree';

const buildDir = process.env.BRENVALE_BUILD_DIR ?? 'build';
const binary = resolve(buildDir, 'host', 'brenvale-test');
const bareBinary = resolve(buildDir, 'bench', 'bare_web_view');
const RUNS = Number(process.env.STARTUP_RUNS ?? 5);

/** When the process started, in milliseconds since the epoch (to the kernel's 10 ms tick). */
function startedAt(pid: number): number {
  const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  // starttime, field 22 of the line, in clock ticks of 1/100 s since boot.
  const sinceBoot = Number(fields[19]) * 10;
  const uptime = Number(readFileSync('/proc/uptime', 'utf8').split(' ')[0]) * 1000;
  return Date.now() - uptime + sinceBoot;
}

function processStart(name: string): number {
  const found = descendants().find((p) => p.name === name);
  if (!found) throw new Error(`no running ${name}`);
  return startedAt(found.pid);
}

// Runs in the page: checks every frame until the probe holds, then waits for
// the frame after it (the one that paints it) and answers the wall-clock time.
const FIRST_FRAME_SHOWING = `
const probe = new Function(arguments[0]);
const done = arguments[arguments.length - 1];
const tick = () => {
  if (!probe()) return void requestAnimationFrame(tick);
  requestAnimationFrame(() => setTimeout(() => done(Date.now()), 0));
};
tick();`;

const WELCOME = `return document.body.innerText.includes('Welcome to Brenvale')`;
const GRID_WITH_VALUES = `return [...document.querySelectorAll('[data-cell]')].some((c) => c.textContent !== '-')`;

/** Milliseconds from the start of the app's process until the first frame showing `probe`. */
async function appStartUp(home: string, probe: string): Promise<number> {
  const app = await launchDesktopApp({ binary, home, keepHome: true });
  try {
    const shown = await app.session.executeAsync<number>(FIRST_FRAME_SHOWING, [probe]);
    return shown - processStart('brenvale-test');
  } finally {
    await app.close();
  }
}

/** Milliseconds from the start of the bare web view's process until its page has loaded. */
async function bareStartUp(): Promise<number> {
  const display = await startDisplay();
  const child = spawn(bareBinary, [], {
    env: { ...process.env, DISPLAY: display.display, NO_AT_BRIDGE: '1' },
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  try {
    const ready = await new Promise<number>((done, fail) => {
      child.stdout.on(
        'data',
        (chunk: Buffer) => chunk.toString().includes('ready') && done(Date.now()),
      );
      child.once('exit', () => fail(new Error('the bare web view ended before it was ready')));
    });
    return ready - startedAt(child.pid!);
  } finally {
    child.kill('SIGTERM');
    await display.stop();
  }
}

const SCRIPT_BUDGET_KB = 200;

/** The scripts and stylesheets that index.html loads, each with its size in KB as embedded. */
function startUpFiles(): { file: string; kb: number }[] {
  const dist = resolve('dist');
  const index = readFileSync(join(dist, 'index.html'), 'utf8');
  return [...index.matchAll(/(?:src|href)="\/?(assets\/[^"]+\.(?:js|css))"/g)].map(([, file]) => ({
    file,
    kb:
      brotliCompressSync(readFileSync(join(dist, file)), {
        params: {
          [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
          [constants.BROTLI_PARAM_LGWIN]: constants.BROTLI_MAX_WINDOW_BITS,
        },
      }).length / 1000,
  }));
}

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

it('start-up of the desktop window', async () => {
  const emptyHome = mkdtempSync(join(tmpdir(), 'brenvale-bench-startup-empty-'));
  const plannerHome = mkdtempSync(join(tmpdir(), 'brenvale-bench-startup-planner-'));
  const largeHome = mkdtempSync(join(tmpdir(), 'brenvale-bench-startup-large-'));
  try {
    // The empty database is created on the first start; time the later ones.
    await appStartUp(emptyHome, WELCOME);
    for (const [home, members, periods] of [
      [plannerHome, 200, 52],
      [largeHome, 1000, 104],
    ] as const) {
      const seeding = await launchDesktopApp({ binary, home, keepHome: true });
      try {
        await seedBigPlanner(
          clientOver((op, args) => seeding.session.invoke(op, args)),
          { members, periods },
        );
      } finally {
        await seeding.close();
      }
    }
    const times = {
      bare: [] as number[],
      empty: [] as number[],
      planner: [] as number[],
      large: [] as number[],
    };
    for (let run = 0; run < RUNS; run++) {
      times.bare.push(await bareStartUp());
      times.empty.push(await appStartUp(emptyHome, WELCOME));
      times.planner.push(await appStartUp(plannerHome, GRID_WITH_VALUES));
      times.large.push(await appStartUp(largeHome, GRID_WITH_VALUES));
    }
    const bare = median(times.bare);
    const empty = median(times.empty);
    const planner = median(times.planner);
    const large = median(times.large);
    const goal = (ms: number) =>
      `goal 2 x the bare web view: ${ms <= 2 * bare ? 'met' : 'NOT met'}`;
    const all = (values: number[]) => values.map((v) => v.toFixed(0)).join(', ');
    const files = startUpFiles();
    const scriptKb = files.filter((f) => f.file.endsWith('.js')).reduce((sum, f) => sum + f.kb, 0);
    console.log(
      [
        `from process start to the first frame showing it (median of ${RUNS}; load average ${loadavg()[0].toFixed(1)}):`,
        `  bare web view, empty page loaded: ${bare.toFixed(0)} ms [${all(times.bare)}]`,
        `  Brenvale, empty database, welcome panel: ${empty.toFixed(0)} ms = ${(empty / bare).toFixed(2)} x the bare web view [${all(times.empty)}]`,
        `  Brenvale, 200 x 52 planner, grid with values: ${planner.toFixed(0)} ms = ` +
          `${(planner / bare).toFixed(2)} x the bare web view, ${(planner / empty).toFixed(2)} x the empty database, ` +
          `${(planner / 1000).toFixed(2)} x 1 s [${all(times.planner)}] — ${goal(planner)}`,
        `  Brenvale, 1000 x 104 planner, grid with values: ${large.toFixed(0)} ms = ` +
          `${(large / bare).toFixed(2)} x the bare web view [${all(times.large)}] — ${goal(large)}`,
        `start-up script: ${scriptKb.toFixed(1)} KB Brotli = ${(scriptKb / SCRIPT_BUDGET_KB).toFixed(2)} x the budget of ${SCRIPT_BUDGET_KB} KB ` +
          `[${files.map((f) => `${f.file} ${f.kb.toFixed(1)} KB`).join(', ')}]`,
      ].join('\n'),
    );
  } finally {
    for (const home of [emptyHome, plannerHome, largeHome])
      rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  }
});
