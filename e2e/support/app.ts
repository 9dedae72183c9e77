// One test's application: a dev host on fresh directories and the page open in
// a fresh browser context. `shareBrowser` shares one Chromium per test file.
import { afterAll, beforeAll, expect, onTestFinished } from 'vitest';
import type { Browser, BrowserContext, Locator, Page } from 'playwright-core';
import type { BridgeClient } from './bridge';
import { launchBrowser, newContext, watchProblems, type ColorScheme } from './browser';
import { saveScreenshot } from './screenshots';
import { startUpdateServer, type UpdateServer } from './updates';
import {
  freshDirs,
  removeDirs,
  startDevhost,
  type Devhost,
  type DevhostDirs,
  type StartOptions,
} from './devhost';

/** Launches Chromium before the file's tests and closes it after them. */
export function shareBrowser(): () => Browser {
  let browser: Browser | undefined;
  beforeAll(async () => {
    browser = await launchBrowser();
  });
  afterAll(async () => {
    await browser?.close();
  });
  return () => {
    if (!browser) throw new Error('browser not launched');
    return browser;
  };
}

export interface AppOptions {
  colorScheme?: ColorScheme;
  /** Rows to write before the page first opens. */
  seed?: (bridge: BridgeClient) => Promise<void>;
  /** Open the page at once (default) or leave it to the test (`app.open()`). */
  open?: boolean;
  host?: StartOptions;
}

export interface App {
  host: Devhost;
  /**
   * The update endpoint the host checks (no update until a test routes one), so the page's
   * start-up check meets a real update service rather than a build without one.
   */
  updates: UpdateServer;
  context: BrowserContext;
  page: Page;
  dirs: DevhostDirs;
  /** Console errors, warnings and page errors since the page was opened. */
  problems: string[];
  /** Opens (or reopens) the page on the current host and waits for it to get past "Loading...". */
  open(): Promise<Page>;
  /** Stops the dev host and starts it again on the same directories, then reopens the page. */
  restart(): Promise<Page>;
  /** Fails the test when the page reported a problem. */
  expectNoProblems(): void;
}

/** Waits until the page has opened the database (or shown why it could not). */
export async function waitPastLoading(page: Page): Promise<void> {
  await page.locator('#root > *').first().waitFor();
  await page.getByText('Loading...', { exact: true }).waitFor({ state: 'detached' });
}

/** Starts a dev host and opens the page; everything is stopped when the test ends. */
export async function startApp(browser: Browser, options: AppOptions = {}): Promise<App> {
  const dirs = await freshDirs();
  const running: {
    host?: Devhost;
    context?: BrowserContext;
    page?: Page;
    updates?: UpdateServer;
  } = {};
  onTestFinished(async ({ task }) => {
    // What the page showed when a test failed, for the failure's reader.
    if (task.result?.state === 'fail' && running.page && !running.page.isClosed()) {
      await saveScreenshot(running.page, `failed-${task.name}`).catch(() => undefined);
    }
    await running.context?.close();
    await running.host?.stop();
    await running.updates?.close();
    await removeDirs(dirs.root);
  });
  const updates = await startUpdateServer(dirs.root);
  running.updates = updates;
  const hostOptions: StartOptions = { updaterConfig: updates.configFile, ...options.host };
  let host = await startDevhost(dirs, hostOptions);
  running.host = host;
  if (options.seed) await options.seed(host.bridge);
  const context = await newContext(browser, options.colorScheme);
  running.context = context;
  let page: Page | null = null;
  const app: App = {
    host,
    updates,
    context,
    dirs,
    problems: [],
    get page(): Page {
      if (!page) throw new Error('page not opened: call app.open()');
      return page;
    },
    async open() {
      await page?.close();
      page = await app.context.newPage();
      running.page = page;
      app.problems = watchProblems(page);
      await page.goto(app.host.pageUrl);
      await waitPastLoading(page);
      return page;
    },
    async restart() {
      await page?.close();
      page = null;
      await app.host.stop();
      host = await startDevhost(dirs, hostOptions);
      running.host = host;
      app.host = host;
      return app.open();
    },
    expectNoProblems() {
      expect(app.problems).toEqual([]);
    },
  };
  if (options.open !== false) await app.open();
  return app;
}

/** Waits for the locator to be visible and returns it (Playwright's auto-wait, for vitest). */
export async function visible(locator: Locator): Promise<Locator> {
  await locator.waitFor({ state: 'visible' });
  return locator;
}

/** The toast that shows the text. */
export function toast(page: Page, text: string): Locator {
  return page.locator('[data-sonner-toast]').filter({ hasText: text });
}

/** Waits for the locator to disappear. */
export async function gone(locator: Locator): Promise<void> {
  await locator.waitFor({ state: 'hidden' });
}
