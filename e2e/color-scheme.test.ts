// A change of the system's colour scheme recolours the window at once: no control fades from
// one scheme's colours to the other's, which would show, for a moment, text that cannot be read
// on its background (the header's active view button, light on light).
import { describe, expect, test } from 'vitest';
import { seedPlanner, seedSetting, shareBrowser, startApp, visible } from './support';

const browser = shareBrowser();

describe('the colour scheme', () => {
  test('switches with no colour transition running, both ways', async () => {
    const app = await startApp(browser(), {
      seed: async (bridge) => {
        await seedPlanner(bridge, { name: 'Kế hoạch Σωκράτης 2026' });
        await seedSetting(bridge, 'active_view', 'dashboard');
      },
    });
    const { page } = app;
    await page.setViewportSize({ width: 900, height: 600 });
    await visible(page.getByRole('navigation', { name: 'Views' }));
    for (const scheme of ['dark', 'light'] as const) {
      // Record, when the root's class changes, the colour transitions the new style starts.
      await page.evaluate((dark) => {
        const root = document.documentElement;
        (window as unknown as { started: Promise<string[]> }).started = new Promise((resolve) => {
          const observer = new MutationObserver(() => {
            if (root.classList.contains('dark') !== dark) return;
            observer.disconnect();
            void root.offsetHeight;
            resolve(
              document
                .getAnimations()
                .filter((a) => a instanceof CSSTransition)
                .map((a) => {
                  const target = (a.effect as KeyframeEffect).target;
                  return `${a.transitionProperty} on ${target?.outerHTML.slice(0, 80)}`;
                }),
            );
          });
          observer.observe(root, { attributes: true, attributeFilter: ['class'] });
        });
      }, scheme === 'dark');
      await page.emulateMedia({ colorScheme: scheme });
      const started = await page.evaluate(
        () => (window as unknown as { started: Promise<string[]> }).started,
      );
      expect(started, scheme).toEqual([]);
    }
    app.expectNoProblems();
  });
});
