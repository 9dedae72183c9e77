// Drives the real desktop binary (the test build, `brenvale-test`) through
// WebKitWebDriver: a thin client over the W3C WebDriver HTTP API, plus the
// start-up of a private X display and a throwaway home directory.
//
//   const app = await launchDesktopApp({ binary: 'build/host/brenvale-test' });
//   try {
//     await app.session.waitFor(() => app.session.execute<boolean>('return !!document.querySelector("header")'));
//     expect(await app.session.invoke('app.getVersion')).toBe('0.3.2');
//   } finally {
//     await app.close();
//   }
import { spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Readable } from 'node:stream';

export interface WindowRect {
  x: number;
  y: number;
  width: number;
  height: number;
}

interface WebDriverAnswer {
  value: unknown;
}

interface WebDriverError {
  error?: string;
  message?: string;
}

/** WebDriver's values of the keys that are not characters. */
export const KEY = {
  tab: '\uE004',
  enter: '\uE007',
  shift: '\uE008',
  control: '\uE009',
  alt: '\uE00A',
  escape: '\uE00C',
  end: '\uE010',
  arrowUp: '\uE013',
  arrowDown: '\uE015',
} as const;

/** A failed WebDriver command, with the driver's error code. */
export class WebDriverCommandError extends Error {
  constructor(
    readonly code: string,
    message: string,
  ) {
    super(message);
  }
}

const ELEMENT_KEY = 'element-6066-11e4-a52e-4f735466cecf';

const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/** Polls until `probe` gives a truthy value (errors count as not yet). */
export async function waitFor<T>(
  probe: () => Promise<T | null | undefined | false>,
  { attempts = 300, pause = 100, what = 'a condition' } = {},
): Promise<T> {
  for (let i = 0; i < attempts; i++) {
    try {
      const value = await probe();
      if (value) return value;
    } catch {
      // not yet
    }
    await sleep(pause);
  }
  throw new Error(`gave up waiting for ${what}`);
}

export class WebDriverClient {
  constructor(readonly baseUrl: string) {}

  async call<T>(method: string, path: string, body?: unknown): Promise<T> {
    const response = await fetch(this.baseUrl + path, {
      method,
      headers: { 'Content-Type': 'application/json; charset=utf-8' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = (await response.json()) as WebDriverAnswer;
    if (!response.ok) {
      const error = (answer.value ?? {}) as WebDriverError;
      throw new WebDriverCommandError(
        error.error ?? String(response.status),
        `${method} ${path}: ${error.error ?? response.status} ${error.message || JSON.stringify(answer.value)}`,
      );
    }
    return answer.value as T;
  }

  async ready(): Promise<boolean> {
    const status = await this.call<{ ready?: boolean }>('GET', '/status');
    return status.ready === true;
  }

  /** Starts the binary with `--automation` and opens a session on its window. */
  async newSession(binary: string, args: string[] = ['--automation']): Promise<WebKitSession> {
    const session = await this.call<{ sessionId: string }>('POST', '/session', {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary, args } } },
    });
    const created = new WebKitSession(this, session.sessionId);
    await created.setTimeouts({ script: 60_000 });
    return created;
  }
}

export class WebKitSession {
  constructor(
    readonly driver: WebDriverClient,
    readonly id: string,
  ) {}

  private call<T>(method: string, path: string, body?: unknown): Promise<T> {
    return this.driver.call<T>(method, `/session/${this.id}${path}`, body);
  }

  setTimeouts(timeouts: { script?: number; pageLoad?: number; implicit?: number }) {
    return this.call<null>('POST', '/timeouts', timeouts);
  }

  /** Runs a function body in the page; `arguments` holds `args`. */
  execute<T>(script: string, args: unknown[] = []): Promise<T> {
    return this.call<T>('POST', '/execute/sync', { script, args });
  }

  /** As execute; the body calls `arguments[arguments.length - 1](result)` when done. */
  executeAsync<T>(script: string, args: unknown[] = []): Promise<T> {
    return this.call<T>('POST', '/execute/async', { script, args });
  }

