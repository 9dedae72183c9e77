// Light or dark follows the system's preference, live, through the class `dark`
// on the document's root element; nothing else decides it.
export const DARK_QUERY = '(prefers-color-scheme: dark)';

/** While on the root, no element animates a change (styles.css). */
export const SCHEME_SWITCHING_CLASS = 'scheme-switching';

export function followSystemColorScheme(
  root: HTMLElement = document.documentElement,
  query: MediaQueryList = window.matchMedia(DARK_QUERY),
): () => void {
  const apply = () => {
    // Controls that fade their colours on hover would otherwise fade from one scheme to the
    // other, showing for a moment text that cannot be read against its background. The new
    // colours are computed (the layout read) while transitions are off, so none starts.
    root.classList.add(SCHEME_SWITCHING_CLASS);
    root.classList.toggle('dark', query.matches);
    void root.offsetHeight;
    root.classList.remove(SCHEME_SWITCHING_CLASS);
  };
  apply();
  query.addEventListener('change', apply);
  return () => query.removeEventListener('change', apply);
}
