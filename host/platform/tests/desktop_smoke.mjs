// Smoke test of the real desktop binary under Xvfb, driven by WebKitWebDriver:
// the window opens with its title, the embedded page loads and reaches the
// bridge, the database is created and migrated, and no frame of another
// origin can run in the window (so none can reach the bridge).
//
//   node desktop_smoke.mjs <path to brenvale-test> <path to brenvale>
//
// Self-contained on purpose (no npm packages): CTest runs it.
import { spawn, execFile } from 'node:child_process';
import { mkdtempSync, mkdirSync, readFileSync, readdirSync, rmSync, existsSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import assert from 'node:assert/strict';

const [binary, shipped] = process.argv.slice(2);
if (!binary || !existsSync(binary) || !shipped || !existsSync(shipped)) {
  console.error('usage: node desktop_smoke.mjs <brenvale-test> <brenvale>');
  process.exit(2);
}

const started = [];
const home = mkdtempSync(join(tmpdir(), 'brenvale-smoke-'));
const run = promisify(execFile);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function start(command, args, env, extraStdio = []) {
  const child = spawn(command, args, {
    env,
    stdio: ['ignore', 'ignore', 'pipe', ...extraStdio],
  });
  child.stderrText = '';
  child.stderr.on('data', (d) => (child.stderrText += d));
  started.push(child);
  return child;
}

function stopAll() {
  for (const child of started.reverse()) {
    if (child.exitCode === null && child.signalCode === null) child.kill('SIGTERM');
  }
}

async function until(what, probe, attempts = 600, pause = 100) {
  for (let i = 0; i < attempts; i++) {
    const value = await probe().catch(() => undefined);
    if (value) return value;
    await sleep(pause);
  }
  throw new Error(`gave up waiting for ${what}`);
}

// Xvfb picks a free display itself and tells us which (-displayfd).
async function startXvfb() {
  const xvfb = start('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'],
    process.env, ['pipe']);
  const display = await new Promise((resolve, reject) => {
    let text = '';
    xvfb.stdio[3].on('data', (d) => {
      text += d;
      if (text.includes('\n')) resolve(`:${text.trim()}`);
    });
    xvfb.on('exit', () => reject(new Error(`Xvfb ended: ${xvfb.stderrText}`)));
  });
  return display;
}

