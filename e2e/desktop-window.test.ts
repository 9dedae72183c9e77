// The desktop window's own behaviour in the real test build under
// WebKitWebDriver: the page starts at any path, comes back when its content
// process dies, offers no navigation menu, and quitting waits for the page's
// writes.
import { execFileSync, spawn } from 'node:child_process';
import {
  chmodSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  readdirSync,
  rmSync,
  writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { afterEach, describe, expect, test } from 'vitest';
import { SCREENSHOT_DIR } from './support';
import {
  APP_IDENTIFIER,
  launchDesktopApp,
  startDisplay,
  waitFor,
  type DesktopApp,
  type WebKitSession,
} from './support/webkit-driver';

const binary = resolve(process.env.BRENVALE_BUILD_DIR ?? 'build', 'host', 'brenvale-test');

let app: DesktopApp | undefined;
afterEach(async () => {
  await app?.close();
  app = undefined;
});

function bodyText(session: WebKitSession): Promise<string> {
  return session.execute<string>('return document.body.innerText');
}

async function waitForText(session: WebKitSession, text: string): Promise<void> {
  await session.waitFor(async () => (await bodyText(session)).includes(text), `"${text}"`);
}

async function shot(session: WebKitSession, name: string): Promise<void> {
  mkdirSync(SCREENSHOT_DIR, { recursive: true });
  writeFileSync(join(SCREENSHOT_DIR, `desktop-${name}.png`), await session.screenshot());
}

function xdotool(display: string, args: string[]): string {
  try {
    return execFileSync('xdotool', args, {
      env: { ...process.env, DISPLAY: display },
      encoding: 'utf8',
      stdio: ['ignore', 'pipe', 'ignore'],
    });
  } catch {
    return ''; // nothing found
  }
}

/** Visible windows whose title is exactly `title`. */
function windowsNamed(display: string, title: string): string[] {
  return xdotool(display, ['search', '--onlyvisible', '--name', `^${title}$`])
    .split('\n')
    .filter(Boolean);
}

function applicationPid(display: string): Promise<number> {
  return waitFor(
    () => {
      const [window] = windowsNamed(display, 'Brenvale by Tarnwick Ltd');
      const pid = window ? Number(xdotool(display, ['getwindowpid', window]).trim()) : 0;
      return Promise.resolve(pid > 0 ? pid : null);
    },
    { what: 'the application window' },
  );
}

/** The processes started, directly or not, by `pid` whose command names `name`. */
function descendantsNamed(pid: number, name: string): number[] {
  const parents = new Map<number, number>();
  const commands = new Map<number, string>();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      // "pid (comm) state ppid ...": the command may hold blanks and brackets.
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(entry), Number(fields[1]));
      commands.set(Number(entry), readFileSync(`/proc/${entry}/cmdline`, 'utf8'));
    } catch {
      // gone meanwhile
    }
  }
  const descends = (child: number): boolean => {
    for (let at = parents.get(child); at !== undefined && at > 1; at = parents.get(at)) {
      if (at === pid) return true;
    }
    return false;
  };
  return [...commands]
    .filter(([child, command]) => command.includes(name) && descends(child))
    .map(([child]) => child);
}

/** Waits until a visible window is titled `title`. */
async function waitForWindow(display: string, title: string): Promise<void> {
  await waitFor(() => Promise.resolve(windowsNamed(display, title).length === 1), {
    what: `the window "${title}"`,
  });
}

/** Gives the window titled `title` the focus and presses `keys` in it. */
function pressInWindow(display: string, title: string, keys: string): void {
  const [window] = windowsNamed(display, title);
  expect(window, `the window "${title}"`).toBeDefined();
  xdotool(display, ['windowfocus', '--sync', window]);
  xdotool(display, ['key', '--window', window, keys]);
}

/**
 * The test build behind a wrapper that keeps what it writes to standard error
 * and its exit status (the driver starts the binary itself).
 */
function wrapBinary(prefix: string) {
  const outside = mkdtempSync(join(tmpdir(), prefix));
  const status = join(outside, 'status');
  const errors = join(outside, 'stderr');
  const wrapper = join(outside, 'brenvale-test');
  writeFileSync(wrapper, `#!/bin/sh\n"${binary}" "$@" 2> "${errors}"\necho $? > "${status}"\n`);
  chmodSync(wrapper, 0o755);
  return {
    binary: wrapper,
    /** The exit status, once the application has ended. */
    ended: () =>
      waitFor(
        () => Promise.resolve(existsSync(status) ? readFileSync(status, 'utf8').trim() : null),
        { what: 'the application to end' },
      ),
    errors: () => readFileSync(errors, 'utf8'),
    remove: () => rmSync(outside, { recursive: true, force: true }),
  };
}

/** Holds the page's writes (in a settle hook) until the test calls window.releaseHeldWrite(). */
const HOLD_THE_WRITE = 'await new Promise((resolve) => (window.releaseHeldWrite = resolve));';

