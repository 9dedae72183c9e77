import type { Page } from 'playwright-core';

/**
 * Waits until no member row of the teams board is still sliding into place (a drop's own
 * animation, or the stored order put back after a refusal): a drag aimed at a moving row lands
 * elsewhere.
 */
export async function memberRowsAtRest(page: Page): Promise<void> {
  await page.waitForFunction(() =>
    [...document.querySelectorAll<HTMLElement>('main li[data-member-id]')].every(
      (row) =>
        row.getAnimations().length === 0 &&
        (row.style.transform === '' || row.style.transform === 'none'),
    ),
  );
}
