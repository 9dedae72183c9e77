// Screenshots of each screen, in light and dark mode, for people to look at;
// nothing compares them automatically, so they are taken only when asked:
//   BRENVALE_SCREENSHOTS=1       into e2e/screenshots/ (git-ignored)
//   BRENVALE_SCREENSHOTS=<dir>   into that folder
// The page of a failed test is always saved there, for the failure's reader.
import { mkdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import type { Page } from 'playwright-core';
import type { ColorScheme } from './browser';

const asked = process.env.BRENVALE_SCREENSHOTS ?? '';

/** Whether the screens' screenshots were asked for. */
export const SCREENSHOTS_WANTED = asked !== '' && asked !== '0';

export const SCREENSHOT_DIR = resolve(
  SCREENSHOTS_WANTED && asked !== '1' ? asked : 'e2e/screenshots',
);

function fileName(name: string): string {
  return join(SCREENSHOT_DIR, `${name.replace(/[^a-z0-9-]+/gi, '-')}.png`);
}

/** Writes a screenshot of the page as it is now, asked for or not; resolves with its path. */
export async function saveScreenshot(page: Page, name: string): Promise<string> {
  mkdirSync(SCREENSHOT_DIR, { recursive: true });
  const path = fileName(name);
  // Transitions (hover fades, a scheme switch) are run to their end first.
  await page.screenshot({ path, animations: 'disabled' });
  return path;
}

/** A screenshot of a screen, when screenshots were asked for. */
export async function screenshot(page: Page, name: string): Promise<void> {
  if (SCREENSHOTS_WANTED) await saveScreenshot(page, name);
}

async function schemeApplied(page: Page, scheme: ColorScheme): Promise<void> {
  await page.waitForFunction(
    (dark) => document.documentElement.classList.contains('dark') === dark,
    scheme === 'dark',
  );
}

/**
 * When screenshots were asked for, shoots the page as it is in light and in dark
 * mode ("<name>-light.png", "<name>-dark.png"), switching the emulated system
 * preference, which the page follows live, and restoring the scheme it had before.
 */
export async function screenshotBothSchemes(page: Page, name: string): Promise<void> {
  if (!SCREENSHOTS_WANTED) return;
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
