// The root view's gate: the start-up backup, then the first open of the database.
import { startTransition, useEffect, useState } from 'react';
import { backupDatabaseOnStartup, pruneStartupBackups } from './backup';
import { getDatabase } from './database';
import { errorMessage } from './errors';

/**
 * One start: back up, open the database, and only once it has opened, cut the
 * backups back to the newest ones. Rejects with the open's failure. `opened`
 * is called as soon as the database is open, before the pruning.
 */
export async function startDatabase(now: Date = new Date(), opened?: () => void): Promise<void> {
  const copied = await backupDatabaseOnStartup(now);
  await getDatabase();
  opened?.();
  // The open checked the very file that was copied: this start's copy is good.
  await pruneStartupBackups(copied);
}

let open: Promise<void> | null = null;

/**
 * The page's one start of the database, however often views mount (strict
 * mode mounts twice): resolves once the database is open (the old backups are
 * pruned meanwhile, beside the page's first reads), rejects with the open's
 * failure.
 */
export function whenDatabaseOpen(): Promise<void> {
  if (!open) {
    let markOpened!: () => void;
    const opened = new Promise<void>((resolve) => (markOpened = resolve));
    open = Promise.race([opened, startDatabase(new Date(), markOpened)]);
  }
  return open;
}

export interface DatabaseReady {
  ready: boolean;
  error: string | null;
}

export function useDatabaseReady(): DatabaseReady {
  const [state, setState] = useState<DatabaseReady>({ ready: false, error: null });
  useEffect(() => {
    let shown = true;
    whenDatabaseOpen().then(
      // Drawn as a transition: the frame is rendered in slices, between which the
      // answers to the start-up reads are taken in and the next reads sent.
      () => shown && startTransition(() => setState({ ready: true, error: null })),
      (error: unknown) => shown && setState({ ready: false, error: errorMessage(error) }),
    );
    return () => {
      shown = false;
    };
  }, []);
  return state;
}