function freePort() {
  return new Promise((resolve) => {
    const server = createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

function driverClient(base) {
  async function call(method, path, body) {
    const response = await fetch(base + path, {
      method,
      headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok) throw new Error(`${method} ${path}: ${JSON.stringify(answer.value)}`);
    return answer.value;
  }
  return { call };
}

// A page of another origin: counts every request it gets.
function startForeignServer() {
  const seen = [];
  const server = createServer((req, res) => {
    seen.push(req.url);
    res.writeHead(200, { 'Content-Type': 'text/html' });
    res.end('<script>parent.postMessage("ran", "*")</script>');
  });
  return new Promise((resolve) =>
    server.listen(0, '127.0.0.1', () => resolve({ server, seen, port: server.address().port })),
  );
}

const foreignScript =
  '<script>parent.postMessage("ran","*");' +
  'window.webkit.messageHandlers.bridge.postMessage({op:"app.getVersion",args:{}})' +
  '.then(v=>parent.postMessage("reached:"+v,"*"),e=>parent.postMessage("refused:"+e.message,"*"))' +
  '</script>';

let failed = false;
let foreign;
try {
  const display = await startXvfb();
  foreign = await startForeignServer();
  const port = await freePort();
  const env = {
    ...process.env,
    DISPLAY: display,
    HOME: home,
    XDG_CONFIG_HOME: join(home, '.config'),
    XDG_DATA_HOME: join(home, '.local/share'),
    XDG_CACHE_HOME: join(home, '.cache'),
    NO_AT_BRIDGE: '1',
    GSETTINGS_BACKEND: 'memory',
  };
  delete env.WAYLAND_DISPLAY;
  mkdirSync(join(home, '.config'), { recursive: true });
  mkdirSync(join(home, 'Downloads'), { recursive: true });
  writeFileSync(join(home, '.config/user-dirs.dirs'), 'XDG_DOWNLOAD_DIR="$HOME/Downloads"\n');
  start('WebKitWebDriver', [`--port=${port}`], env);
  const driver = driverClient(`http://127.0.0.1:${port}`);
  await until('the driver', () => driver.call('GET', '/status').then((s) => s.ready));

  const session = await driver.call('POST', '/session', {
    capabilities: {
      alwaysMatch: { 'webkitgtk:browserOptions': { binary, args: ['--automation'] } },
    },
  });
  const id = session.sessionId;
  const s = (path) => `/session/${id}${path}`;
  await driver.call('POST', s('/timeouts'), { script: 60000 });
  const exec = (script, args = []) => driver.call('POST', s('/execute/sync'), { script, args });
  const execAsync = (script, args = []) =>
    driver.call('POST', s('/execute/async'), { script, args });

  // The embedded page loaded under the app's own origin and rendered.
  const url = await until('the page', async () => {
    const ready = await exec(
      'return document.readyState === "complete" && document.getElementById("root") !== null ' +
        '&& document.getElementById("root").childElementCount > 0 ? location.href : null',
    );
    return ready;
  });
  assert.match(url, /^app:\/\/localhost\//);
  assert.equal(await exec('return document.title'), 'Brenvale');
  const rules = await exec(
    'return [...document.styleSheets].filter(s => s.href && s.href.endsWith(".css"))' +
      '.reduce((n, s) => n + s.cssRules.length, 0)',
  );
  assert.ok(rules > 0, 'the stylesheet was served and applied');
  console.log('ok page loaded at', url);

  // The app scheme answers with the files' types; routes get the page shell.
  const served = await execAsync(
    'const done = arguments[arguments.length - 1];' +
      'const css = [...document.styleSheets].find(s => s.href && s.href.endsWith(".css")).href;' +
      'Promise.all(["/", "/logo.svg", css, "/planner/42"].map(async (path) => {' +
      '  const r = await fetch(path); const text = await r.text();' +
      '  return [r.status, r.headers.get("content-type"), text.includes("id=\\"root\\"")]; }))' +
      '.then(done, e => done(String(e)));',
  );
  assert.deepEqual(served, [
    [200, 'text/html; charset=utf-8', true],
    [200, 'image/svg+xml; charset=utf-8', false],
    [200, 'text/css; charset=utf-8', false],
    [200, 'text/html; charset=utf-8', true],
  ]);
  console.log('ok files served with their types');

  // The window's title is its own, not the page's.
  await exec('document.title = "Something else"');
  const { stdout } = await run('xdotool', ['search', '--name', '^Brenvale by Tarnwick Ltd$'], {
    env,
  });
  assert.ok(stdout.trim().length > 0, 'a window titled "Brenvale by Tarnwick Ltd"');
  console.log('ok window title');

  // First start: the configured size; never smaller than the minimum.
  const first = await driver.call('GET', s('/window/rect'));
  assert.deepEqual([first.width, first.height], [1280, 800]);
  await driver.call('POST', s('/window/rect'), { width: 640, height: 400 });
  const small = await driver.call('GET', s('/window/rect'));
  assert.ok(small.width >= 900 && small.height >= 600, `resized to ${small.width}x${small.height}`);
  console.log('ok window size', first, small);

  // The bridge answers the page: a value, and an error as a rejected Error.
  const bridge = (op, args) =>
    execAsync(
      'const done = arguments[arguments.length - 1];' +
        'window.webkit.messageHandlers.bridge.postMessage({op: arguments[0], args: arguments[1]})' +
        '.then(v => done({ok: v}), e => done({error: e instanceof Error ? e.message : String(e)}));',
      [op, args],
    );
  assert.deepEqual(await bridge('app.getVersion', {}), { ok: '0.3.2' });
  assert.deepEqual(await bridge('no.such', {}), { error: 'Command no.such not found' });
  console.log('ok bridge');

  // Downloads (the page's CSV and PDF exports) land in the download folder
  // under their own name and never replace a file that is already there.
  const downloads = join(home, 'Downloads');
  writeFileSync(join(downloads, 'capacity-plan-Smoke.csv'), 'mine');
  for (const text of ['first', 'second']) {
    await exec(
      'const a = document.createElement("a");' +
        'a.href = URL.createObjectURL(new Blob([arguments[0]], {type: "text/csv"}));' +
        'a.download = "capacity-plan-Smoke.csv"; document.body.appendChild(a); a.click(); a.remove();',
      [text],
    );
    await until('the download', async () =>
      readdirSync(downloads).length === (text === 'first' ? 2 : 3) ? true : undefined,
    );
  }
  const read = (name) => readFileSync(join(downloads, name), 'utf8');
  await until('the downloads written', async () =>
    read('capacity-plan-Smoke (2).csv') === 'second' ? true : undefined,
  );
  assert.deepEqual(
    [read('capacity-plan-Smoke.csv'), read('capacity-plan-Smoke (1).csv')],
    ['mine', 'first'],
  );
  console.log('ok downloads kept apart in the download folder');

  // Frames of other origins never run in the window: srcdoc, data: and a
  // web page are refused before they load, and so is leaving the app.
  await exec(
    'window.__frameMessages = [];' +
      'window.addEventListener("message", e => window.__frameMessages.push(String(e.data)));' +
      'for (const [attr, value] of arguments[0]) {' +
      '  const f = document.createElement("iframe"); f.className = "foreign";' +
      '  f.setAttribute(attr, value); document.body.appendChild(f); }',
    [
      [
        ['srcdoc', foreignScript],
        ['src', 'data:text/html,' + encodeURIComponent(foreignScript)],
        ['src', `http://127.0.0.1:${foreign.port}/frame`],
      ],
    ],
  );
  // A frame of the app's own origin loads after them: once it has, the
  // refused ones have had their turn.
  await execAsync(
    'const done = arguments[arguments.length - 1];' +
      'const f = document.createElement("iframe"); f.onload = () => done(true);' +
      'f.src = "app://localhost/logo.svg"; document.body.appendChild(f);',
  );
  await sleep(1000);
  assert.deepEqual(await exec('return window.__frameMessages'), []);
  assert.deepEqual(foreign.seen, []);
  console.log('ok foreign frames refused');

  // Nor may the window itself leave the app.
  await exec(`location.href = "http://127.0.0.1:${foreign.port}/top"`);
  assert.deepEqual(await bridge('app.getVersion', {}), { ok: '0.3.2' });
  await sleep(1000);
  assert.deepEqual(foreign.seen, []);
  assert.match(await driver.call('GET', s('/url')), /^app:\/\/localhost\//);
  console.log('ok navigation away refused');

  // The page opened its database: eight migrations recorded.
  await until('the database', async () =>
    existsSync(join(home, '.config/com.tarnwick.brenvale/brenvale.db')),
  );
  const key = await bridge('sql.load', { url: 'sqlite:brenvale.db' });
  assert.deepEqual(key, { ok: 'sqlite:brenvale.db' });
  const rows = await bridge('sql.select', {
    key: 'sqlite:brenvale.db',
    sql: 'SELECT COUNT(*) AS n FROM _migrations WHERE success = 1',
  });
  assert.deepEqual(rows, { ok: [{ n: 8 }] });
  console.log('ok database migrated');

  // Ctrl+Q quits: the application settles the page's writes, closes its
  // database pools (the last connection folds the WAL file back in) and ends.
  // Ending the driver's session instead would race the driver, which kills
  // the browser it started once the session is gone.
  const testWindow = await until('the window', () =>
    run('xdotool', ['search', '--name', '^Brenvale by Tarnwick Ltd$'], { env }).then((r) =>
      r.stdout.trim().split('\n')[0],
    ),
  );
  await run('xdotool', ['windowfocus', '--sync', testWindow, 'key', 'ctrl+q'], { env });
  await until('the window to go', () =>
    run('xdotool', ['search', '--name', '^Brenvale by Tarnwick Ltd$'], { env }).then(
      () => false,
      () => true,
    ),
  );
  const db = join(home, '.config/com.tarnwick.brenvale/brenvale.db');
  await until('the database to be closed', async () => !existsSync(`${db}-wal`));
  await driver.call('DELETE', s('')).catch(() => null); // the browser has gone already
  console.log('ok application quit and closed its database');

  // The shipped binary, started as a user would (no arguments), on the same
  // home: it opens the existing database, and Ctrl+W closes the window and
  // ends the application normally.
  const app = start(shipped, [], env);
  const exited = new Promise((resolve) => app.once('exit', (code) => resolve(code)));
  const window = await until('the shipped window', () =>
    run('xdotool', ['search', '--name', '^Brenvale by Tarnwick Ltd$'], { env }).then((r) =>
      r.stdout.trim().split('\n')[0],
    ),
  );
  await until('the database to be opened', async () => existsSync(`${db}-wal`));
  await run('xdotool', ['windowfocus', '--sync', window, 'key', 'ctrl+w'], { env });
  assert.equal(await exited, 0);
  assert.equal(existsSync(`${db}-wal`), false);
  console.log('ok shipped binary opens the database and quits on Ctrl+W');
} catch (error) {
  failed = true;
  console.error('FAILED:', error);
  for (const child of started) {
    if (child.stderrText) console.error(`--- ${child.spawnfile} stderr ---\n${child.stderrText}`);
  }
} finally {
  stopAll();
  foreign?.server.close();
  await sleep(200);
  // Killed web processes may still be writing their caches for a moment.
  try {
    rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  } catch (error) {
    console.error('could not remove the temporary home:', error);
  }
}
process.exit(failed ? 1 : 0);