  /** Calls a host operation through the page's own bridge handler. */
  async invoke<T>(op: string, args: Record<string, unknown> = {}): Promise<T> {
    const answer = await this.executeAsync<{ ok?: T; error?: string }>(
      'const done = arguments[arguments.length - 1];' +
        'window.webkit.messageHandlers.bridge.postMessage({ op: arguments[0], args: arguments[1] })' +
        '.then((v) => done({ ok: v }), (e) => done({ error: e instanceof Error ? e.message : String(e) }));',
      [op, args],
    );
    if (answer.error !== undefined) throw new Error(answer.error);
    return answer.ok as T;
  }

  waitFor<T>(probe: () => Promise<T | null | undefined | false>, what = 'the page') {
    return waitFor(probe, { what });
  }

  url(): Promise<string> {
    return this.call<string>('GET', '/url');
  }

  navigate(url: string): Promise<null> {
    return this.call<null>('POST', '/url', { url });
  }

  title(): Promise<string> {
    return this.call<string>('GET', '/title');
  }

  windowRect(): Promise<WindowRect> {
    return this.call<WindowRect>('GET', '/window/rect');
  }

  setWindowRect(rect: Partial<WindowRect>): Promise<WindowRect> {
    return this.call<WindowRect>('POST', '/window/rect', rect);
  }

  /** PNG bytes of the web view. */
  async screenshot(): Promise<Buffer> {
    return Buffer.from(await this.call<string>('GET', '/screenshot'), 'base64');
  }

  async findElement(css: string): Promise<string> {
    const found = await this.call<Record<string, string>>('POST', '/element', {
      using: 'css selector',
      value: css,
    });
    return found[ELEMENT_KEY];
  }

  async findElements(css: string): Promise<string[]> {
    const found = await this.call<Record<string, string>[]>('POST', '/elements', {
      using: 'css selector',
      value: css,
    });
    return found.map((element) => element[ELEMENT_KEY]);
  }

  click(element: string): Promise<null> {
    return this.call<null>('POST', `/element/${element}/click`, {});
  }

  sendKeys(element: string, text: string): Promise<null> {
    return this.call<null>('POST', `/element/${element}/value`, { text });
  }

  /** Input as the user's devices would send it (WebDriver actions), then released. */
  async performActions(actions: unknown[]): Promise<void> {
    await this.call<null>('POST', '/actions', { actions });
    await this.call<null>('DELETE', '/actions');
  }

  elementText(element: string): Promise<string> {
    return this.call<string>('GET', `/element/${element}/text`);
  }

  /**
   * Presses keys as the keyboard does, on whatever has the focus: each entry is one key or a
   * chord of keys held together (WebDriver key values, for example [KEY.shift, KEY.tab]).
   */
  async pressKeys(...presses: (string | string[])[]): Promise<void> {
    const actions = presses.flatMap((press) => {
      const keys = typeof press === 'string' ? [press] : press;
      return [
        ...keys.map((value) => ({ type: 'keyDown', value })),
        ...[...keys].reverse().map((value) => ({ type: 'keyUp', value })),
      ];
    });
    await this.call<null>('POST', '/actions', {
      actions: [{ type: 'key', id: 'keyboard', actions }],
    });
  }

  /** Ends the session; the driver closes the window and the app quits. */
  close(): Promise<null> {
    return this.call<null>('DELETE', '');
  }
}

interface Started {
  child: ChildProcess;
  stderr: () => string;
}

/** Process groups started here; whatever is left of them dies with the test process. */
const groups = new Set<number>();
process.once('exit', () => {
  for (const pgid of groups) signalGroup(pgid, 'SIGKILL');
});

function signalGroup(pgid: number, signal: NodeJS.Signals): void {
  try {
    process.kill(-pgid, signal);
  } catch {
    // the group is gone already
  }
}

/**
 * Starts a process as the leader of a group of its own, so that stopping it
 * also stops what it started (the driver starts the app, the app its WebKit
 * helper processes).
 */
function startProcess(
  command: string,
  args: string[],
  env: NodeJS.ProcessEnv,
  extraPipes = 0,
): Started {
  const child = spawn(command, args, {
    env,
    detached: true,
    stdio: ['ignore', 'ignore', 'pipe', ...Array<'pipe'>(extraPipes).fill('pipe')],
  });
  if (child.pid !== undefined) groups.add(child.pid);
  let text = '';
  child.stderr?.on('data', (chunk: Buffer) => (text += chunk.toString()));
  return { child, stderr: () => text };
}

