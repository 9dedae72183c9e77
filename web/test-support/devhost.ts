// Starts the real dev host for a test file: fresh temporary configuration and
// home directories, a random port, and the page's bridge pointed at it.
import { spawn, type ChildProcess } from 'node:child_process';
import { Agent, request } from 'node:http';
import { mkdir, mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { afterAll, beforeAll } from 'vitest';
import { setBridgeTransport, type BridgeArgs, type BridgeTransport } from '../bridge/invoke';
import { getDatabase } from '../data/database';

/** A scripted panel answer: the chosen path, several paths, or null (cancelled). */
export type DialogAnswer = string | string[] | null;

/** What the page handed to the opener: URLs opened, paths revealed. */
export interface OpenedRecord {
  urls: string[];
  revealed: string[];
}

/** One panel the page asked for, with the options it passed. */
export interface DialogRequest {
  kind: 'open' | 'save';
  options: Record<string, unknown>;
}

export interface Devhost {
  url: string;
  token: string;
  /** The application configuration directory the host was given. */
  configDir: string;
  homeDir: string;
  /** A transport straight to the host (bypassing whatever the bridge uses now). */
  transport: BridgeTransport;
  /** Queues answers for the next open and save panels, in order. */
  pushDialogAnswers(answers: DialogAnswer[]): Promise<void>;
  /** The panels asked for so far. */
  dialogRequests(): Promise<DialogRequest[]>;
  /** What the opener was handed so far (the dev host launches nothing). */
  opened(): Promise<OpenedRecord>;
  /**
   * Resolves once no call through `transport` is waiting for the host, calls that
   * follow an answer a moment later included: what a test awaits instead of timing
   * the host's round trips.
   */
  settled(): Promise<void>;
  /** Ends the host at once, as a crash or a killed process would (SIGKILL); the directories stay. */
  kill(): Promise<void>;
  /** Lets the calls still out get their answers (a few seconds at most), then ends the host. */
  stop(): Promise<void>;
}

/** The directories of an earlier host, for starting another one on the same data. */
export interface DevhostDirs {
  configDir: string;
  homeDir: string;
}

export function devhostBinary(): string {
  const buildDir = process.env.BRENVALE_BUILD_DIR ?? 'build';
  return resolve(buildDir, 'host', 'brenvale-devhost');
}

// The dev host closes idle connections after a second; a reused keep-alive
// socket can then be reset just as a request goes out. One connection per
// request avoids that race.
const noKeepAlive = new Agent({ keepAlive: false });

/** The dev host's answer to a bridge call or a test hook. */
interface HostAnswer {
  ok?: unknown;
  error?: string;
}

/** One JSON request with the token; resolves with the status and the answer's text. */
function hostRequest(
  target: URL,
  token: string,
  method: 'GET' | 'POST',
  text: string,
): Promise<{ status: number | undefined; text: string }> {
  return new Promise((resolvePromise, reject) => {
    const req = request(
      target,
      {
        method,
        agent: noKeepAlive,
        headers: {
          'Content-Type': 'application/json',
          'Content-Length': Buffer.byteLength(text),
          Authorization: `Bearer ${token}`,
        },
      },
      (res) => {
        const chunks: Buffer[] = [];
        res.on('data', (chunk: Buffer) => chunks.push(chunk));
        res.on('end', () =>
          resolvePromise({
            status: res.statusCode,
            text: Buffer.concat(chunks).toString('utf8'),
          }),
        );
      },
    );
    req.on('error', reject);
    req.end(text);
  });
}

/** One request to the dev host's test hooks; resolves with the answer's `ok`. */
async function testHook(
  url: string,
  token: string,
  method: 'GET' | 'POST',
  path: string,
  body?: unknown,
) {
  const text = body === undefined ? '' : JSON.stringify(body);
  const response = await hostRequest(new URL(path, url), token, method, text);
  const answer = JSON.parse(response.text) as HostAnswer;
  if (response.status !== 200) throw new Error(`${path}: ${answer.error ?? response.status}`);
  return answer.ok ?? null;
}

/** Calls sent to the host and not answered yet. */
function openCalls() {
  const open = new Set<Promise<unknown>>();
  return {
    track<T>(call: Promise<T>): Promise<T> {
      open.add(call);
      const forget = () => open.delete(call);
      call.then(forget, forget);
      return call;
    },
    async settled(): Promise<void> {
      for (;;) {
        if (open.size > 0) {
          await Promise.allSettled([...open]);
          continue;
        }
        // the next step of a chain goes out a few microtasks after an answer
        await pause(0);
        if (open.size === 0) return;
      }
    },
  };
}

const pause = (ms: number) => new Promise((resolvePromise) => setTimeout(resolvePromise, ms));

/** How long stopping waits for calls still out. */
const STOP_GRACE_MS = 10_000;

/** POST /bridge over node's own HTTP client (the test window's fetch applies page rules). */
function httpTransport(
  url: string,
  token: string,
  calls: ReturnType<typeof openCalls>,
): BridgeTransport {
  const endpoint = new URL('/bridge', url);
  const send = async (op: string, args: BridgeArgs) => {
    const response = await hostRequest(endpoint, token, 'POST', JSON.stringify({ op, args }));
    if (response.status === 401) throw new Error('bridge refused the token');
    const answer = JSON.parse(response.text) as HostAnswer;
    if (typeof answer.error === 'string') throw new Error(answer.error);
    return answer.ok ?? null;
  };
  return { call: (op, args) => calls.track(send(op, args)) };
}

function waitForBanner(child: ChildProcess): Promise<{ url: string; token: string }> {
  return new Promise((resolvePromise, reject) => {
    let out = '';
    let err = '';
    const timer = setTimeout(() => reject(new Error(`dev host did not start: ${err}`)), 30_000);
    child.stdout?.on('data', (chunk: Buffer) => {
      out += chunk.toString('utf8');
      const match = /BRENVALE_DEVHOST (\S+) (\S+)/.exec(out);
      if (match) {
        clearTimeout(timer);
        resolvePromise({ url: match[1], token: match[2] });
      }
    });
    child.stderr?.on('data', (chunk: Buffer) => (err += chunk.toString('utf8')));
    child.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`dev host exited with ${code}: ${err}`));
    });
  });
}

