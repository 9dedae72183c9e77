import { useSyncExternalStore } from 'react';
import { DARK_QUERY } from '../app/colorScheme';

function subscribe(onChange: () => void): () => void {
  const query = window.matchMedia(DARK_QUERY);
  query.addEventListener('change', onChange);
  return () => query.removeEventListener('change', onChange);
}

/** True while the system prefers a dark colour scheme; follows every change. */
export function useSystemDarkMode(): boolean {
  return useSyncExternalStore(
    subscribe,
    () => window.matchMedia(DARK_QUERY).matches,
    () => false,
  );
}