/**
 * Starts the application on a home of its own, with a page that, when the
 * host asks it to settle its writes, settles its own and then runs `writes`
 * (the body of an async function that has the bridge handler as `bridge` and
 * the database's key as `key`); `quit` ends the application. Then starts it
 * again on the same home and reads what `read` selects.
 */
async function quitThenRead(options: {
  writes: string;
  quit: (app: DesktopApp) => Promise<void>;
  read: string;
}): Promise<{ rows: Record<string, unknown>[]; status: string; errors: string }> {
  const home = mkdtempSync(join(tmpdir(), 'brenvale-desktop-quit-'));
  const wrapped = wrapBinary('brenvale-quit-status-');
  try {
    app = await launchDesktopApp({ binary: wrapped.binary, home, keepHome: true });
    await waitForText(app.session, 'Welcome to Brenvale');
    await app.session.execute(`
      const settle = window.brenvaleWritesSettled;
      window.brenvaleWritesSettled = async () => {
        await settle();
        const bridge = window.webkit.messageHandlers.bridge;
        const key = await bridge.postMessage({ op: 'sql.load', args: { url: 'sqlite:brenvale.db' } });
        ${options.writes}
      };`);
    await options.quit(app);
    const status = await wrapped.ended();
    const errors = wrapped.errors();
    await app.close();

    app = await launchDesktopApp({ binary, home, keepHome: true });
    await waitForText(app.session, 'Welcome to Brenvale');
    const key = await app.session.invoke<string>('sql.load', { url: 'sqlite:brenvale.db' });
    const rows = await app.session.invoke<Record<string, unknown>[]>('sql.select', {
      key,
      sql: options.read,
      values: [],
    });
    return { rows, status, errors };
  } finally {
    await app?.close();
    app = undefined;
    wrapped.remove();
    rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  }
}

