// Whether the view around a component is the one shown. A view kept in the page
// while another one is shown (transparent and `inert`, under the one shown) reads
// it to do what it would do on being drawn anew, each time it is shown again.
import { createContext, useContext, useLayoutEffect, useRef } from 'react';

export const ViewShownContext = createContext(true);

/** True while the view holding the caller is shown (outside a kept view: always). */
export function useViewShown(): boolean {
  return useContext(ViewShownContext);
}

/** The main area of the view shown (a kept view's own main area is `inert`). */
export function shownMainArea(): HTMLElement | null {
  return document.querySelector<HTMLElement>('main:not([inert])');
}

/** Whether `element` lies in a view kept in the page while another one is shown. */
export function inKeptView(element: Element): boolean {
  return element.closest('main[inert]') !== null;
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
