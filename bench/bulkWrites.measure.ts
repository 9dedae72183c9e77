// Bulk work on the 200 x 52 planner in the desktop window (the test build under
// WebKitWebDriver): importing its planner file through the Import menu, its
// first leave derivation, Fill All Periods for one member, and Add period with
// auto-fill. For each: the bridge calls it made and its time, as a multiple of
// one bridge round trip measured in the same window in the same run.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { it } from 'vitest';
import { launchDesktopApp, waitFor, type WebKitSession } from '../e2e/support/webkit-driver';
import { bigPlannerFile } from './bigPlannerFile';

const binary = resolve(process.env.BRENVALE_BUILD_DIR ?? 'build', 'host', 'brenvale-test');
const ELEMENT_KEY = 'element-6066-11e4-a52e-4f735466cecf';

/** One bridge call the page made, as the recorder saw it (page clock, ms). */
interface Call {
  op: string;
  sql: string;
  start: number;
  end: number | null;
}

// Wraps the bridge handler's postMessage, which the page's transport looks up
// on every call, to record each call with its start and answer times.
const RECORDER = `
  const handler = window.webkit.messageHandlers.bridge;
  if (!window.__calls) {
    window.__calls = [];
    const post = handler.postMessage.bind(handler);
    handler.postMessage = (raw) => {
      // The page posts its messages as JSON text; tests may post objects.
      const message = typeof raw === 'string' ? JSON.parse(raw) : raw;
      const call = { op: message.op, sql: String((message.args && message.args.sql) || '').slice(0, 120),
        start: performance.now(), end: null };
      window.__calls.push(call);
      const answer = post(raw);
      answer.then(() => { call.end = performance.now(); }, () => { call.end = performance.now(); });
      return answer;
    };
  }
  return true;`;

/** Arms a probe: the time of the next trusted pointer press, and of the first toast with `text`. */
const ARM = `
  const text = arguments[0];
  window.__probe = { t0: null, t1: null };
  addEventListener('pointerdown', (e) => { if (e.isTrusted) window.__probe.t0 = performance.now(); },
    { capture: true, once: true });
  const seen = () => [...document.querySelectorAll('[data-sonner-toast]')].some((t) => t.textContent.includes(text));
  const observer = new MutationObserver(() => {
    if (window.__probe.t0 !== null && seen()) { window.__probe.t1 = performance.now(); observer.disconnect(); }
  });
  observer.observe(document.body, { childList: true, subtree: true, characterData: true });
  return true;`;

async function calls(session: WebKitSession): Promise<Call[]> {
  return session.execute<Call[]>('return window.__calls;');
}

/** Waits until no call is open and none started for `quietMs`. */
async function settle(session: WebKitSession, quietMs = 700): Promise<void> {
  await waitFor(
    () =>
      session.execute<boolean>(
        'const c = window.__calls; const now = performance.now();' +
          'return c.every((x) => x.end !== null) && (c.length === 0 || now - Math.max(...c.map((x) => x.end)) > arguments[0]);',
        [quietMs],
      ),
    { what: 'the page to settle', attempts: 600 },
  );
}

async function element(session: WebKitSession, selector: string, label: string): Promise<string> {
  const found = await waitFor(
    () =>
      session.execute<Record<string, string> | null>(
        `return [...document.querySelectorAll(arguments[0])].find((e) =>
           e.textContent.trim() === arguments[1] || e.getAttribute('aria-label') === arguments[1]) ?? null;`,
        [selector, label],
      ),
    { what: `${selector} "${label}"`, attempts: 600 },
  );
  return found[ELEMENT_KEY];
}

async function click(session: WebKitSession, selector: string, label: string): Promise<void> {
  await session.click(await element(session, selector, label));
}

/** Runs an action armed for its toast; its time from the press and the calls made meanwhile. */
async function measured(
  session: WebKitSession,
  toast: string,
  act: () => Promise<void>,
): Promise<{ t0: number; ms: number; made: Call[]; index: number }> {
  await settle(session);
  const before = (await calls(session)).length;
  await session.execute(ARM, [toast]);
  await act();
  const probe = await waitFor(
    () =>
      session.execute<{ t0: number; t1: number } | null>(
        'const p = window.__probe; return p.t1 !== null ? p : null;',
      ),
    { what: `the toast "${toast}"`, attempts: 1200 },
  );
  const made = (await calls(session)).slice(before).filter((c) => c.start <= probe.t1);
  return { t0: probe.t0, ms: probe.t1 - probe.t0, made, index: before };
}

