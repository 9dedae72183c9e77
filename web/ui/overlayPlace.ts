// Where the kit's menus and select lists go in the document. They are drawn above the page
// (fixed, in a layer of their own) but stay inside the page landmark of the control that opens
// them, so that assistive technology finds a header's menu in the header and a sidebar's in
// the sidebar rather than loose at the end of the document.
import { useCallback, useState } from 'react';

const PAGE_LANDMARKS = 'header, nav, main, aside, footer';
const DIALOGS = '[role="dialog"], [role="alertdialog"]';

/**
 * The page landmark around an element, or null (then the overlay goes to the document's
 * body).
 */
export function landmarkAround(element: Element | null): HTMLElement | null {
  return element?.closest<HTMLElement>(PAGE_LANDMARKS) ?? null;
}

/**
 * Where a select list goes: into the dialog its select sits in (read as part of the dialog, and
 * inside its focus trap), else into the page landmark around the select.
 */
export function selectListPlace(element: Element | null): HTMLElement | null {
  return element?.closest<HTMLElement>(DIALOGS) ?? landmarkAround(element);
}

/**
 * A ref for an element where the overlay is declared, and the landmark around it once that
 * element is in the document.
 */
export function useLandmarkOf(): [(element: Element | null) => void, HTMLElement | null] {
  const [landmark, setLandmark] = useState<HTMLElement | null>(null);
  const ref = useCallback((element: Element | null) => {
    if (element) setLandmark(landmarkAround(element));
  }, []);
  return [ref, landmark];
}

const KEEP_ATTRIBUTE = 'data-radix-aria-hidden-exclude';

/**
 * While a select list is open the library hides everything else from assistive technology,
 * though the page behind still holds controls the keyboard can reach (a trap for screen
 * readers). Like the kit's menus, the list is not modal for assistive technology: the part of
 * the document that holds its trigger (the page, or the dialog it sits in) is kept in view,
 * through the library's own exclusion mark. Returns the function that takes the mark away.
 */
export function keepInTreeWhileOpen(trigger: Element): () => void {
  let frame: Element = trigger;
  while (frame.parentElement && frame.parentElement !== frame.ownerDocument.body) {
    frame = frame.parentElement;
  }
  if (frame.hasAttribute(KEEP_ATTRIBUTE)) return () => {};
  frame.setAttribute(KEEP_ATTRIBUTE, '');
  return () => frame.removeAttribute(KEEP_ATTRIBUTE);
}
