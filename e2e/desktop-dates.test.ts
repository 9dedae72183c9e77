// Day fields typed into with the keyboard in the engine that ships: the test build of the real
// binary under Xvfb, keys pressed through the X server (XTEST) as a keyboard presses them. The
// page is in English, so the engine's day field reads month, day, year; this engine stays in a
// part after its digits, and "/", → or Tab goes on to the next.
import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { afterAll, expect, test } from 'vitest';
import {
  clientOver,
  SCREENSHOT_DIR,
  SCREENSHOTS_WANTED,
  seedPlanner,
  seedSetting,
} from './support';
import {
  launchDesktopApp,
  waitFor,
  type DesktopApp,
  type WebKitSession,
} from './support/webkit-driver';

const binary = resolve(process.env.BRENVALE_BUILD_DIR ?? 'build', 'host', 'brenvale-test');

let app: DesktopApp | undefined;
afterAll(async () => {
  await app?.close();
});

function xdotool(display: string, args: string[]): string {
  return execFileSync('xdotool', args, {
    env: { ...process.env, DISPLAY: display },
    encoding: 'utf8',
  });
}

/** Presses `keys` (xdotool key names) one after another in the focused window. */
function press(display: string, ...keys: string[]): void {
  xdotool(display, ['key', '--delay', '30', ...keys]);
}

const text = (session: WebKitSession) => session.execute<string>('return document.body.innerText');

/** The value of the dialog's `index`th day field. */
const dayField = (session: WebKitSession, index: number) =>
  session.execute<string>(
    `return document.querySelectorAll('[role=dialog] input[type=date]')[arguments[0]].value`,
    [index],
  );

async function dayFieldFocused(session: WebKitSession, index: number): Promise<void> {
  await session.waitFor(
    () =>
      session.execute<boolean>(
        `return document.activeElement === document.querySelectorAll('[role=dialog] input[type=date]')[arguments[0]]`,
        [index],
      ),
    `day field ${index} focused`,
  );
}

/** The placeholders an empty day field shows, those drawn. */
const shownPlaceholders = (session: WebKitSession) =>
  session.execute<string[]>(
    `return [...document.querySelectorAll('[role=dialog] [data-date-placeholder]')]
       .filter((e) => e.getClientRects().length > 0).map((e) => e.textContent)`,
  );

async function clickButton(session: WebKitSession, label: string): Promise<void> {
  await session.waitFor(
    () =>
      session.execute<boolean>(
        `const button = [...document.querySelectorAll('button')].find(
           (b) => b.textContent.trim() === arguments[0] || b.getAttribute('aria-label') === arguments[0]);
         if (!button) return false;
         button.click();
         return true;`,
        [label],
      ),
    `the button "${label}"`,
  );
}

async function valueBecomes(session: WebKitSession, index: number, day: string): Promise<void> {
  await waitFor(async () => (await dayField(session, index)) === day, {
    what: `day field ${index} to read ${day} (it reads "${await dayField(session, index)}")`,
  });
}

test('digits typed into day fields are taken, and arrows step them', async () => {
  app = await launchDesktopApp({ binary });
  const { session, display } = app;
  await session.waitFor(async () => (await text(session)).includes('Welcome to Brenvale'), 'start');
  const bridge = clientOver((op, args) => session.invoke(op, args));
  const plannerId = await seedPlanner(bridge, { name: 'Hlíðarendi' });
  await bridge.execute(
    "INSERT INTO projects (planner_id, name, color, target_fte, start_date, end_date, sort_order) VALUES ($1, 'Apollo', '#8b5cf6', 1.0, '2026-02-02', '2026-06-30', 0)",
    [plannerId],
  );
  await seedSetting(bridge, 'active_view', 'projects');
  await session.execute('location.reload()');
  await session.waitFor(async () => (await text(session)).includes('Apollo'), 'the projects');
  // Keys go to the window that has the X focus.
  const [window] = xdotool(display, ['search', '--onlyvisible', '--name', '^Brenvale'])
    .split('\n')
    .filter(Boolean);
  expect(window, 'the application window').toBeDefined();
  xdotool(display, ['windowfocus', '--sync', window]);

  // Empty fields of a new project, reached and typed with the keyboard only.
  await clickButton(session, 'New Project');
  await session.waitFor(async () => (await text(session)).includes('No start date'), 'the dialog');
  await session.execute(`document.querySelector('[role=dialog] input[type=number]').focus()`);
  press(display, 'Tab');
  await dayFieldFocused(session, 0);
  // Focused, the field shows its own parts rather than what it says while empty, and its ring.
  expect(await shownPlaceholders(session)).toEqual(['No end date']);
  expect(
    await session.execute<string>('return getComputedStyle(document.activeElement).boxShadow'),
  ).not.toBe('none');
  press(display, '0', '3', 'slash', '1', '5', 'slash', '2', '0', '2', '7');
  await valueBecomes(session, 0, '2027-03-15');
  press(display, 'Tab');
  await dayFieldFocused(session, 1);
  expect(await shownPlaceholders(session)).toEqual([]);
  press(display, '1', '1', 'Right', '3', '0', 'Tab', '2', '0', '2', '7');
  await valueBecomes(session, 1, '2027-11-30');
  // The caret stays in the year: Up steps it, Left goes back to the day.
  press(display, 'Up');
  await valueBecomes(session, 1, '2028-11-30');
  press(display, 'Left', 'Down');
  await valueBecomes(session, 1, '2028-11-29');
  if (SCREENSHOTS_WANTED) {
    mkdirSync(SCREENSHOT_DIR, { recursive: true });
    // once the typed days are drawn
    await session.executeAsync(
      'const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => done(null)));',
    );
    writeFileSync(join(SCREENSHOT_DIR, 'desktop-dates-typed.png'), await session.screenshot());
  }
  await session.execute(`document.querySelector('[role=dialog] input:not([type])').focus()`);
  press(display, 'N', 'o', 'r', 'd');
  await session.waitFor(
    () =>
      session.execute<boolean>(
        `const button = [...document.querySelectorAll('[role=dialog] button')].find((b) => b.textContent.trim() === 'Create Project');
         return button !== undefined && !button.disabled;`,
      ),
    'the name taken',
  );
  await clickButton(session, 'Create Project');
  await session.waitFor(async () => (await text(session)).includes('Nord'), 'the new project');

  // A filled field: digits replace the part the caret is in.
  await clickButton(session, 'Edit Apollo');
  await session.waitFor(
    async () => (await dayField(session, 0).catch(() => '')) === '2026-02-02',
    'the edit dialog',
  );
  await session.execute(`document.querySelector('[role=dialog] input[type=number]').focus()`);
  press(display, 'Tab');
  await dayFieldFocused(session, 0);
  press(display, '0', '4');
  await valueBecomes(session, 0, '2026-04-02');
  press(display, 'slash', '1', '6');
  await valueBecomes(session, 0, '2026-04-16');
  await clickButton(session, 'Save');

  await waitFor(
    async () => {
      const rows = await bridge.select<{ name: string; start_date: string; end_date: string }>(
        'SELECT name, start_date, end_date FROM projects ORDER BY sort_order',
      );
      return JSON.stringify(rows) ===
        JSON.stringify([
          { name: 'Apollo', start_date: '2026-04-16', end_date: '2026-06-30' },
          { name: 'Nord', start_date: '2027-03-15', end_date: '2028-11-29' },
        ])
        ? rows
        : null;
    },
    { what: 'the typed days stored' },
  );
});
