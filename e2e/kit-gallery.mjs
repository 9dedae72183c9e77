// Opens the kit gallery through the Vite dev server in Chromium and writes screenshots of light and
// dark mode, with each overlay open, to e2e/screenshots/ (git-ignored). Run by hand:
//   node e2e/kit-gallery.mjs
// Exits non-zero when the page logs an error or a warning.
import { mkdtemp, mkdir, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createServer } from 'vite';
import { chromium } from 'playwright-core';

const repo = join(dirname(fileURLToPath(import.meta.url)), '..');
const outDir = join(repo, 'e2e', 'screenshots');
const args = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

const server = await createServer({
  configFile: join(repo, 'vite.config.ts'),
  server: { host: '127.0.0.1', port: 0, strictPort: false },
  logLevel: 'warn',
});
const profile = await mkdtemp(join(tmpdir(), 'brenvale-kit-'));
let context;
const problems = [];
try {
  await server.listen();
  const base = server.resolvedUrls.local[0];
  await mkdir(outDir, { recursive: true });
  context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    args,
    viewport: { width: 1280, height: 900 },
  });
  const page = context.pages()[0] ?? (await context.newPage());
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning') {
      problems.push(`${message.type()}: ${message.text()}`);
    }
  });
  page.on('pageerror', (error) => problems.push(`pageerror: ${error.message}`));

  const shot = (name) => page.screenshot({ path: join(outDir, `kit-${name}.png`) });
  const section = (id) => page.locator(`#${id}`);

  for (const theme of ['light', 'dark']) {
    await page.goto(`${base}ui/gallery.html?theme=${theme}`);
    await page.getByRole('heading', { name: 'Brenvale kit' }).waitFor();
    await page.screenshot({ path: join(outDir, `kit-${theme}-page.png`), fullPage: true });

    // Each overlay: open it, screenshot, close it with Escape.
    const overlays = [
      ['dialog', () => page.getByRole('button', { name: 'Open dialog' }).click()],
      ['confirm', () => page.getByRole('button', { name: 'Delete team…' }).click()],
      ['sheet', () => page.getByRole('button', { name: 'Open sheet' }).click()],
      ['select', () => page.getByRole('combobox', { name: 'Planner' }).click()],
      ['select-long', () => page.getByRole('combobox', { name: 'Long list' }).click()],
      ['menu', () => page.getByRole('button', { name: 'Export' }).click()],
      ['menu-end', () => page.getByRole('button', { name: 'Options for Engineering' }).click()],
      [
        'menu-pointer',
        () => page.getByTestId('menu-area').click({ button: 'right', position: { x: 40, y: 30 } }),
      ],
      ['popover', () => page.getByRole('button', { name: 'Allocation' }).click()],
    ];
    for (const [name, open] of overlays) {
      await open();
      // The sheet slides in over 300 ms; every other overlay appears at once.
      await page.waitForTimeout(name === 'sheet' ? 450 : 150);
      await shot(`${theme}-${name}`);
      await page.keyboard.press('Escape');
      await page.waitForTimeout(350);
    }

    await section('popover').scrollIntoViewIfNeeded();
    await page.getByRole('button', { name: 'Add period' }).hover();
    await page.getByRole('tooltip').first().waitFor();
    await shot(`${theme}-tooltip`);
    await page.mouse.move(0, 0);

    // Keyboard focus ring on a button.
    await section('buttons').scrollIntoViewIfNeeded();
    await page.getByRole('button', { name: 'New planner' }).focus();
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Tab');
    await section('buttons').screenshot({ path: join(outDir, `kit-${theme}-focus.png`) });

    await section('toasts').scrollIntoViewIfNeeded();
    await page.getByRole('button', { name: 'Success' }).click();
    await page.getByRole('button', { name: 'Error' }).click();
    await page.getByRole('button', { name: 'Info' }).click();
    await page.waitForTimeout(600);
    await shot(`${theme}-toasts`);
  }
} finally {
  await context?.close();
  await server.close();
  await rm(profile, { recursive: true, force: true });
}

console.log(`screenshots in ${outDir}`);
if (problems.length) {
  console.error(problems.join('\n'));
  process.exit(1);
}
