// The host's own cost in the engine that ships: the test build of the desktop
// binary under Xvfb (WebKitWebDriver), on the 200 x 52 planner. The page
// awaits blocks of 20 calls, one after the other (WebKit rounds
// performance.now() to whole milliseconds, so a block is timed and its mean
// taken); blocks of the operations alternate, so that the machine's noise
// falls on all of them alike. Prints p50 and p99 of the block means, and each
// SQL call as a multiple of `app.getVersion`, the cheapest bridge call.
import { loadavg } from 'node:os';
import { resolve } from 'node:path';
import { it } from 'vitest';
import { seedBigPlanner } from '../e2e/bigPlanner';
import { clientOver } from '../e2e/support/bridge';
import { launchDesktopApp } from '../e2e/support/webkit-driver';

const binary = resolve(process.env.BRENVALE_BUILD_DIR ?? 'build', 'host', 'brenvale-test');
const BLOCK = 20;
const ROUNDS = 300;

type Timings = Record<string, number[]>;
const OPERATIONS = ['app.getVersion', 'sql.select (one row)', 'sql.execute (upsert)'];

function quantile(values: number[], q: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

// Runs in the page: the bridge's own message handler, as the page's bindings use it.
const MEASURE = `
const [key, target, block, rounds] = arguments;
const done = arguments[arguments.length - 1];
const bridge = window.webkit.messageHandlers.bridge;
// As the page's own bindings call: JSON text out, JSON text back.
const call = (op, args) => bridge.postMessage(JSON.stringify({ op, args })).then(JSON.parse);
const [memberId, periodId, categoryId] = target;
let percentage = 0;
const calls = {
  'app.getVersion': () => call('app.getVersion', {}),
  'sql.select (one row)': () =>
    call('sql.select', {
      key,
      sql: 'SELECT * FROM allocations WHERE member_id = $1 AND period_id = $2 AND category_id = $3',
      values: [memberId, periodId, categoryId],
    }),
  'sql.execute (upsert)': () =>
    call('sql.execute', {
      key,
      sql:
        'INSERT INTO allocations (member_id, period_id, category_id, percentage) VALUES ($1, $2, $3, $4) ' +
        'ON CONFLICT(member_id, period_id, category_id) DO UPDATE SET percentage = $4',
      values: [memberId, periodId, categoryId, (percentage++ % 90) + 1],
    }),
};
(async () => {
  const times = Object.fromEntries(Object.keys(calls).map((name) => [name, []]));
  for (let round = 0; round < rounds; round++) {
    for (const [name, run] of Object.entries(calls)) {
      const start = performance.now();
      for (let i = 0; i < block; i++) await run();
      times[name].push((performance.now() - start) / block);
    }
  }
  done({ ok: times });
})().catch((error) => done({ error: String(error) }));
`;

it('bridge calls in the desktop window', async () => {
  const app = await launchDesktopApp({ binary });
  try {
    const { session } = app;
    await session.setTimeouts({ script: 600_000 });
    await session.waitFor(() =>
      session.execute<boolean>('return !!document.querySelector("header")'),
    );
    const bridge = clientOver((op, args) => session.invoke(op, args));
    const big = await seedBigPlanner(bridge, { members: 200, periods: 52 });
    const [{ id: categoryId }] = await bridge.select<{ id: number }>(
      "SELECT id FROM allocation_categories WHERE name = 'BAU'",
    );
    const target = [big.memberIds[100], big.periodIds[26], categoryId];
    const key = await bridge.call<string>('sql.load', { url: 'sqlite:brenvale.db' });
    const answer = await session.executeAsync<{ ok?: Timings; error?: string }>(MEASURE, [
      key,
      target,
      BLOCK,
      ROUNDS,
    ]);
    if (!answer.ok) throw new Error(answer.error);
    const times = answer.ok;
    const base = quantile(times['app.getVersion'], 0.5);
    const lines = OPERATIONS.map((name) => {
      const blocks = times[name];
      const p50 = quantile(blocks, 0.5);
      const p99 = quantile(blocks, 0.99);
      return `${name}: p50 ${p50.toFixed(3)} ms = ${(p50 / base).toFixed(2)} x app.getVersion, p99 ${p99.toFixed(3)} ms`;
    });
    console.log(
      [
        `desktop window, ${ROUNDS} blocks of ${BLOCK} awaited calls each; load average ${loadavg()[0].toFixed(1)}`,
        ...lines,
      ].join('\n'),
    );
  } finally {
    await app.close();
  }
});
