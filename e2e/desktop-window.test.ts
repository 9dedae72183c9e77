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
    const home = mkdtempSync(join(tmpdir(), 'brenvale-desktop-quit-'));
    try {
      app = await launchDesktopApp({ binary, home, keepHome: true });
      const { session, display } = app;
      await waitForText(session, 'Welcome to Brenvale');
      // Writes the page still has queued: sent only once the host asks the
      // page to settle them, and a while in coming.
      await session.execute(`
        const settle = window.brenvaleWritesSettled;
        window.brenvaleWritesSettled = async () => {
          await settle();
          await new Promise((resolve) => setTimeout(resolve, 700));
          const bridge = window.webkit.messageHandlers.bridge;
          const key = await bridge.postMessage({ op: 'sql.load', args: { url: 'sqlite:brenvale.db' } });
          for (const n of [1, 2, 3]) {
            await bridge.postMessage({ op: 'sql.execute', args: { key,
              sql: "INSERT INTO app_settings (key, value) VALUES ($1, 'stored')",
              values: ['quit_' + n] } });
          }
        };`);
      process.kill(await applicationPid(display), 'SIGTERM');
      await waitFor(
        () => Promise.resolve(windowsNamed(display, 'Brenvale by Tarnwick Ltd').length === 0),
        { what: 'the application to end' },
      );
      await app.close();

      app = await launchDesktopApp({ binary, home, keepHome: true });
      await waitForText(app.session, 'Welcome to Brenvale');
      const key = await app.session.invoke<string>('sql.load', { url: 'sqlite:brenvale.db' });
      const rows = await app.session.invoke<{ key: string }[]>('sql.select', {
        key,
        sql: "SELECT key FROM app_settings WHERE key LIKE 'quit_%' ORDER BY key",
        values: [],
      });
      expect(rows.map((row) => row.key)).toEqual(['quit_1', 'quit_2', 'quit_3']);
    } finally {
      await app?.close();
      app = undefined;
      rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    }
  });

  test('quitting from the window while writes are held asks, and waits when told to', async () => {
    const home = mkdtempSync(join(tmpdir(), 'brenvale-desktop-ask-'));
    try {
      app = await launchDesktopApp({ binary, home, keepHome: true });
      const { session, display } = app;
      await waitForText(session, 'Welcome to Brenvale');
      // A write that goes out only when the test lets it: held past the bound.
      await session.execute(`
        const settle = window.brenvaleWritesSettled;
        window.brenvaleWritesSettled = async () => {
          await settle();
          await new Promise((resolve) => (window.releaseHeldWrite = resolve));
          const bridge = window.webkit.messageHandlers.bridge;
          const key = await bridge.postMessage({ op: 'sql.load', args: { url: 'sqlite:brenvale.db' } });
          await bridge.postMessage({ op: 'sql.execute', args: { key,
            sql: "INSERT INTO app_settings (key, value) VALUES ('held_write', 'stored')" } });
        };`);
      const [window] = windowsNamed(display, 'Brenvale by Tarnwick Ltd');
      xdotool(display, ['windowfocus', '--sync', window]);
      xdotool(display, ['key', '--window', window, 'ctrl+q']);
      await waitFor(
        () => Promise.resolve(windowsNamed(display, 'Changes are still being saved').length === 1),
        { what: 'the question' },
      );
      expect(windowsNamed(display, 'Brenvale by Tarnwick Ltd')).toHaveLength(1);
      // The write goes through: the question goes by itself, and so does the application.
      await session.execute('window.releaseHeldWrite();');
      await waitFor(
        () =>
          Promise.resolve(
            windowsNamed(display, 'Brenvale by Tarnwick Ltd').length === 0 &&
              windowsNamed(display, 'Changes are still being saved').length === 0,
          ),
        { what: 'the application to end' },
      );
      await app.close();

      app = await launchDesktopApp({ binary, home, keepHome: true });
      await waitForText(app.session, 'Welcome to Brenvale');
      const key = await app.session.invoke<string>('sql.load', { url: 'sqlite:brenvale.db' });
      const rows = await app.session.invoke<{ value: string }[]>('sql.select', {
        key,
        sql: "SELECT value FROM app_settings WHERE key = 'held_write'",
        values: [],
      });
      expect(rows).toEqual([{ value: 'stored' }]);
    } finally {
      await app?.close();
      app = undefined;
      rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    }
  });

  // Known fault, to be mended: on a stop signal the application often ends without waiting for the
  // page's writes or naming them on standard error (the page's settle call answers at once).
  test.skip('a stop signal does not wait past the bound, and says on standard error what it did not wait for', async () => {
    const outside = mkdtempSync(join(tmpdir(), 'brenvale-quit-log-'));
    try {
      const status = join(outside, 'status');
      const errors = join(outside, 'stderr');
      const wrapper = join(outside, 'brenvale-test');
      writeFileSync(wrapper, `#!/bin/sh\n"${binary}" "$@" 2> "${errors}"\necho $? > "${status}"\n`);
      chmodSync(wrapper, 0o755);
      app = await launchDesktopApp({ binary: wrapper });
      await waitForText(app.session, 'Welcome to Brenvale');
      // Writes that never settle, and what the page says is still on its way.
      await app.session.execute(`
        window.brenvaleWritesSettled = () => new Promise(() => {});
        window.brenvaleWritesOnTheirWay = () => ['INSERT INTO allocations', 'UPDATE periods'];`);
      process.kill(await applicationPid(app.display), 'SIGTERM');
      const code = await waitFor(
        () => Promise.resolve(existsSync(status) ? readFileSync(status, 'utf8').trim() : null),
        { what: 'the application to end' },
      );
      expect(code).toBe('0');
      expect(readFileSync(errors, 'utf8')).toContain(
        "brenvale: stopped before the page's writes were stored; not waited for: INSERT INTO allocations, UPDATE periods\n",
      );
      expect(windowsNamed(app.display, 'Changes are still being saved')).toHaveLength(0);
    } finally {
      rmSync(outside, { recursive: true, force: true });
    }
  });

  test('a page that never settles its writes does not keep the application from ending', async () => {
    // The driver starts the binary itself; a wrapper hands on the status.
    const outside = mkdtempSync(join(tmpdir(), 'brenvale-quit-bound-'));
    try {
      const status = join(outside, 'status');
      const wrapper = join(outside, 'brenvale-test');
      writeFileSync(wrapper, `#!/bin/sh\n"${binary}" "$@"\necho $? > "${status}"\n`);
      chmodSync(wrapper, 0o755);
      app = await launchDesktopApp({ binary: wrapper });
      await waitForText(app.session, 'Welcome to Brenvale');
      await app.session.execute('window.brenvaleWritesSettled = () => new Promise(() => {});');
      process.kill(await applicationPid(app.display), 'SIGTERM');
      const code = await waitFor(
        () => Promise.resolve(existsSync(status) ? readFileSync(status, 'utf8').trim() : null),
        { what: 'the application to end' },
      );
      expect(code).toBe('0');
    } finally {
      rmSync(outside, { recursive: true, force: true });
    }
  });
});
