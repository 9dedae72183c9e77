// Where the keyboard focus is, for tests that walk the app by keyboard.
import { expect } from 'vitest';
import type { Locator, Page } from 'playwright-core';

export function isFocused(locator: Locator): Promise<boolean> {
  return locator.evaluate((element) => element === document.activeElement);
}

/** The focused control's accessible label or text, or "(page body)". */
export function focusedLabel(page: Page): Promise<string> {
  return page.evaluate(() => {
    const active = document.activeElement;
    if (!active || active === document.body) return '(page body)';
    return active.getAttribute('aria-label') ?? active.textContent?.trim() ?? active.tagName;
  });
}

/** The focused control's role and name, for failure messages. */
export function describeFocus(page: Page): Promise<string> {
  return page.evaluate(() => {
    const active = document.activeElement;
    if (!active || active === document.body) return '(page body)';
    const name = active.getAttribute('aria-label') ?? active.textContent?.trim().slice(0, 60);
    return `${active.getAttribute('role') ?? active.tagName.toLowerCase()} "${name ?? ''}"`;
  });
}

/** Waits until the control has the focus; a failure names where the focus is instead. */
export async function expectFocusOn(page: Page, locator: Locator): Promise<void> {
  await expect
    .poll(async () => ((await isFocused(locator)) ? 'there' : await describeFocus(page)))
    .toBe('there');
}
