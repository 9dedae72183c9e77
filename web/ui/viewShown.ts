// Whether the view around a component is the one shown. A view kept in the page
// while another one is shown (transparent and `aria-hidden`, under the one shown) reads
// it to do what it would do on being drawn anew, each time it is shown again.
import { createContext, useContext, useLayoutEffect, useRef, type RefObject } from 'react';
import { FOCUSABLE } from './focusReturn';

const KEPT_MAIN = 'main[aria-hidden]';

export const ViewShownContext = createContext(true);

/** True while the view holding the caller is shown (outside a kept view: always). */
export function useViewShown(): boolean {
  return useContext(ViewShownContext);
}

/**
 * The main area of the view shown (a kept view's own main area is `aria-hidden`; the other
 * views' area is `hidden` while the kept view is shown).
 */
export function shownMainArea(): HTMLElement | null {
  return document.querySelector<HTMLElement>('main:not([aria-hidden]):not([hidden])');
}

/** Whether `element` lies in a view kept in the page while another one is shown. */
export function inKeptView(element: Element): boolean {
  return element.closest(KEPT_MAIN) !== null;
}

/** The first control that Tab (or, backwards, Shift+Tab) reaches past `area`, wrapping round. */
function controlPast(area: HTMLElement, backwards: boolean): HTMLElement | null {
  const controls = Array.from(document.querySelectorAll<HTMLElement>(FOCUSABLE)).filter(
    (element) =>
      !area.contains(element) &&
      element.tabIndex >= 0 &&
      !element.matches(':disabled') &&
      !element.closest(`[inert], ${KEPT_MAIN}`) &&
      element.getClientRects().length > 0,
  );
  const side = backwards ? Node.DOCUMENT_POSITION_PRECEDING : Node.DOCUMENT_POSITION_FOLLOWING;
  const ordered = backwards ? controls.reverse() : controls;
  return (
    ordered.find((element) => area.compareDocumentPosition(element) & side) ?? ordered[0] ?? null
  );
}

/**
 * Keeps the keyboard focus out of `area` while `kept`. The area is not made `inert`: that
 * state is inherited, so setting and clearing it restyled every element of a kept grid
 * (about 16 ms at 200 members), on every switch of views. The view shown lies over the
 * area and takes the pointer; a focus that comes into the area goes on past it, away from
 * where it came from: Tab goes on forwards, Shift+Tab backwards. (The desktop window moves
 * the focus for Tab after the key's own events, so the key cannot tell the two apart.)
 */
export function useFocusKeptOut(area: RefObject<HTMLElement | null>, kept: boolean): void {
  useLayoutEffect(() => {
    const element = area.current;
    if (!kept || !element) return;
    // A control of the view left (its "Go to Teams") keeps no focus under the view shown.
    const active = document.activeElement;
    if (active instanceof HTMLElement && element.contains(active)) active.blur();
    const onFocusIn = (event: FocusEvent) => {
      if (!inKeptView(element)) return;
      // The kept view's own handlers (a cell that takes the focus marks itself) never hear it.
      event.stopPropagation();
      const from = event.relatedTarget instanceof Element ? event.relatedTarget : null;
      const backwards =
        from !== null &&
        (element.compareDocumentPosition(from) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0;
      const next = controlPast(element, backwards);
      if (next) next.focus({ preventScroll: true });
      else if (event.target instanceof HTMLElement) event.target.blur();
    };
    element.addEventListener('focusin', onFocusIn);
    return () => element.removeEventListener('focusin', onFocusIn);
  }, [area, kept]);
}

/**
 * Runs `effect` before the frame that shows a kept view again, each time it is shown
 * after another one (not when it is first drawn).
 */
export function useShownAgain(effect: () => void): void {
  const shown = useViewShown();
  const wasShown = useRef(shown);
  const latest = useRef(effect);
  useLayoutEffect(() => {
    latest.current = effect;
  });
  useLayoutEffect(() => {
    const again = shown && !wasShown.current;
    wasShown.current = shown;
    if (again) latest.current();
  }, [shown]);
}
