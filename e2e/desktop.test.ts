// The main road in the engine that ships: the test build of the real binary
// under Xvfb, driven by WebKitWebDriver. First start, a planner, a department,
// a team and a member; quit, start again on the same home, find them all.
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { afterAll, expect, test } from 'vitest';
import { SCREENSHOT_DIR, SCREENSHOTS_WANTED } from './support';
import { launchDesktopApp, type DesktopApp, type WebKitSession } from './support/webkit-driver';

const binary = resolve(process.env.BRENVALE_BUILD_DIR ?? 'build', 'host', 'brenvale-test');
const ELEMENT_KEY = 'element-6066-11e4-a52e-4f735466cecf';

const home = mkdtempSync(join(tmpdir(), 'brenvale-desktop-road-'));
let running: DesktopApp | null = null;
afterAll(async () => {
  await running?.close();
  // WebKit helpers killed a moment ago may still be writing their caches.
  rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
});

async function launch(env?: NodeJS.ProcessEnv): Promise<WebKitSession> {
  running = await launchDesktopApp({ binary, home, keepHome: true, env });
  return running.session;
}

async function quit(): Promise<void> {
  await running?.close();
  running = null;
}

async function shot(session: WebKitSession, name: string): Promise<void> {
  if (!SCREENSHOTS_WANTED) return;
  mkdirSync(SCREENSHOT_DIR, { recursive: true });
  writeFileSync(join(SCREENSHOT_DIR, `desktop-${name}.png`), await session.screenshot());
}

/** The page's visible text, for waiting on what a user would read. */
function bodyText(session: WebKitSession): Promise<string> {
  return session.execute<string>('return document.body.innerText');
}

async function waitForText(session: WebKitSession, text: string): Promise<void> {
  await session.waitFor(async () => (await bodyText(session)).includes(text), `"${text}"`);
}

/** The first element matching the selector whose trimmed text (or aria-label) is `label`. */
async function find(session: WebKitSession, selector: string, label: string): Promise<string> {
  const found = await session.waitFor(
    () =>
      session.execute<Record<string, string> | null>(
        `return [...document.querySelectorAll(arguments[0])].find((e) =>
           e.textContent.trim() === arguments[1] || e.getAttribute('aria-label') === arguments[1]) ?? null;`,
        [selector, label],
      ),
    `${selector} "${label}"`,
  );
  return found[ELEMENT_KEY];
}

// A click the engine refuses (the element drawn anew, or a closing dialog still over it) is
// tried again on the element found afresh, as a user clicks again; the last refusal is the
// error if it never lands.
async function click(session: WebKitSession, selector: string, label: string): Promise<void> {
  let refused: unknown;
  try {
    await session.waitFor(async () => {
      try {
        await session.click(await find(session, selector, label));
        return true;
      } catch (error) {
        refused = error;
        return false;
      }
    }, `a click on ${selector} "${label}"`);
  } catch (gaveUp) {
    throw refused ?? gaveUp;
  }
}

async function type(session: WebKitSession, css: string, text: string): Promise<void> {
  const field = await session.waitFor(() => session.findElement(css), css);
  await session.sendKeys(field, text);
}

async function dialogClosed(session: WebKitSession): Promise<void> {
  await session.waitFor(
    async () =>
      !(await session.execute<boolean>('return !!document.querySelector("[role=dialog]")')),
    'the dialog to close',
  );
}

test('first start, a planner and its organisation, found again after a restart', async () => {
  let session = await launch();
  await waitForText(session, 'Welcome to Brenvale');
  await waitForText(session, 'No departments yet. Click + to create one.');
  await shot(session, 'welcome');

  await click(session, 'button', 'Create Planner');
  await waitForText(session, 'New Planner');
  await type(session, '#planner-name', 'Q1 2026');
  await shot(session, 'planner-dialog-new');
  await click(session, '[role=dialog] button', 'Create Planner');
  await dialogClosed(session);

  await click(session, 'button', 'Add department');
  await type(session, '#department-name', 'Engineering\uE007'); // Enter saves this dialog
  await dialogClosed(session);
  await click(session, 'nav button', 'Teams');
  await click(session, 'main button', 'Add Team');
  await type(session, '#team-name', 'Platform');
  await shot(session, 'team-dialog-new');
  await click(session, '[role=dialog] button', 'Create');
  await dialogClosed(session);
  await click(session, 'main button', 'Add member to Platform');
  await type(session, '#member-name', 'Ada Lovelace');
  await type(session, '#member-role', 'Lead');
  await click(session, '[role=dialog] button', 'Add Member');
  await dialogClosed(session);
  await waitForText(session, 'Ada Lovelace');
  await shot(session, 'teams-board');

  // Everything reached the database before the window closes.
  const rows = await session
    .invoke<string>('sql.load', { url: 'sqlite:brenvale.db' })
    .then((key: string) =>
      session.invoke<unknown[]>('sql.select', {
        key,
        sql: `SELECT p.name AS planner, d.name AS department, t.name AS team, m.name AS member
            FROM team_members m JOIN teams t ON t.id = m.team_id
            JOIN departments d ON d.id = t.department_id JOIN planners p ON p.id = d.planner_id`,
        values: [],
      }),
    );
  expect(rows).toEqual([
    { planner: 'Q1 2026', department: 'Engineering', team: 'Platform', member: 'Ada Lovelace' },
  ]);
  await quit();

  session = await launch();
  await waitForText(session, 'Ada Lovelace');
  const text = await bodyText(session);
  expect(text).toContain('Q1 2026');
  expect(text).toContain('Engineering');
  expect(text).toContain('Platform');
  expect(text).toContain('Lead');
  // The teams board is the view that was left open.
  expect(
    await session.execute<string>(
      'return document.querySelector("nav [aria-current=page]").textContent',
    ),
  ).toBe('Teams');
  await shot(session, 'teams-board-restarted');
  await quit();

  // A dark desktop theme is the system's preference the page follows.
  session = await launch({ GTK_THEME: 'Adwaita:dark' });
  await waitForText(session, 'Ada Lovelace');
  expect(
    await session.execute<boolean>('return document.documentElement.classList.contains("dark")'),
  ).toBe(true);
  await shot(session, 'teams-board-dark');
  await quit();
});
