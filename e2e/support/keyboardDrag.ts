import type { Page } from 'playwright-core';

// The drag library announces a pick-up in the render that starts the drag, but it listens for
// the moving keys only from its next timer turn, and measures the rows it moves between in a
// render after that. A key pressed the moment the announcement shows is lost, and a fast
// machine hides it. These wait for that queued work itself: timers of one delay run in the
// order they were set, and the measuring render is done before the next frame's timer turn.
async function pageWorkQueuedSoFar(page: Page): Promise<void> {
  await page.evaluate(
    () =>
      new Promise<void>((resolve) => {
        setTimeout(() => requestAnimationFrame(() => setTimeout(resolve, 0)), 0);
      }),
  );
}

/**
 * Presses a key of a keyboard drag and waits until the page has announced `said` (each
 * announcement is kept as it shows, so one replaced at once is not missed) and is ready for the
 * next key.
 */
export async function pressDragKey(page: Page, key: string, said: string): Promise<void> {
  await page.evaluate(() => {
    const w = window as unknown as { __dragSaid?: string[]; __dragWatch?: MutationObserver };
    w.__dragSaid = [];
    if (w.__dragWatch) return;
    const keep = () => {
      for (const region of document.querySelectorAll('[role="status"], [aria-live]')) {
        const text = region.textContent?.trim();
        if (text && w.__dragSaid && !w.__dragSaid.includes(text)) w.__dragSaid.push(text);
      }
    };
    w.__dragWatch = new MutationObserver(keep);
    w.__dragWatch.observe(document.body, { subtree: true, childList: true, characterData: true });
  });
  await page.keyboard.press(key);
  await page.waitForFunction(
    (text) => ((window as unknown as { __dragSaid?: string[] }).__dragSaid ?? []).includes(text),
    said,
  );
  await pageWorkQueuedSoFar(page);
}
