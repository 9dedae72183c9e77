// The About box and the update flow against the dev host's update service,
// pointed at the test's own HTTPS endpoint.
import { readFile } from 'node:fs/promises';
import { describe, expect, test } from 'vitest';
import type { Page } from 'playwright-core';
import { DEVELOPER_SITE_URL } from '../web/shell/siteLinks';
import {
  gone,
  MANIFEST_PATH,
  screenshotBothSchemes,
  shareBrowser,
  startApp,
  visible,
} from './support';

const browser = shareBrowser();

async function openAbout(page: Page) {
  await page.getByRole('button', { name: 'About Brenvale' }).click();
  return visible(page.getByRole('dialog', { name: 'Brenvale' }));
}

describe('the About box', () => {
  test('shows the version, the shortcuts and opens links outside; a check finds no update', async () => {
    const app = await startApp(browser());
    const { page } = app;
    // The start-up check asked, found nothing and said nothing.
    await expect.poll(() => app.updates.hits(MANIFEST_PATH)).toBe(1);

    const about = await openAbout(page);
    await visible(about.getByText('Version 0.3.2'));
    // The data folder's path is text the user can select and copy.
    const folder = await visible(about.getByTestId('data-folder'));
    expect(await folder.textContent()).toBe(app.dirs.configDir);
    await folder.click({ clickCount: 3 });
    expect(await page.evaluate(() => window.getSelection()?.toString().trim())).toBe(
      app.dirs.configDir,
    );
    await screenshotBothSchemes(page, 'about-box');
    await about.getByRole('tab', { name: 'Keyboard Shortcuts' }).click();
    await visible(about.getByRole('region', { name: 'Editing' }).getByText('Paste allocation'));
    // The four arrows each move the focus: side by side, not joined as one chord.
    const move = about.getByRole('listitem').filter({ hasText: 'Move between cells' });
    expect(await move.locator('kbd').allTextContents()).toEqual(['←', '→', '↑', '↓']);
    expect(await move.textContent()).not.toContain('+');
    await screenshotBothSchemes(page, 'about-shortcuts');
    await about.getByRole('tab', { name: 'About' }).click();

    const before = page.url();
    await about.getByRole('link', { name: 'Tarnwick Ltd' }).click();
    await expect.poll(async () => (await app.host.opened()).urls).toEqual([DEVELOPER_SITE_URL]);
    expect(page.url()).toBe(before);

    expect(await page.getByText("You're up to date").count()).toBe(0);
    await about.getByRole('button', { name: 'Check for Updates' }).click();
    await visible(page.getByText("You're up to date"));
    expect(app.updates.hits(MANIFEST_PATH)).toBe(2);
    await visible(about.getByRole('button', { name: 'Check for Updates' }));
    app.expectNoProblems();
  });

  test('offers a newer release at start-up, installs it and asks for a restart', async () => {
    const app = await startApp(browser(), { open: false });
    await app.updates.offer('0.4.0', 'version 0.4.0');
    const page = await app.open();
    const offer = await visible(page.getByText('Update available: v0.4.0'));
    await visible(page.getByText('Installing restarts the app when done.'));
    await page.getByRole('button', { name: 'Install & Restart' }).click();
    await visible(page.getByText('Update installed — restarting'));
    // Choosing the action closed the offer.
    await gone(offer);
    await expect.poll(() => app.host.relaunches()).toBe(1);
    expect(await readFile(app.updates.installPath, 'utf8')).toBe('version 0.4.0');
    app.expectNoProblems();
  });
});