const STOP_GRACE_MS = 5_000;

/** SIGTERM to the whole group, SIGKILL after a grace period, then to anything left in it. */
async function stopProcess(child: ChildProcess): Promise<void> {
  const pgid = child.pid;
  if (pgid === undefined) return;
  const exited =
    child.exitCode !== null || child.signalCode !== null
      ? Promise.resolve()
      : new Promise<void>((resolve) => child.once('exit', () => resolve()));
  signalGroup(pgid, 'SIGTERM');
  const timer = setTimeout(() => signalGroup(pgid, 'SIGKILL'), STOP_GRACE_MS);
  await exited;
  clearTimeout(timer);
  signalGroup(pgid, 'SIGKILL');
  groups.delete(pgid);
}

/** A private X display (Xvfb chooses a free number itself). */
export async function startDisplay(): Promise<{ display: string; stop: () => Promise<void> }> {
  const xvfb = startProcess(
    'Xvfb',
    ['-displayfd', '3', '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'],
    process.env,
    1,
  );
  const display = await new Promise<string>((resolve, reject) => {
    let text = '';
    const pipe = xvfb.child.stdio[3] as Readable;
    pipe.on('data', (chunk: Buffer) => {
      text += chunk.toString();
      if (text.includes('\n')) resolve(`:${text.trim()}`);
    });
    xvfb.child.once('exit', () => reject(new Error(`Xvfb ended: ${xvfb.stderr()}`)));
  });
  return { display, stop: () => stopProcess(xvfb.child) };
}

export function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const address = server.address();
      const port = typeof address === 'object' && address ? address.port : 0;
      server.close(() => resolve(port));
    });
  });
}

export interface DesktopApp {
  session: WebKitSession;
  /** The throwaway home directory (config lives in `<home>/.config`). */
  home: string;
  configDir: string;
  display: string;
  env: NodeJS.ProcessEnv;
  /** Ends the session, stops driver and display, removes the home directory. */
  close(): Promise<void>;
  /** What the driver (and the app it started) wrote to standard error. */
  driverLog(): string;
}

export interface LaunchOptions {
  binary: string;
  /** Reuse a home directory (restart tests); a fresh one otherwise. */
  home?: string;
  /** Keep the home directory on close (restart tests remove it themselves). */
  keepHome?: boolean;
  env?: NodeJS.ProcessEnv;
}

export const APP_IDENTIFIER = 'com.tarnwick.brenvale';

export async function launchDesktopApp(options: LaunchOptions): Promise<DesktopApp> {
  const home = options.home ?? mkdtempSync(join(tmpdir(), 'brenvale-desktop-'));
  const { display, stop: stopDisplay } = await startDisplay();
  const env: NodeJS.ProcessEnv = {
    ...process.env,
    DISPLAY: display,
    HOME: home,
    XDG_CONFIG_HOME: join(home, '.config'),
    XDG_DATA_HOME: join(home, '.local/share'),
    XDG_CACHE_HOME: join(home, '.cache'),
    NO_AT_BRIDGE: '1',
    GSETTINGS_BACKEND: 'memory',
    ...options.env,
  };
  delete env.WAYLAND_DISPLAY;
  const port = await freePort();
  const driverProcess = startProcess('WebKitWebDriver', [`--port=${port}`], env);
  const cleanUp = async () => {
    await stopProcess(driverProcess.child);
    await stopDisplay();
    if (!options.keepHome)
      rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  };
  try {
    const driver = new WebDriverClient(`http://127.0.0.1:${port}`);
    await waitFor(() => driver.ready(), { what: 'WebKitWebDriver' });
    const session = await driver.newSession(options.binary);
    return {
      session,
      home,
      configDir: join(home, '.config', APP_IDENTIFIER),
      display,
      env,
      driverLog: driverProcess.stderr,
      async close() {
        await session.close().catch(() => null);
        await cleanUp();
      },
    };
  } catch (error) {
    await cleanUp();
    throw error;
  }
}
