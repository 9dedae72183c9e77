// Debian's Chromium driven by playwright-core: one browser per test file, a
// fresh context (no storage, its own colour scheme) per test.
import { chromium, type Browser, type BrowserContext, type Page } from 'playwright-core';

export const CHROMIUM = process.env.BRENVALE_CHROMIUM ?? '/usr/bin/chromium';

const CHROMIUM_ARGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

export const VIEWPORT = { width: 1280, height: 800 };

export type ColorScheme = 'light' | 'dark';

export function launchBrowser(): Promise<Browser> {
  return chromium.launch({ executablePath: CHROMIUM, headless: true, args: CHROMIUM_ARGS });
}

/** How long a locator action or wait may take before the test fails. */
export const ACTION_TIMEOUT_MS = 10_000;

export async function newContext(
  browser: Browser,
  colorScheme: ColorScheme = 'light',
): Promise<BrowserContext> {
  const context = await browser.newContext({
    colorScheme,
    viewport: VIEWPORT,
    acceptDownloads: true,
  });
  context.setDefaultTimeout(ACTION_TIMEOUT_MS);
  return context;
}

/**
 * Everything the page reported as going wrong: console errors and warnings,
 * uncaught exceptions. Tests expect it empty unless they provoke a failure.
 */
export function watchProblems(page: Page): string[] {
  const problems: string[] = [];
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning') {
      problems.push(`${message.type()}: ${message.text()}`);
    }
  });
  page.on('pageerror', (error) => problems.push(`pageerror: ${error.message}`));
  return problems;
}
