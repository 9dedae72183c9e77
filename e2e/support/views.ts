import type { Page } from 'playwright-core';

/**
 * Opens a view from the header and waits until it is drawn: its button is marked as the current
 * page (the same render that swaps the main area's view) and the view's code has loaded, so the
 * main area no longer shows "Loading...". A view's own later loads (the dashboard's charts) are
 * for the caller to wait for.
 */
export async function showView(page: Page, view: string): Promise<void> {
  const views = page.getByRole('navigation', { name: 'Views' });
  await views.getByRole('button', { name: view }).click();
  await views
    .locator('[aria-current="page"]')
    .and(page.getByRole('button', { name: view }))
    .waitFor();
  await page
    .getByRole('main')
    .getByRole('status')
    .getByText('Loading...', { exact: true })
    .waitFor({ state: 'detached' });
}
