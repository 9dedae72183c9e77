// Memory of the desktop application measured from outside: the resident set
// (and the proportional set, which counts shared pages once) of the host
// process and of the web and network processes it starts, summed, next to a
// bare GTK window holding one WebKitGTK web view on the same kind of display.
// Brenvale idle on an empty database, then on the 200 x 52 planner and on the
// 1,000 x 104 planner right after start, after each view in turn and back on
// the planner; each as the difference to the bare web view. The goal is read
// on the proportional set (shared pages counted once), the resident set beside it.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { it } from 'vitest';
import { seedBigPlanner } from '../e2e/bigPlanner';
import { clientOver } from '../e2e/support/bridge';
import {
  launchDesktopApp,
  startDisplay,
  waitFor,
  type WebKitSession,
} from '../e2e/support/webkit-driver';
import { viewDrawn } from './desktopProbe';
import { cpuSecondsOf, descendants, memoryOf, type ProcessInfo } from './processTree';

const buildDir = process.env.BRENVALE_BUILD_DIR ?? 'build';
const binary = resolve(buildDir, 'host', 'brenvale-test');
const bareBinary = resolve(buildDir, 'bench', 'bare_web_view');
const VIEWS = ['Teams', 'Projects', 'Absences', 'Skills', 'Categories', 'Dashboard'];
/** How far every view may take the footprint (proportional) above the planner's right after start. */
const SIZES = [
  { members: 200, periods: 52, goalMib: 150 },
  { members: 1000, periods: 104, goalMib: 250 },
];

const sleep = (ms: number) => new Promise<void>((done) => setTimeout(done, ms));

interface Footprint {
  /** KiB, summed over the processes. */
  rss: number;
  pss: number;
  /** Resident set of each process, KiB, by its name. */
  parts: Record<string, number>;
}

/** The process and what it started (the web and network processes). */
function processGroup(name: string): ProcessInfo[] {
  const root = descendants().find((p) => p.name === name);
  if (!root) throw new Error(`no running ${name}`);
  return [root, ...descendants(root.pid)];
}

function footprint(name: string): Footprint {
  const result: Footprint = { rss: 0, pss: 0, parts: {} };
  for (const info of processGroup(name)) {
    const { rss, pss } = memoryOf(info.pid);
    result.rss += rss;
    result.pss += pss;
    result.parts[info.name] = (result.parts[info.name] ?? 0) + rss;
  }
  return result;
}

/** CPU each process of the group uses while nobody touches the window, as a share of one core. */
async function cpuOver(name: string, seconds: number): Promise<Record<string, number>> {
  const used = () => {
    const byName: Record<string, number> = {};
    for (const p of processGroup(name))
      byName[p.name] = (byName[p.name] ?? 0) + cpuSecondsOf(p.pid);
    return byName;
  };
  const start = used();
  await sleep(seconds * 1000);
  const end = used();
  return Object.fromEntries(
    Object.entries(end).map(([process, cpu]) => [process, (cpu - (start[process] ?? 0)) / seconds]),
  );
}

const total = (shares: Record<string, number>) =>
  Object.values(shares).reduce((sum, share) => sum + share, 0);

/**
 * Idle CPU: once the work a start or a view left behind (the last loads, the
 * script engine's collection of what the view dropped) has ended, that is
 * from the first 5-second window under 5 % of one core (at most 60 s on).
 */
async function idleCpu(
  name: string,
  seconds = 20,
): Promise<{ shares: Record<string, number>; after: number }> {
  let after = 0;
  while (after < 60 && total(await cpuOver(name, 5)) >= 0.05) after += 5;
  return { shares: await cpuOver(name, seconds), after: after + 5 };
}

function describeCpu(what: string, shares: Record<string, number>): string {
  const parts = Object.entries(shares)
    .map(([name, share]) => `${name} ${(share * 100).toFixed(1)} %`)
    .join(', ');
  return `  ${what}: ${(total(shares) * 100).toFixed(1)} % of one core [${parts}]`;
}

/** The footprint once it has stopped changing by more than 1 % over two seconds. */
async function settled(name: string): Promise<Footprint> {
  let last = footprint(name);
  for (let i = 0; i < 10; i++) {
    await sleep(2000);
    const now = footprint(name);
    const still = Math.abs(now.rss - last.rss) < last.rss * 0.01;
    last = now;
    if (still) break;
  }
  return last;
}

const mib = (kib: number) => `${(kib / 1024).toFixed(0)} MiB`;
const change = (kib: number) => `${kib < 0 ? '-' : '+'} ${mib(Math.abs(kib))}`;

function describe(what: string, f: Footprint, bare?: Footprint): string {
  const parts = Object.entries(f.parts)
    .map(([name, kib]) => `${name} ${mib(kib)}`)
    .join(', ');
  const versus = bare
    ? ` = bare web view + ${mib(f.rss - bare.rss)} (proportional: + ${mib(f.pss - bare.pss)})`
    : ` (proportional ${mib(f.pss)})`;
  const ratio = bare ? `, ${(f.rss / bare.rss).toFixed(2)} x the bare web view` : '';
  return `${what}: ${mib(f.rss)}${versus}${ratio} [${parts}]`;
}

