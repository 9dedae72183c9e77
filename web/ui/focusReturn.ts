// Where the keyboard focus goes when a dialog or sheet closes: back to the control that opened
// it, or, when that control has gone (its row was deleted), to the nearest control that is still
// there. Dialogs are mostly opened from menus and from stores, not from a trigger of their own, so
// the opener is the last control the user focused or pressed before the dialog appeared; a menu
// item stands for the button of its menu, which outlives the menu.

export const FOCUSABLE =
  'button, [href], input, select, textarea, [tabindex]:not([tabindex="-1"]), [contenteditable="true"]';
const OVERLAY = '[role="dialog"], [role="alertdialog"]';
const REGION = `${OVERLAY}, header, nav, aside, main`;

/** What one open overlay returns the focus to. */
export interface FocusReturn {
  opener: HTMLElement | null;
  /** The part of the page the opener stood in (header, sidebar, main area, an overlay). */
  region: Element | null;
  /** The focusable controls of the page when the overlay opened, in document order. */
  controls: HTMLElement[];
  /** The overlay the opener stood in, whose own opener serves once everything else has gone. */
  outer: FocusReturn | null;
}

let lastOpener: HTMLElement | null = null;
const overlayReturns = new WeakMap<Element, FocusReturn>();

function isFocusable(element: Element): element is HTMLElement {
  return element instanceof HTMLElement && element.matches(FOCUSABLE);
}

/** The control a focus or press on this element means, or null when it means none. */
function controlOf(target: EventTarget | null): HTMLElement | null {
  if (!(target instanceof Element)) return null;
  const menu = target.closest('[role="menu"]');
  if (menu) {
    const triggerId = menu.getAttribute('aria-labelledby');
    const trigger = triggerId ? document.getElementById(triggerId) : null;
    // A menu opened at the pointer has no button: the control before it still counts.
    return trigger && isFocusable(trigger) ? trigger : null;
  }
  const control = target.closest(FOCUSABLE);
  return control instanceof HTMLElement ? control : null;
}

let guard: { element: HTMLElement; observer: MutationObserver } | null = null;

function dropGuard(): void {
  guard?.observer.disconnect();
  guard = null;
}

function remember(event: Event): void {
  const control = controlOf(event.target);
  if (control) lastOpener = control;
  if (guard && event.target !== guard.element) dropGuard();
}

function focusableControls(): HTMLElement[] {
  return Array.from(document.querySelectorAll(FOCUSABLE)).filter(
    (element): element is HTMLElement => element instanceof HTMLElement,
  );
}

if (typeof document !== 'undefined') {
  document.addEventListener('focusin', remember, true);
  document.addEventListener('pointerdown', remember, true);
  // A key pressed on the control the focus came back to acts on it ("Go to Teams" switches the
  // view): where the focus goes next is that action's, not the guard's.
  document.addEventListener('keydown', dropGuard, true);
}

/** Takes note of the opener of the overlay `content`, which is about to take the focus. */
export function captureFocusReturn(content: EventTarget | null): void {
  if (!(content instanceof Element)) return;
  const opener = lastOpener && !content.contains(lastOpener) ? lastOpener : null;
  const outerOverlay = opener?.closest(OVERLAY);
  overlayReturns.set(content, {
    opener,
    region: opener?.parentElement?.closest(REGION) ?? null,
    controls: focusableControls(),
    outer: (outerOverlay && overlayReturns.get(outerOverlay)) ?? null,
  });
}

function usable(element: HTMLElement, closing: Element): boolean {
  return (
    element.isConnected &&
    !closing.contains(element) &&
    !element.matches(':disabled') &&
    element.getClientRects().length > 0
  );
}

/**
 * The opener; else its nearest surviving neighbour (the next one first) in its own region; else
 * what the overlay it stood in returns to; else its nearest surviving neighbour anywhere.
 */
function target(record: FocusReturn, closing: Element): HTMLElement | null {
  const { opener, region, controls } = record;
  if (!opener) return record.outer && target(record.outer, closing);
  if (usable(opener, closing)) return opener;
  const index = controls.indexOf(opener);
  const nearest =
    index < 0
      ? []
      : [...controls.slice(index + 1), ...controls.slice(0, index).reverse()].filter((element) =>
          usable(element, closing),
        );
  return (
    nearest.find((element) => region?.contains(element)) ??
    (record.outer && target(record.outer, closing)) ??
    nearest[0] ??
    null
  );
}

/**
 * Puts the focus back for the overlay `content` that is closing; answers whether it did. The
 * focus stays where it is when another overlay has taken it meanwhile.
 */
export function restoreFocus(content: EventTarget | null): boolean {
  if (!(content instanceof Element)) return false;
  const record = overlayReturns.get(content);
  overlayReturns.delete(content);
  const active = document.activeElement;
  if (active && !content.contains(active) && active.closest(OVERLAY)) return true;
  const element = record && target(record, content);
  if (!element) return false;
  focusAndGuard(element, record, content);
  return true;
}

/**
 * Focuses the control and keeps the focus from falling to the page when the control goes away
 * soon after (a delete confirmed in a dialog removes its row once the database has answered),
 * until the user moves the focus on.
 */
function focusAndGuard(element: HTMLElement, record: FocusReturn, closing: Element): void {
  dropGuard();
  element.focus();
  const after: FocusReturn = { ...record, opener: element, controls: focusableControls() };
  const observer = new MutationObserver(() => {
    if (element.isConnected) return;
    dropGuard();
    const active = document.activeElement;
    if (active && active !== document.body) return;
    const next = target(after, closing);
    if (next) focusAndGuard(next, after, closing);
  });
  observer.observe(document.body, { childList: true, subtree: true });
  guard = { element, observer };
}

/**
 * Focuses the first control in `container` that can take the focus, now or as soon as one is
 * drawn there, while `stillLost` says that nothing else has taken the focus meanwhile. Returns
 * the function that stops waiting.
 */
export function focusFirstControlWhenDrawn(
  container: HTMLElement,
  stillLost: () => boolean,
): () => void {
  const attempt = (): boolean => {
    if (!stillLost()) return true;
    const first = Array.from(container.querySelectorAll(FOCUSABLE)).find(
      (element): element is HTMLElement =>
        element instanceof HTMLElement &&
        !element.matches(':disabled') &&
        !element.closest('[inert]') &&
        element.getClientRects().length > 0,
    );
    if (!first) return false;
    first.focus();
    return document.activeElement === first;
  };
  if (attempt()) return () => {};
  const observer = new MutationObserver(() => {
    if (attempt()) observer.disconnect();
  });
  observer.observe(container, { childList: true, subtree: true });
  return () => observer.disconnect();
}
