// The desktop's own services in the real test build under WebKitWebDriver:
// scripted file panels whose chosen path the file service then permits, and
// the restart that ends the application and starts it again, and an exit with
// the status the page asks for.
import { execFileSync } from 'node:child_process';
import {
  chmodSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  rmSync,
  writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { afterEach, describe, expect, test } from 'vitest';

import { launchDesktopApp, waitFor, type DesktopApp } from './support/webkit-driver';

const binary = resolve(process.env.BRENVALE_BUILD_DIR ?? 'build', 'host', 'brenvale-test');

let app: DesktopApp | undefined;
let outside: string | undefined;
afterEach(async () => {
  await app?.close();
  app = undefined;
  if (outside) rmSync(outside, { recursive: true, force: true });
  outside = undefined;
});

function windowPids(display: string): number[] {
  try {
    const out = execFileSync(
      'xdotool',
      ['search', '--onlyvisible', '--name', '^Brenvale by Tarnwick Ltd$', 'getwindowpid', '%@'],
      { env: { ...process.env, DISPLAY: display }, encoding: 'utf8' },
    );
    return out
      .split('\n')
      .filter(Boolean)
      .map((pid) => Number(pid));
  } catch {
    return [];
  }
}

describe('desktop services', () => {
  test('a path picked in the save panel may be written for the rest of the run', async () => {
    app = await launchDesktopApp({ binary });
    outside = mkdtempSync(join(tmpdir(), 'brenvale-outside-'));
    const target = join(outside, 'Team - plan.html');

    // Outside the home directory: refused until the user picks it.
    await expect(
      app.session.invoke('fs.writeTextFile', { path: target, text: 'x' }),
    ).rejects.toThrow(`forbidden path: ${target}`);

    const dialogs = join(app.configDir, 'test-dialogs');
    mkdirSync(dialogs, { recursive: true });
    writeFileSync(join(dialogs, 'answers.json'), JSON.stringify([target]));
    const chosen = await app.session.invoke<string>('dialog.save', {
      defaultPath: 'Team - plan.html',
      filters: [{ name: 'HTML', extensions: ['html'] }],
    });
    expect(chosen).toBe(target);
    const requests = JSON.parse(readFileSync(join(dialogs, 'requests.json'), 'utf8')) as {
      kind: string;
    }[];
    expect(requests.map((r) => r.kind)).toEqual(['save']);

    await app.session.invoke('fs.writeTextFile', { path: target, text: '<html></html>' });
    expect(readFileSync(target, 'utf8')).toBe('<html></html>');
  });

  test('a picked file comes to the page as its very text, whichever way it is asked for', async () => {
    app = await launchDesktopApp({ binary });
    outside = mkdtempSync(join(tmpdir(), 'brenvale-outside-'));
    const source = join(outside, 'Plan "Zoë".brvx');
    // Quotes, backslashes, line breaks and non-Latin text as they stand; a bad byte as U+FFFD.
    const text = '{"planner":{"name":"Zoë \\"A\\" 日本"}}\r\n\t\\end';
    writeFileSync(source, Buffer.concat([Buffer.from(text), Buffer.from([0xff])]));
    const dialogs = join(app.configDir, 'test-dialogs');
    mkdirSync(dialogs, { recursive: true });
    writeFileSync(join(dialogs, 'answers.json'), JSON.stringify([source]));
    // Picking the file is what lets the page read it.
    expect([await app.session.invoke('dialog.open', { multiple: false })].flat()).toEqual([source]);

    const read = await app.session.executeAsync<{ asString: unknown; asJson: unknown }>(
      `const [path, done] = arguments;
       const bridge = window.webkit.messageHandlers.bridge;
       const message = (asString) =>
         JSON.stringify({ op: 'fs.readTextFile', args: { path }, ...(asString ? { asString } : {}) });
       Promise.all([bridge.postMessage(message(true)), bridge.postMessage(message(false))])
         .then(([asString, json]) => done({ asString, asJson: JSON.parse(json) }), (e) => done({ asString: String(e) }));`,
      [source],
    );
    expect(read).toEqual({ asString: `${text}\uFFFD`, asJson: `${text}\uFFFD` });
  });

  test('process.relaunch writes the window state, ends the application and starts it again', async () => {
    app = await launchDesktopApp({ binary });
    const display = app.display;
    const stateFile = join(app.configDir, '.window-state.json');
    const [first] = await waitFor(
      () => Promise.resolve(windowPids(display).length === 1 ? windowPids(display) : null),
      { what: 'the first window' },
    );
    expect(existsSync(stateFile)).toBe(false);

    await app.session.setTimeouts({ script: 3000 });
    // The answer may never come back: the application is ending.
    await app.session.invoke('process.relaunch').catch(() => null);

    const [second] = await waitFor(
      () => {
        const pids = windowPids(display);
        return Promise.resolve(pids.length === 1 && pids[0] !== first ? pids : null);
      },
      { what: 'the restarted window' },
    );
    try {
      expect(second).not.toBe(first);
      const state = JSON.parse(readFileSync(stateFile, 'utf8')) as { main?: { width: number } };
      expect(state.main?.width).toBeGreaterThan(0);
    } finally {
      process.kill(second, 'SIGTERM');
      await waitFor(() => Promise.resolve(windowPids(display).length === 0), {
        what: 'the restarted application to end',
      });
    }
  });

  test('process.exit ends the application with the status it is given', async () => {
    // The driver starts the binary itself; a wrapper hands on the status.
    outside = mkdtempSync(join(tmpdir(), 'brenvale-exit-'));
    const status = join(outside, 'status');
    const wrapper = join(outside, 'brenvale-test');
    writeFileSync(wrapper, `#!/bin/sh\n"${binary}" "$@"\necho $? > "${status}"\n`);
    chmodSync(wrapper, 0o755);
    app = await launchDesktopApp({ binary: wrapper });

    await app.session.setTimeouts({ script: 3000 });
    // The answer may never come back: the application is ending.
    await app.session.invoke('process.exit', { code: 3 }).catch(() => null);

    const code = await waitFor(
      () => Promise.resolve(existsSync(status) ? readFileSync(status, 'utf8').trim() : null),
      { what: 'the application to end' },
    );
    expect(code).toBe('3');
  });
});
