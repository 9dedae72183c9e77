// `npm run dev` as a developer uses it: Vite's dev server with a dev host behind
// it, opened at the address it prints, keeping its data in the folder it names.
import { spawn, type ChildProcess } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { expect, onTestFinished, test } from 'vitest';
import {
  freshDirs,
  newContext,
  removeDirs,
  shareBrowser,
  visible,
  waitPastLoading,
} from './support';

const browser = shareBrowser();

/** Resolves with the first output line that matches, rejects when the process ends first. */
function lineOf(child: ChildProcess, pattern: RegExp): Promise<RegExpExecArray> {
  return new Promise((resolveLine, reject) => {
    const output: string[] = [];
    createInterface({ input: child.stdout! }).on('line', (line) => {
      output.push(line);
      const found = pattern.exec(line);
      if (found) resolveLine(found);
    });
    child.once('exit', (code) =>
      reject(
        new Error(`npm run dev ended (${code}) before printing ${pattern}:\n${output.join('\n')}`),
      ),
    );
  });
}

/** Whether any process of the group is still running. */
function groupAlive(group: number): boolean {
  try {
    process.kill(-group, 0);
    return true;
  } catch {
    return false;
  }
}

test('npm run dev serves the page with the bridge of a dev host on the data folder it names', async () => {
  const dirs = await freshDirs();
  const dev = spawn('npm', ['run', '--silent', 'dev'], {
    env: { ...process.env, BRENVALE_DEV_DATA: dirs.root },
    stdio: ['ignore', 'pipe', 'inherit'],
    detached: true, // its own process group: nothing it starts outlives the test
  });
  const ended = new Promise<void>((resolveEnd) => dev.once('exit', () => resolveEnd()));
  onTestFinished(async () => {
    if (groupAlive(dev.pid!)) process.kill(-dev.pid!, 'SIGKILL');
    await removeDirs(dirs.root);
  });

  const [, pageUrl] = await lineOf(dev, /Brenvale: (\S+#token=\S+)/);
  const context = await newContext(browser());
  const page = await context.newPage();
  // The first start after a change of the dependencies bundles them first.
  await page.goto(pageUrl, { timeout: 90_000 });
  await waitPastLoading(page);
  await visible(page.getByText('Welcome to Brenvale'));
  await context.close();
  expect(existsSync(join(dirs.root, 'config', 'brenvale.db'))).toBe(true);

  // Ctrl+C in its terminal stops the dev server and its dev host: nothing is left running.
  process.kill(-dev.pid!, 'SIGINT');
  await ended;
  await expect.poll(() => groupAlive(dev.pid!)).toBe(false);
});
