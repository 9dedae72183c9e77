// Starts the dev host for one end-to-end test: a fresh configuration and home
// directory (or the ones of an earlier run, to test a restart), a random port,
// its own process group so that nothing it starts outlives the test.
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { bridgeClient, type BridgeClient } from './bridge';

export interface DevhostDirs {
  /** The application configuration directory: brenvale.db and its backups live here. */
  configDir: string;
  /** The user's home folder (the scope of file writes). */
  homeDir: string;
}

export interface Devhost extends DevhostDirs {
  url: string;
  token: string;
  /** The address a browser opens: the page with the token in its fragment. */
  pageUrl: string;
  /** Bridge calls from the test itself (seeding, checking what was stored). */
  bridge: BridgeClient;
  /** What the opener was handed: URLs opened, paths revealed (the dev host launches nothing). */
  opened(): Promise<{ urls: string[]; revealed: string[] }>;
  /** How many restarts the page asked for (the dev host counts them instead). */
  relaunches(): Promise<number>;
  /** Everything the host wrote to standard error, for failure messages. */
  stderr(): string;
  /** Queues answers for the next open and save panels: a path, several paths, or null (cancelled). */
  pushDialogAnswers(answers: DialogAnswer[]): Promise<void>;
  /** The panels the page asked for so far, with the options it passed. */
  dialogRequests(): Promise<DialogRequest[]>;
  /** Stops the host; the directories stay (see `removeDirs`). */
  stop(): Promise<void>;
}

export type DialogAnswer = string | string[] | null;

export interface DialogRequest {
  kind: 'open' | 'save';
  options: Record<string, unknown>;
}

/** One call of the dev host's test hooks; resolves with the answer's `ok`. */
async function testHook(url: string, token: string, path: string, body?: unknown) {
  const response = await fetch(`${url}${path}`, {
    method: body === undefined ? 'GET' : 'POST',
    headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${token}` },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const answer = (await response.json()) as { ok?: unknown; error?: string };
  if (!response.ok) throw new Error(`${path}: ${answer.error ?? response.status}`);
  return answer.ok ?? null;
}

export function devhostBinary(): string {
  if (process.env.BRENVALE_DEVHOST) return resolve(process.env.BRENVALE_DEVHOST);
  return resolve(process.env.BRENVALE_BUILD_DIR ?? 'build', 'host', 'brenvale-devhost');
}

export function distDir(): string {
  return resolve(process.env.BRENVALE_DIST ?? 'dist');
}

/** A fresh pair of directories under the system's temporary folder. */
export async function freshDirs(): Promise<DevhostDirs & { root: string }> {
  const root = await mkdtemp(join(tmpdir(), 'brenvale-e2e-'));
  const configDir = join(root, 'config');
  const homeDir = join(root, 'home');
  await mkdir(configDir);
  await mkdir(homeDir);
  return { root, configDir, homeDir };
}

export async function removeDirs(root: string): Promise<void> {
  await rm(root, { recursive: true, force: true });
}

const BANNER = /BRENVALE_DEVHOST (http:\/\/\S+) (\S+)/;
const START_TIMEOUT_MS = 20_000;
const STOP_GRACE_MS = 5_000;

function waitForBanner(
  child: ChildProcess,
  stderr: () => string,
): Promise<{ url: string; token: string }> {
  return new Promise((resolveBanner, reject) => {
    let out = '';
    const timer = setTimeout(() => {
      reject(new Error(`dev host printed no banner in time; stderr: ${stderr()}`));
    }, START_TIMEOUT_MS);
    const onExit = (code: number | null, signal: string | null) => {
      clearTimeout(timer);
      reject(new Error(`dev host exited (${code ?? signal}) before it was ready: ${stderr()}`));
    };
    child.once('exit', onExit);
    child.once('error', (error) => {
      clearTimeout(timer);
      reject(error);
    });
    child.stdout?.on('data', (chunk: Buffer) => {
      out += chunk.toString('utf8');
      const match = BANNER.exec(out);
      if (match) {
        clearTimeout(timer);
        child.off('exit', onExit);
        resolveBanner({ url: match[1].replace(/\/$/, ''), token: match[2] });
      }
    });
  });
}

/** Signals the whole process group; a group already gone is not an error. */
function signalGroup(child: ChildProcess, signal: NodeJS.Signals): void {
  if (child.pid === undefined) return;
  try {
    process.kill(-child.pid, signal);
  } catch {
    // already exited
  }
}

function exited(child: ChildProcess): Promise<void> {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((done) => child.once('exit', () => done()));
}

export interface StartOptions {
  port?: number;
  dist?: string;
  /** The test-only update service's configuration (see ./updates.ts). */
  updaterConfig?: string;
}

/** Starts the dev host on the given directories and waits until it is serving. */
export async function startDevhost(
  dirs: DevhostDirs,
  options: StartOptions = {},
): Promise<Devhost> {
  const args = ['--config-dir', dirs.configDir, '--home', dirs.homeDir];
  args.push('--dist', options.dist ?? distDir());
  if (options.port !== undefined) args.push('--port', String(options.port));
  if (options.updaterConfig !== undefined) args.push('--updater-config', options.updaterConfig);
  const child = spawn(devhostBinary(), args, {
    stdio: ['ignore', 'pipe', 'pipe'],
    detached: true, // its own process group, killed as a whole
  });
  let err = '';
  child.stderr?.on('data', (chunk: Buffer) => (err += chunk.toString('utf8')));
  const stderr = () => err;
  let banner: { url: string; token: string };
  try {
    banner = await waitForBanner(child, stderr);
  } catch (error) {
    signalGroup(child, 'SIGKILL');
    throw error;
  }
  // Keep reading stdout so the host never blocks on a full pipe.
  child.stdout?.resume();
  const { url, token } = banner;
  return {
    ...dirs,
    url,
    token,
    pageUrl: `${url}/#token=${token}`,
    bridge: bridgeClient(url, token),
    async opened() {
      return (await testHook(url, token, '/test/opened')) as { urls: string[]; revealed: string[] };
    },
    async relaunches() {
      return (await testHook(url, token, '/test/relaunches')) as number;
    },
    stderr,
    async pushDialogAnswers(answers) {
      await testHook(url, token, '/test/dialog', { answers });
    },
    async dialogRequests() {
      return (await testHook(url, token, '/test/dialog')) as DialogRequest[];
    },
    async stop() {
      const gone = exited(child);
      signalGroup(child, 'SIGTERM');
      const timer = setTimeout(() => signalGroup(child, 'SIGKILL'), STOP_GRACE_MS);
      await gone;
      clearTimeout(timer);
      signalGroup(child, 'SIGKILL'); // anything the host left in its group
    },
  };
}