describe('the desktop window', () => {
  test('the page starts at any path the application serves it under', async () => {
    app = await launchDesktopApp({ binary });
    await waitForText(app.session, 'Welcome to Brenvale');
    for (const path of ['/some/deep/route', '/teams/', '/a/b/c/d.html?x=1#y']) {
      await app.session.navigate(`app://localhost${path}`);
      await waitForText(app.session, 'Welcome to Brenvale');
      // The stylesheet came too (it is requested by an address of its own).
      expect(
        await app.session.execute<boolean>(
          'return [...document.styleSheets].some((s) => s.href?.endsWith(".css") && s.cssRules.length > 0)',
        ),
      ).toBe(true);
    }
    await shot(app.session, 'deep-path');
  });

  test('when the content process dies, the page comes back and the user is told once', async () => {
    // Without the driver: it ends its session when the page crashes.
    const home = mkdtempSync(join(tmpdir(), 'brenvale-desktop-crash-'));
    const { display, stop } = await startDisplay();
    const env: NodeJS.ProcessEnv = {
      ...process.env,
      DISPLAY: display,
      HOME: home,
      XDG_CONFIG_HOME: join(home, '.config'),
      XDG_CACHE_HOME: join(home, '.cache'),
      XDG_DATA_HOME: join(home, '.local/share'),
      NO_AT_BRIDGE: '1',
      GSETTINGS_BACKEND: 'memory',
    };
    delete env.WAYLAND_DISPLAY;
    const child = spawn(binary, [], { env, stdio: 'ignore' });
    const exited = new Promise((resolve) => child.once('exit', resolve));
    const configDir = join(home, '.config', APP_IDENTIFIER);
    const backups = join(configDir, 'backups');
    // Each start of the page backs the database up into a folder named by the second.
    const pageStarts = () => (existsSync(backups) ? readdirSync(backups).length : 0);
    try {
      await waitFor(() => Promise.resolve(existsSync(join(configDir, 'brenvale.db'))), {
        what: 'the page to open the database',
      });
      for (const round of [1, 2]) {
        await new Promise((r) => setTimeout(r, 1100)); // a new second: a new backup folder
        const [content] = descendantsNamed(child.pid!, 'WebKitWebProcess');
        expect(content).toBeGreaterThan(0);
        process.kill(content, 'SIGKILL');
        await waitFor(() => Promise.resolve(pageStarts() === round), {
          what: 'the page to start again',
        });
        expect(descendantsNamed(child.pid!, 'WebKitWebProcess')).not.toContain(content);
        // One message, however often it happened while it is shown.
        await waitFor(() => Promise.resolve(windowsNamed(display, 'Brenvale').length === 1), {
          what: 'the message',
        });
      }
      mkdirSync(SCREENSHOT_DIR, { recursive: true });
      execFileSync(
        'import',
        ['-window', 'root', join(SCREENSHOT_DIR, 'desktop-page-reloaded.png')],
        {
          env,
        },
      );
      expect(windowsNamed(display, 'Brenvale by Tarnwick Ltd')).toHaveLength(1);
    } finally {
      child.kill('SIGTERM');
      await exited;
      await stop();
      // The content processes the test killed and the one that replaced them can
      // still be writing their shader cache for a moment after the app has ended.
      // What they leave behind is only cache, and not what this test is about.
      try {
        rmSync(home, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
      } catch (error) {
        console.warn('the crash test left its temporary home behind:', error);
      }
    }
  });

  test('quitting waits for what the page still has to write', async () => {
    const { rows, status } = await quitThenRead({
      // Writes the page still has queued: sent only once the host asks the
      // page to settle them, and a while in coming.
      writes: `
        await new Promise((resolve) => setTimeout(resolve, 700));
        for (const n of [1, 2, 3]) {
          await bridge.postMessage({ op: 'sql.execute', args: { key,
            sql: "INSERT INTO app_settings (key, value) VALUES ($1, 'stored')",
            values: ['quit_' + n] } });
        }`,
      quit: async ({ display }) => {
        process.kill(await applicationPid(display), 'SIGTERM');
      },
      read: "SELECT key FROM app_settings WHERE key LIKE 'quit_%' ORDER BY key",
    });
    expect(status).toBe('0');
    expect(rows).toEqual([{ key: 'quit_1' }, { key: 'quit_2' }, { key: 'quit_3' }]);
  });

  test('quitting from the window while writes are held asks, and waits when told to', async () => {
    const { rows, status } = await quitThenRead({
      writes: `${HOLD_THE_WRITE}
        await bridge.postMessage({ op: 'sql.execute', args: { key,
          sql: "INSERT INTO app_settings (key, value) VALUES ('held_write', 'stored')" } });`,
      quit: async ({ session, display }) => {
        pressInWindow(display, 'Brenvale by Tarnwick Ltd', 'ctrl+q');
        await waitForWindow(display, 'Changes are still being saved');
        expect(windowsNamed(display, 'Brenvale by Tarnwick Ltd')).toHaveLength(1);
        // The write goes through: the question goes by itself, and so does the application.
        await session.execute('window.releaseHeldWrite();');
      },
      read: "SELECT value FROM app_settings WHERE key = 'held_write'",
    });
    expect(status).toBe('0');
    expect(rows).toEqual([{ value: 'stored' }]);
  });

  test('quitting from the window while writes are held ends at once when told to quit anyway', async () => {
    const { rows, status, errors } = await quitThenRead({
      writes: `${HOLD_THE_WRITE}
        await bridge.postMessage({ op: 'sql.execute', args: { key,
          sql: "INSERT INTO app_settings (key, value) VALUES ('held_write', 'stored')" } });`,
      quit: async ({ display }) => {
        pressInWindow(display, 'Brenvale by Tarnwick Ltd', 'ctrl+q');
        await waitForWindow(display, 'Changes are still being saved');
        pressInWindow(display, 'Changes are still being saved', 'alt+q');
      },
      read: "SELECT value FROM app_settings WHERE key = 'held_write'",
    });
    expect(status).toBe('0');
    // The write was held before the page sent it: nothing was on its way yet.
    expect(errors).toContain(
      "brenvale: quit anyway before the page's writes were stored; not waited for: none sent yet, only queued ones\n",
    );
    expect(rows).toEqual([]);
  });

  // Each hook keeps its promise where something can still settle it: WebKit
  // fails a call whose promise has been collected unsettled, which is a failed
  // settle call, not one that waits.
  test.each<[string, string, RegExp]>([
    [
      'never settles its writes',
      'window.brenvaleWritesSettled = () => new Promise((resolve) => (window.settleWrites = resolve));',
      /^brenvale: stopped before the page's writes were stored; not waited for: INSERT INTO allocations, UPDATE periods$/m,
    ],
    [
      'cannot settle its writes',
      "window.brenvaleWritesSettled = () => Promise.reject(new Error('the write queue broke'));",
      /^brenvale: the page could not say whether its writes were stored \(.*the write queue broke.*\); not waited for: INSERT INTO allocations, UPDATE periods$/m,
    ],
  ])(
    'a stop signal to a page that %s ends the application and says on standard error what it did not wait for',
    async (_page, hook, line) => {
      const wrapped = wrapBinary('brenvale-quit-log-');
      try {
        app = await launchDesktopApp({ binary: wrapped.binary });
        await waitForText(app.session, 'Welcome to Brenvale');
        await app.session.execute(`${hook}
        window.brenvaleWritesOnTheirWay = () => ['INSERT INTO allocations', 'UPDATE periods'];`);
        process.kill(await applicationPid(app.display), 'SIGTERM');
        expect(await wrapped.ended()).toBe('0');
        expect(wrapped.errors()).toMatch(line);
        expect(windowsNamed(app.display, 'Changes are still being saved')).toHaveLength(0);
      } finally {
        wrapped.remove();
      }
    },
  );

  test('a page that never settles its writes does not keep the application from ending', async () => {
    const wrapped = wrapBinary('brenvale-quit-bound-');
    try {
      app = await launchDesktopApp({ binary: wrapped.binary });
      await waitForText(app.session, 'Welcome to Brenvale');
      await app.session.execute(
        'window.brenvaleWritesSettled = () => new Promise((resolve) => (window.settleWrites = resolve));',
      );
      process.kill(await applicationPid(app.display), 'SIGTERM');
      expect(await wrapped.ended()).toBe('0');
    } finally {
      wrapped.remove();
    }
  });
});