async function measureBareWebView(): Promise<{ bare: Footprint; idle: Record<string, number> }> {
  const display = await startDisplay();
  const child = spawn(bareBinary, [], {
    env: { ...process.env, DISPLAY: display.display, NO_AT_BRIDGE: '1' },
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  try {
    await new Promise<void>((ready, fail) => {
      child.stdout.on('data', (chunk: Buffer) => chunk.toString().includes('ready') && ready());
      child.once('exit', () => fail(new Error('the bare web view ended before it was ready')));
    });
    const bare = await settled('bare_web_view');
    return { bare, idle: (await idleCpu('bare_web_view')).shares };
  } finally {
    child.kill('SIGTERM');
    await display.stop();
  }
}

function bodyText(session: WebKitSession): Promise<string> {
  return session.execute<string>('return document.body.innerText');
}

async function gridShown(session: WebKitSession): Promise<void> {
  await waitFor(
    () =>
      session.execute<boolean>(
        `return [...document.querySelectorAll('[data-cell]')].some((c) => c.textContent !== '-')`,
      ),
    { what: 'the grid with values', attempts: 1200 },
  );
}

async function showView(session: WebKitSession, label: string, members: number): Promise<void> {
  const clicked = await session.execute<boolean>(
    `const button = [...document.querySelectorAll('nav[aria-label="Views"] button')]
       .find((b) => b.textContent.trim() === arguments[0]);
     button?.click();
     return !!button;`,
    [label],
  );
  if (!clicked) throw new Error(`no view button "${label}"`);
  await waitFor(
    () =>
      session.execute<boolean>(
        `return document.querySelector('nav[aria-label="Views"] [aria-current="page"]')?.textContent.trim() === arguments[0]`,
        [label],
      ),
    { what: `the ${label} view` },
  );
  // Let the view load its data and draw all of it (the planner has no skills).
  await waitFor(() => session.execute<boolean>(viewDrawn(label, members, 0)), {
    what: `the ${label} view's data`,
    attempts: 2400,
  });
}

/** The planner of one size from a fresh start, after every view and back; its lines. */
async function measurePlanner(
  bare: Footprint,
  size: (typeof SIZES)[number],
  withIdle: boolean,
): Promise<string[]> {
  const { members, periods, goalMib } = size;
  const name = `${members} x ${periods} planner`;
  const lines: string[] = [];
  const home = mkdtempSync(join(tmpdir(), 'brenvale-bench-memory-'));
  try {
    let app = await launchDesktopApp({ binary, home, keepHome: true });
    await app.session.waitFor(async () => (await bodyText(app.session)).includes('Brenvale'));
    if (withIdle)
      lines.push(describe('Brenvale idle, empty database', await settled('brenvale-test'), bare));
    const bridge = clientOver((op, args) => app.session.invoke(op, args));
    await seedBigPlanner(bridge, { members, periods });
    await app.close();

    app = await launchDesktopApp({ binary, home, keepHome: true });
    try {
      const { session } = app;
      await gridShown(session);
      const afterStart = await settled('brenvale-test');
      lines.push(describe(`${name} after start`, afterStart, bare));
      if (withIdle) {
        const startIdle = await idleCpu('brenvale-test');
        lines.push(
          describeCpu(
            `idle CPU over 20 s after start (quiet ${startIdle.after} s after)`,
            startIdle.shares,
          ),
        );
      }
      let before = afterStart;
      for (const view of VIEWS) {
        await showView(session, view, members);
        const now = await settled('brenvale-test');
        lines.push(
          `  after ${view}: ${change(now.pss - before.pss)} (resident ${change(now.rss - before.rss)})`,
        );
        before = now;
      }
      const afterEvery = before;
      lines.push(describe(`${name} after every view`, afterEvery, bare));
      await showView(session, 'Planner', members);
      await gridShown(session);
      const back = await settled('brenvale-test');
      lines.push(describe('back on the planner after every view', back, bare));
      if (withIdle) {
        // What the script engine collects once the page has been left alone a while.
        const backIdle = await idleCpu('brenvale-test', 30);
        lines.push(
          describeCpu(
            `idle CPU over 30 s back on the planner (quiet ${backIdle.after} s after)`,
            backIdle.shares,
          ),
        );
        lines.push(describe('  and 30 s later', footprint('brenvale-test'), bare));
      }
      const growth = afterEvery.pss - afterStart.pss;
      // The goal is read on the footprint right after the last view, not on a later, lower one.
      lines.push(
        `growth over every view, proportional: ${change(growth)} (resident ${change(afterEvery.rss - afterStart.rss)}; ` +
          `back on the planner ${change(back.pss - afterStart.pss)}); load average ${loadavg()[0].toFixed(1)} — ` +
          `goal, "after every view" at most ${goalMib} MiB (proportional) above "after start": ` +
          `${growth <= goalMib * 1024 ? 'met' : 'NOT met'}`,
      );
    } finally {
      await app.close();
    }
  } finally {
    rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  }
  return lines;
}

it('memory of the desktop window against a bare web view', async () => {
  const { bare, idle: bareIdle } = await measureBareWebView();
  const lines: string[] = [
    describe('bare GTK window with a WebKitGTK web view', bare),
    describeCpu('its idle CPU over 20 s', bareIdle),
  ];
  for (const [i, size] of SIZES.entries())
    lines.push(...(await measurePlanner(bare, size, i === 0)));
  console.log(lines.join('\n'));
});
