// The root view's gate: the start-up backup, then the first open of the database.
import { useEffect, useState } from 'react';
import { backupDatabaseOnStartup, pruneStartupBackups } from './backup';
import { getDatabase } from './database';
import { errorMessage } from './errors';

/**
 * One start: back up, open the database, and only once it has opened, cut the
 * backups back to the newest ones. Rejects with the open's failure.
 */
export async function startDatabase(now: Date = new Date()): Promise<void> {
  await backupDatabaseOnStartup(now);
  await getDatabase();
  await pruneStartupBackups();
}

let start: Promise<void> | null = null;

/** Runs once per page, however often views mount (strict mode mounts twice). */
function startOnce(): Promise<void> {
  start ??= startDatabase();
  return start;
}

export interface DatabaseReady {
  ready: boolean;
  error: string | null;
}

export function useDatabaseReady(): DatabaseReady {
  const [state, setState] = useState<DatabaseReady>({ ready: false, error: null });
  useEffect(() => {
    let shown = true;
    startOnce().then(
      () => shown && setState({ ready: true, error: null }),
      (error: unknown) => shown && setState({ ready: false, error: errorMessage(error) }),
    );
    return () => {
      shown = false;
    };
  }, []);
  return state;
}