it('bulk writes of the 200 x 52 planner in the desktop window', async () => {
  const app = await launchDesktopApp({ binary });
  try {
    const session = app.session;
    await session.setTimeouts({ script: 120_000 });
    await waitFor(() => session.execute<boolean>('return !!document.querySelector("header")'), {
      what: 'the page',
    });
    await waitFor(() => session.execute<boolean>(RECORDER), { what: 'the bridge recorder' });

    // One round trip: the mean of blocks of awaited one-row selects (the page's clock is coarse).
    const roundTrip = await session.executeAsync<number>(
      `const done = arguments[arguments.length - 1];
       (async () => {
         const bridge = window.webkit.messageHandlers.bridge;
         const key = await bridge.postMessage({ op: 'sql.load', args: { url: 'sqlite:brenvale.db' } });
         const means = [];
         for (let block = 0; block < 15; block++) {
           const t = performance.now();
           for (let i = 0; i < 20; i++) await bridge.postMessage({ op: 'sql.select', args: { key, sql: 'SELECT 1', values: [] } });
           means.push((performance.now() - t) / 20);
         }
         means.sort((a, b) => a - b);
         done(means[Math.floor(means.length / 2)]);
       })();`,
    );

    // Leave not yet derived: the first derivation, measured below, has all of it to write.
    const file = bigPlannerFile(200, 52, { leave: 'none' });
    const size = file.planner.departments
      .flatMap((d) => d.teams)
      .flatMap((t) => t.members)
      .reduce((n, m) => n + m.allocations.length, 0);
    const path = join(app.home, 'Big plan.brvx');
    writeFileSync(path, JSON.stringify(file));
    const dialogs = join(app.configDir, 'test-dialogs');
    mkdirSync(dialogs, { recursive: true });
    writeFileSync(join(dialogs, 'answers.json'), JSON.stringify([path]));

    const imported = await measured(session, 'Planner imported', async () => {
      await click(session, 'button', 'Import');
      await click(session, '[role=menuitem]', 'Planner file (.brvx)');
    });
    if (process.env.BENCH_TRACE) {
      console.log(
        (await calls(session))
          .filter((c) => c.start >= imported.t0)
          .map(
            (c) =>
              `${(c.start - imported.t0).toFixed(0)} +${((c.end ?? 0) - c.start).toFixed(0)} ${c.op} ${c.sql.slice(0, 50)}`,
          )
          .join('\n'),
      );
    }
    const stores = imported.made.filter((c) => c.sql.startsWith('BEGIN IMMEDIATE'));

    // The first derivation ran in the new planner's load chain: its read of
    // what is stored and its write.
    await settle(session);
    const all = await calls(session);
    const read = all.find((c) => c.sql.includes('json_group_array(tm.id)'));
    const write = all.find(
      (c) => read && c.start > read.start && c.sql.startsWith('BEGIN IMMEDIATE'),
    );
    const derivation = [read, write].filter((c): c is Call => c !== undefined);
    const derivationMs = (write?.end ?? NaN) - (read?.start ?? NaN);
    const storedMs = stores.length > 0 ? stores[0].end! - imported.t0 : NaN;
    const storeMs = stores.length > 0 ? stores[0].end! - stores[0].start : NaN;

    const [member] = await session.invoke<{ id: number }[]>('sql.select', {
      key: 'sqlite:brenvale.db',
      sql:
        'SELECT m.id FROM team_members m JOIN teams t ON m.team_id = t.id ' +
        'JOIN departments d ON t.department_id = d.id ORDER BY d.sort_order, t.sort_order, m.sort_order LIMIT 1',
      values: [],
    });
    const filled = await measured(session, 'Applied to all 52 periods', async () => {
      await waitFor(
        () =>
          session.execute<boolean>(
            `const cell = document.querySelector('[data-cell^="' + arguments[0] + '-"]');
             if (!cell) return false;
             const r = cell.getBoundingClientRect();
             cell.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true,
               clientX: r.left + 5, clientY: r.top + 5 }));
             return true;`,
            [member.id],
          ),
        { what: "a cell of the first member's row" },
      );
      await click(session, '[role=menuitem]', 'Fill All Periods');
    });
    // The toast comes at once; the fill is done when its write has answered.
    await settle(session);
    const fillCalls = (await calls(session)).slice(filled.index);
    const fillMs = Math.max(...fillCalls.map((c) => c.end ?? 0)) - filled.t0;

    const added = await measured(session, 'Added Sprint 53', async () => {
      await click(session, 'button', 'Add period');
    });

    const trips = (ms: number) => `${(ms / roundTrip).toFixed(0)} round trips`;
    console.log(
      [
        `planner file: 200 members x 52 periods, ${size} allocations, ${(JSON.stringify(file).length / 1e6).toFixed(1)} MB`,
        `one bridge round trip in the desktop window: ${roundTrip.toFixed(2)} ms (median of 15 means of 20)`,
        `import of the planner file, Import menu to the planner stored: ${storedMs.toFixed(0)} ms = ${trips(storedMs)} ` +
          `(the write itself ${storeMs.toFixed(0)} ms, ${stores.length} call); to "Planner imported": ` +
          `${imported.ms.toFixed(0)} ms = ${trips(imported.ms)}, ${imported.made.length} bridge calls ` +
          '(the panel, the file, the write, the reloads of planners, skills, categories and the organisation, ' +
          "and the new planner's own loads, which run at the same time)",
        `first leave derivation: ${derivationMs.toFixed(0)} ms = ${trips(derivationMs)}; ${derivation.length} bridge calls ` +
          '(its read of what is stored, its write)',
        `Fill All Periods for one member, menu to stored: ${fillMs.toFixed(0)} ms = ${trips(fillMs)}; ` +
          `${fillCalls.length} bridge calls`,
        `Add period with auto-fill, click to "Added Sprint 53": ${added.ms.toFixed(0)} ms = ${trips(added.ms)}; ${added.made.length} bridge calls`,
      ].join('\n'),
    );
  } finally {
    await app.close();
  }
});
