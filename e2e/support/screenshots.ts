// Screenshots of each screen, in light and dark mode, into e2e/screenshots/
// (git-ignored) for people to look at; nothing compares them automatically.
import { mkdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import type { Page } from 'playwright-core';
import type { ColorScheme } from './browser';

export const SCREENSHOT_DIR = resolve(process.env.BRENVALE_SCREENSHOTS ?? 'e2e/screenshots');

function fileName(name: string): string {
  return join(SCREENSHOT_DIR, `${name.replace(/[^a-z0-9-]+/gi, '-')}.png`);
}

export async function screenshot(page: Page, name: string): Promise<string> {
  mkdirSync(SCREENSHOT_DIR, { recursive: true });
  const path = fileName(name);
  // Transitions (hover fades, a scheme switch) are run to their end first.
  await page.screenshot({ path, animations: 'disabled' });
  return path;
}

async function schemeApplied(page: Page, scheme: ColorScheme): Promise<void> {
  await page.waitForFunction(
    (dark) => document.documentElement.classList.contains('dark') === dark,
    scheme === 'dark',
  );
}

/**
 * Shoots the page as it is in light and in dark mode ("<name>-light.png",
 * "<name>-dark.png"), switching the emulated system preference, which the page
 * follows live, and restoring the scheme it had before.
 */
export async function screenshotBothSchemes(page: Page, name: string): Promise<void> {
  const wasDark = await page.evaluate(() => matchMedia('(prefers-color-scheme: dark)').matches);
  for (const scheme of ['light', 'dark'] as const) {
    await page.emulateMedia({ colorScheme: scheme });
    await schemeApplied(page, scheme);
    await screenshot(page, `${name}-${scheme}`);
  }
  const restored: ColorScheme = wasDark ? 'dark' : 'light';
  await page.emulateMedia({ colorScheme: restored });
  await schemeApplied(page, restored);
}
