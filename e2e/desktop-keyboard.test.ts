// The keyboard's main roads in the engine that ships (the test build under Xvfb, driven by
// WebKitWebDriver key actions): a planner and its organisation, a cell edited from the grid,
// the holiday import's preview scrolled by keys, and the update check; after each step the
// test asserts where the keyboard focus is.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { afterAll, expect, test } from 'vitest';
import {
  KEY,
  launchDesktopApp,
  type DesktopApp,
  type WebKitSession,
} from './support/webkit-driver';

const binary = resolve(process.env.BRENVALE_BUILD_DIR ?? 'build', 'host', 'brenvale-test');

const home = mkdtempSync(join(tmpdir(), 'brenvale-desktop-keys-'));
let running: DesktopApp | null = null;
afterAll(async () => {
  await running?.close();
  rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
});

/** What has the focus: its aria-label, else its trimmed text, else its id. */
function focused(session: WebKitSession): Promise<string> {
  return session.execute<string>(
    `const active = document.activeElement;
     if (!active || active === document.body) return '(page body)';
     return active.getAttribute('aria-label') ?? (active.textContent.trim() || '#' + active.id);`,
  );
}

async function expectFocus(session: WebKitSession, expected: string | RegExp): Promise<void> {
  const matches = (name: string) =>
    typeof expected === 'string' ? name === expected : expected.test(name);
  let last = '';
  try {
    await session.waitFor(async () => matches((last = await focused(session))), `${expected}`);
  } catch {
    expect(last).toBe(String(expected));
  }
}

/** Presses Tab (or Shift+Tab) until the named control has the focus. */
async function tabTo(session: WebKitSession, name: string | RegExp, back = false): Promise<void> {
  const matches = (found: string) => (typeof name === 'string' ? found === name : name.test(found));
  for (let i = 0; i < 60; i++) {
    if (matches(await focused(session))) return;
    await session.pressKeys(back ? [KEY.shift, KEY.tab] : KEY.tab);
  }
  throw new Error(`Tab did not reach ${name}; the focus is on ${await focused(session)}`);
}

async function typeKeys(session: WebKitSession, text: string): Promise<void> {
  await session.pressKeys(...text.split(''));
}

/** Waits until the page shows an element matching the selector. */
async function shown(session: WebKitSession, selector: string): Promise<void> {
  await session.waitFor(
    () => session.execute<boolean>('return !!document.querySelector(arguments[0])', [selector]),
    selector,
  );
}

async function dialogShown(session: WebKitSession, shown: boolean): Promise<void> {
  await session.waitFor(
    async () =>
      (await session.execute<boolean>('return !!document.querySelector("[role=dialog]")')) ===
      shown,
    shown ? 'a dialog' : 'the dialog to close',
  );
}

test('the keyboard roads in the desktop window, with the focus where the next step needs it', async () => {
  running = await launchDesktopApp({ binary, home, keepHome: true });
  const { session } = running;
  await session.waitFor(
    async () =>
      (await session.execute<string>('return document.body.innerText')).includes(
        'Welcome to Brenvale',
      ),
    'the welcome panel',
  );

  await tabTo(session, 'Create Planner');
  await session.pressKeys(KEY.enter);
  await dialogShown(session, true);
  await expectFocus(session, '#planner-name');
  await typeKeys(session, 'Keys');
  await tabTo(session, 'Create Planner');
  await session.pressKeys(KEY.enter);
  await dialogShown(session, false);

  await tabTo(session, 'Add Your First Department');
  await session.pressKeys(KEY.enter);
  await dialogShown(session, true);
  await expectFocus(session, '#department-name');
  await typeKeys(session, 'Engineering');
  await session.pressKeys(KEY.enter);
  await dialogShown(session, false);
  await tabTo(session, 'Go to Teams');
  await session.pressKeys(KEY.enter);
  // The view changed under the focus: it moves on to the teams view's first control.
  await expectFocus(session, 'Add Team');
  await session.pressKeys(KEY.enter);
  await dialogShown(session, true);
  await expectFocus(session, '#team-name');
  await typeKeys(session, 'Platform');
  await tabTo(session, 'Create');
  await session.pressKeys(KEY.enter);
  await dialogShown(session, false);
  await expectFocus(session, 'Add Team');
  await tabTo(session, 'Add member to Platform');
  await session.pressKeys(KEY.enter);
  await dialogShown(session, true);
  await expectFocus(session, '#member-name');
  await typeKeys(session, 'Ada');
  await tabTo(session, 'Add Member');
  await session.pressKeys(KEY.enter);
  await dialogShown(session, false);
  await expectFocus(session, 'Add member to Platform');

  // A cell: into the grid, the arrow keys, a value typed in the popover, Escape back.
  await tabTo(session, 'Planner', true);
  await session.pressKeys(KEY.enter);
  await shown(session, '[aria-label="Allocation grid"]');
  await tabTo(session, 'Allocation grid');
  await session.pressKeys(KEY.arrowDown);
  await expectFocus(session, /^Ada, Sprint 1: no allocation/);
  await session.pressKeys(KEY.enter);
  await dialogShown(session, true);
  await typeKeys(session, '60');
  await session.pressKeys(KEY.escape);
  await dialogShown(session, false);
  await expectFocus(session, /^Ada, Sprint 1: 60%, BAU 60/);

  // The holiday import's preview scrolls by keyboard.
  await tabTo(session, 'Absences', true);
  await session.pressKeys(KEY.enter);
  await shown(session, '#absences-holidays');
  await tabTo(session, 'Import Holidays');
  await session.pressKeys(KEY.enter);
  await dialogShown(session, true);
  await tabTo(session, 'Preview');
  await session.pressKeys(KEY.end);
  await session.waitFor(
    () =>
      session.execute<boolean>(
        'return document.querySelector("[aria-label=Preview]").scrollTop > 0',
      ),
    'the preview to scroll',
  );
  await session.pressKeys(KEY.escape);
  await dialogShown(session, false);
  await expectFocus(session, 'Import Holidays');

  // About and its update check: the button keeps the focus while busy and after.
  await tabTo(session, 'About Brenvale', true);
  await session.pressKeys(KEY.enter);
  await dialogShown(session, true);
  await tabTo(session, 'Check for Updates');
  // The check's answer is a toast; it is noted as it comes, however soon it goes again.
  await session.execute<null>(
    `window.updateAnswered = false;
     const toast = '[data-sonner-toast]';
     new MutationObserver((records, observer) => {
       const added = records.flatMap((record) => [...record.addedNodes]);
       if (!added.some((node) => node instanceof Element && (node.matches(toast) || node.querySelector(toast)))) return;
       window.updateAnswered = true;
       observer.disconnect();
     }).observe(document.body, { childList: true, subtree: true });
     return null;`,
  );
  await session.pressKeys(KEY.enter);
  await session.waitFor(
    () =>
      session.execute<boolean>(
        `return window.updateAnswered === true &&
           ![...document.querySelectorAll('[role=dialog] button')].some(
             (button) => button.getAttribute('aria-busy') === 'true');`,
      ),
    'the update check to answer',
  );
  await expectFocus(session, 'Check for Updates');
  await session.pressKeys(KEY.escape);
  await dialogShown(session, false);
  await expectFocus(session, 'About Brenvale');
});
