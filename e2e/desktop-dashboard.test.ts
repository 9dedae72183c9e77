// The dashboard PDF in the engine that ships: the test build of the real binary
// under Xvfb, driven by WebKitWebDriver. The page draws the dashboard into a
// picture, the host saves the document in the download folder, and the toast
// says where it went.
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { afterAll, expect, test } from 'vitest';
import { seedPlan } from './dashboardPlan';
import { clientOver, SCREENSHOT_DIR, SCREENSHOTS_WANTED } from './support';
import { launchDesktopApp, waitFor, type DesktopApp } from './support/webkit-driver';

const binary = resolve(process.env.BRENVALE_BUILD_DIR ?? 'build', 'host', 'brenvale-test');

let app: DesktopApp | undefined;
afterAll(async () => {
  await app?.close();
});

test('the dashboard PDF is drawn and saved in the download folder', async () => {
  app = await launchDesktopApp({ binary });
  const { session } = app;
  await session.setTimeouts({ script: 120_000 });
  const text = () => session.execute<string>('return document.body.innerText');
  await session.waitFor(async () => (await text()).includes('Welcome to Brenvale'), 'the start');
  await seedPlan(clientOver((op, args) => session.invoke(op, args)));
  await session.execute('location.reload()');
  // The charts' code comes after the page's own: the content is whole once their sections are in.
  await session.waitFor(async () => {
    const shown = await text();
    return shown.includes('Free FTE · Sprint 2') && shown.includes('Effective Capacity by Period');
  }, 'the dashboard');
  if (SCREENSHOTS_WANTED) {
    mkdirSync(SCREENSHOT_DIR, { recursive: true });
    writeFileSync(join(SCREENSHOT_DIR, 'desktop-dashboard.png'), await session.screenshot());
  }
  // the content area as laid out in the window, which the picture draws at twice its size
  const area = await session.execute<{ width: number; height: number }>(
    `const area = document.querySelector('[data-testid="dashboard-content"]');
     return { width: area.offsetWidth, height: area.scrollHeight };`,
  );
  await session.execute(
    `[...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'PDF').click()`,
  );
  const folders = [join(app.home, 'Downloads'), app.home];
  const saved = await waitFor(
    () =>
      Promise.resolve(
        folders.map((f) => join(f, 'capacity-plan-Q3.pdf')).find((f) => existsSync(f)) ?? null,
      ),
    { what: 'the PDF', attempts: 1200 },
  );
  await session.waitFor(async () => (await text()).includes('PDF exported'), 'the toast');
  const folder = saved.slice(0, saved.lastIndexOf('/'));
  expect(await text()).toContain(`Saved as capacity-plan-Q3.pdf in ${folder}`);
  expect(await text()).toContain('Show in Files');
  const bytes = readFileSync(saved);
  const pdf = bytes.toString('latin1');
  expect(pdf.startsWith('%PDF-')).toBe(true);
  // Without the page's style sheets the picture showed the content unlaid, wider and longer.
  const size = /\/Width (\d+)\s*\/Height (\d+)/.exec(pdf);
  expect(size && [Number(size[1]), Number(size[2])]).toEqual([area.width * 2, area.height * 2]);
  if (SCREENSHOTS_WANTED) writeFileSync(join(SCREENSHOT_DIR, 'desktop-dashboard.pdf'), bytes);
});