/**
 * Starts a dev host on fresh temporary directories, or on those of an earlier
 * host (which are then left in place when this one stops).
 */
export async function startDevhost(dirs?: DevhostDirs): Promise<Devhost> {
  const root = dirs ? null : await mkdtemp(join(tmpdir(), 'brenvale-test-'));
  const configDir = dirs?.configDir ?? join(root!, 'config');
  const homeDir = dirs?.homeDir ?? join(root!, 'home');
  if (!dirs) {
    await mkdir(configDir);
    await mkdir(homeDir);
  }
  const child = spawn(devhostBinary(), ['--config-dir', configDir, '--home', homeDir], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const { url, token } = await waitForBanner(child);
  const calls = openCalls();
  return {
    url,
    token,
    configDir,
    homeDir,
    transport: httpTransport(url, token, calls),
    settled: () => calls.settled(),
    async pushDialogAnswers(answers) {
      await testHook(url, token, 'POST', '/test/dialog', { answers });
    },
    async dialogRequests() {
      return (await testHook(url, token, 'GET', '/test/dialog')) as DialogRequest[];
    },
    async opened() {
      return (await testHook(url, token, 'GET', '/test/opened')) as OpenedRecord;
    },
    async kill() {
      if (child.exitCode !== null || child.signalCode !== null) return;
      const exited = new Promise((r) => child.once('exit', r));
      child.kill('SIGKILL');
      await exited;
    },
    async stop() {
      // A load a test left running would otherwise fail with "socket hang up" after the test.
      await Promise.race([calls.settled(), pause(STOP_GRACE_MS)]);
      if (child.exitCode === null && child.signalCode === null) {
        const exited = new Promise((r) => child.once('exit', r));
        child.kill('SIGTERM');
        await exited;
      }
      if (root) await rm(root, { recursive: true, force: true });
    },
  };
}

/**
 * Starts one dev host for the calling test file and points the bridge at it;
 * returns a getter for it.
 */
export function setupDevhost(options: { openDatabase?: boolean } = {}): () => Devhost {
  let host: Devhost | undefined;
  beforeAll(async () => {
    host = await startDevhost();
    setBridgeTransport(host.transport);
    // The page opens its database once, on the host it first asks. A file whose tests start
    // hosts of their own (any of which may run first) opens it on this one from the start.
    if (options.openDatabase) await getDatabase();
  });
  afterAll(async () => {
    setBridgeTransport(null);
    await host?.stop();
  });
  return () => {
    if (!host) throw new Error('dev host not started');
    return host;
  };
}
