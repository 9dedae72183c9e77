// The host's own cost in the engine that ships: the test build of the desktop
// binary under Xvfb (WebKitWebDriver), on the 200 x 52 planner. The page
// awaits blocks of calls, one after the other (WebKit rounds
// performance.now() to whole milliseconds, so a block is timed and its mean
// taken); blocks of the operations alternate, so that the machine's noise
// falls on all of them alike. The p50 comes from blocks of 100 calls (a mean
// to 0.01 ms), the p99 from blocks of 20, which let a slow call show. Prints
// each SQL call as a multiple of `app.getVersion`, the cheapest bridge call.
import { loadavg } from 'node:os';
import { resolve } from 'node:path';
import { it } from 'vitest';
import { seedBigPlanner } from '../e2e/bigPlanner';
import { clientOver } from '../e2e/support/bridge';
import { launchDesktopApp } from '../e2e/support/webkit-driver';

const binary = resolve(process.env.BRENVALE_BUILD_DIR ?? 'build', 'host', 'brenvale-test');
/** Blocks for the median and for the tail: [calls per block, rounds]. */
const MEDIAN_BLOCKS = [100, 100] as const;
const TAIL_BLOCKS = [20, 300] as const;
/** The goals: a SQL call at p50 within 1.5 x `app.getVersion`, and under 1 ms at p99. */
const GOAL_RATIO = 1.5;
const GOAL_P99_MS = 1;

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
    const measure = async ([block, rounds]: readonly [number, number]) => {
      const answer = await session.executeAsync<{ ok?: Timings; error?: string }>(MEASURE, [
        key,
        target,
        block,
        rounds,
      ]);
      if (!answer.ok) throw new Error(answer.error);
      return answer.ok;
    };
    const medians = await measure(MEDIAN_BLOCKS);
    const tails = await measure(TAIL_BLOCKS);
    const base = quantile(medians['app.getVersion'], 0.5);
    const lines = OPERATIONS.map((name) => {
      const p50 = quantile(medians[name], 0.5);
      const p99 = quantile(tails[name], 0.99);
      const ratio = p50 / base;
      const met = ratio <= GOAL_RATIO && p99 < GOAL_P99_MS;
      const goal =
        name === 'app.getVersion'
          ? ''
          : `; goal ${GOAL_RATIO} x and p99 under ${GOAL_P99_MS} ms: ${met ? 'met' : 'not met'}`;
      return `${name}: p50 ${p50.toFixed(3)} ms = ${ratio.toFixed(2)} x app.getVersion, p99 ${p99.toFixed(3)} ms${goal}`;
    });
    console.log(
      [
        `desktop window, p50 of ${MEDIAN_BLOCKS[1]} blocks of ${MEDIAN_BLOCKS[0]} awaited calls, p99 of ${TAIL_BLOCKS[1]} blocks of ${TAIL_BLOCKS[0]}; load average ${loadavg()[0].toFixed(1)}`,
        ...lines,
      ].join('\n'),
    );
  } finally {
    await app.close();
  }
});
