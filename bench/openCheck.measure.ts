// What checking the database at every open costs (SQLite's quick check, which
// reads every page) on the 200 x 52 planner, through the dev host: the check
// as a multiple of reading all the planner's allocations once, and the open
// (`sql.load`) of that database against the open of an empty one.
import { mkdir, mkdtemp, rm, stat } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { it } from 'vitest';
import { seedBigPlanner } from '../e2e/bigPlanner';
import { clientOver } from '../e2e/support/bridge';
import { startDevhost, type DevhostDirs } from '../web/test-support/devhost';

const URL = 'sqlite:brenvale.db';
const ROUNDS = 15;

const median = (values: number[]) => [...values].sort((a, b) => a - b)[values.length >> 1];

async function timed(work: () => Promise<unknown>): Promise<number> {
  const start = performance.now();
  await work();
  return performance.now() - start;
}

/** One start on the folders: the open, the check and the read, each timed. */
async function start(dirs: DevhostDirs) {
  const host = await startDevhost(dirs);
  try {
    const call = (op: string, args: Record<string, unknown>) => host.transport.call(op, args);
    const load = await timed(() => call('sql.load', { url: URL }));
    const select = (sql: string) => call('sql.select', { key: URL, sql, values: [] });
    const check = await timed(() => select('PRAGMA quick_check'));
    const read = await timed(() =>
      select('SELECT member_id, period_id, category_id, percentage FROM allocations'),
    );
    return { load, check, read };
  } finally {
    await host.stop();
  }
}

it('the database check at open', async () => {
  const root = await mkdtemp(join(tmpdir(), 'brenvale-open-check-'));
  const folders = async (name: string): Promise<DevhostDirs> => {
    const dirs = { configDir: join(root, name, 'config'), homeDir: join(root, name, 'home') };
    await mkdir(dirs.configDir, { recursive: true });
    await mkdir(dirs.homeDir, { recursive: true });
    return dirs;
  };
  const emptyDirs = await folders('empty');
  const bigDirs = await folders('big');
  const empty = await startDevhost(emptyDirs);
  const big = await startDevhost(bigDirs);
  try {
    await empty.transport.call('sql.load', { url: URL });
    const bridge = clientOver((op, args) => big.transport.call(op, args ?? {}) as Promise<never>);
    await seedBigPlanner(bridge, { members: 200, periods: 52 });
  } finally {
    await empty.stop();
    await big.stop();
  }
  const size = (await stat(join(bigDirs.configDir, 'brenvale.db'))).size;
  const rounds = { emptyLoad: [] as number[], load: [] as number[], check: [] as number[] };
  const reads: number[] = [];
  for (let round = 0; round < ROUNDS; round++) {
    rounds.emptyLoad.push((await start(emptyDirs)).load);
    const { load, check, read } = await start(bigDirs);
    rounds.load.push(load);
    rounds.check.push(check);
    reads.push(read);
  }
  await rm(root, { recursive: true, force: true });
  const check = median(rounds.check);
  const read = median(reads);
  console.log(
    [
      `200 x 52 planner, ${(size / 1e6).toFixed(1)} MB, median of ${ROUNDS} starts:`,
      `the quick check ${check.toFixed(1)} ms = ${(check / read).toFixed(2)} x reading all its allocations once (${read.toFixed(1)} ms)`,
      `sql.load (open, check, migrations) ${median(rounds.load).toFixed(1)} ms, against ${median(rounds.emptyLoad).toFixed(1)} ms for an empty database`,
    ].join('\n'),
  );
});
