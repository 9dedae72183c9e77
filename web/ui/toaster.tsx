import { useEffect, useRef } from 'react';
import { Toaster as Sonner } from 'sonner';
import { inKeptView } from './viewShown';

export interface ToasterProps {
  /**
   * Where the keyboard focus goes once a toast's button has been pressed, given the control
   * that had it before the user reached the toast (null when none did). By default that
   * control, when it is still shown.
   */
  returnFocus?: (previous: HTMLElement | null) => void;
}

/** Focuses the control when it is still in the page and shown. */
export function focusIfShown(previous: HTMLElement | null): void {
  if (previous?.isConnected && previous.getClientRects().length > 0 && !inKeptView(previous)) {
    previous.focus({ preventScroll: true });
  }
}

/**
 * The page's one toaster: bottom right, coloured by kind, closable, 3 s unless a toast says
 * otherwise. It is given no colour scheme, so toasts keep their light look in dark mode. A
 * description without spaces (an address, a path) wraps rather than running out of the toast.
 * Toasts stand one above the other rather than stacked: an error toast, which stays longer,
 * never covers the "Undo" of the toast before it.
 *
 * A toast leaves the page with the button that was pressed in it (Undo, an action, close), and
 * the focus would fall to the page's body; it goes back to where it was instead.
 */
export function Toaster({ returnFocus = focusIfShown }: ToasterProps) {
  const areaRef = useRef<HTMLDivElement>(null);

  useEffect(() => {
    const area = areaRef.current;
    if (!area) return;
    let previous: HTMLElement | null = null;
    const outside = (element: EventTarget | null): HTMLElement | null =>
      element instanceof HTMLElement && !area.contains(element) && element !== document.body
        ? element
        : null;
    // Taken before the press moves the focus (a pointer) or when the focus comes in (keys).
    const onPointerDown = () => {
      previous = outside(document.activeElement) ?? previous;
    };
    const onFocusIn = (event: FocusEvent) => {
      previous = outside(event.relatedTarget) ?? previous;
    };
    const onClick = (event: MouseEvent) => {
      if (!(event.target instanceof Element) || !event.target.closest('button')) return;
      const back = previous;
      previous = null;
      // After the toast's own handlers, which may open or focus something themselves.
      setTimeout(() => {
        const active = document.activeElement;
        if (active && active !== document.body && !area.contains(active)) return;
        returnFocus(back);
      });
    };
    area.addEventListener('pointerdown', onPointerDown, true);
    area.addEventListener('focusin', onFocusIn);
    area.addEventListener('click', onClick);
    return () => {
      area.removeEventListener('pointerdown', onPointerDown, true);
      area.removeEventListener('focusin', onFocusIn);
      area.removeEventListener('click', onClick);
    };
  }, [returnFocus]);

  return (
    <div ref={areaRef} className="contents">
      <Sonner
        position="bottom-right"
        richColors
        closeButton
        expand
        duration={3000}
        toastOptions={{ classNames: { description: '[overflow-wrap:anywhere]' } }}
      />
    </div>
  );
}
