// Light or dark follows the system's preference, live, through the class `dark`
// on the document's root element; nothing else decides it.
export const DARK_QUERY = '(prefers-color-scheme: dark)';

export function followSystemColorScheme(
  root: HTMLElement = document.documentElement,
  query: MediaQueryList = window.matchMedia(DARK_QUERY),
): () => void {
  const apply = () => root.classList.toggle('dark', query.matches);
  apply();
  query.addEventListener('change', apply);
  return () => query.removeEventListener('change', apply);
}
