import { useEffect, useState, type RefObject } from 'react';

/**
 * Which of many elements are near the view of their scroll container: one
 * IntersectionObserver for all of them (a thousand cards), with a margin of
 * two views above and below, so that what scrolling is about to bring into
 * view is drawn before it arrives.
 *
 * For content that costs the engine much even out of view: the desktop
 * window's engine lays out nothing of a `content-visibility: auto` element out
 * of view, but still styles every element inside it, which for a thousand
 * cards of sliders is most of the cost of drawing them. Content left out until
 * it is near costs nothing of that.
 */
export class NearView {
  private observer: IntersectionObserver | null = null;
  private readonly listeners = new Map<Element, (near: boolean) => void>();

  /** `rootOf` names the scroll container of the first element watched (none: the window). */
  constructor(
    private readonly rootOf: (element: Element) => Element | null,
    private readonly margin = '200% 0px',
  ) {}

  /** Reports whether `element` is near, now and on every change, until the returned stop. */
  watch(element: Element, onChange: (near: boolean) => void): () => void {
    // Without an observer (a test's document) everything counts as near.
    if (typeof IntersectionObserver === 'undefined') {
      onChange(true);
      return () => {};
    }
    this.observer ??= new IntersectionObserver(
      (entries) => {
        for (const entry of entries) this.listeners.get(entry.target)?.(entry.isIntersecting);
      },
      { root: this.rootOf(element), rootMargin: this.margin },
    );
    const observer = this.observer;
    this.listeners.set(element, onChange);
    observer.observe(element);
    return () => {
      this.listeners.delete(element);
      observer.unobserve(element);
    };
  }

  /** Stops watching everything; a later `watch` starts anew. */
  disconnect(): void {
    this.observer?.disconnect();
    this.observer = null;
    this.listeners.clear();
  }
}

/** Whether the element behind `ref` is near the view, `initially` until the watcher first says. */
export function useNearView(
  watcher: NearView,
  ref: RefObject<Element | null>,
  initially: boolean,
): boolean {
  const [near, setNear] = useState(initially);
  useEffect(() => {
    const element = ref.current;
    if (element === null) return;
    return watcher.watch(element, setNear);
  }, [watcher, ref]);
  return near;
}
