// The root view's gate: the start-up backup, then the first open of the database.
import { useEffect, useState } from 'react';
import { backupDatabaseOnStartup } from './backup';
import { getDatabase } from './database';
import { errorMessage } from './errors';

let start: Promise<void> | null = null;

/** Runs once per page, however often views mount (strict mode mounts twice). */
function startDatabase(): Promise<void> {
  start ??= backupDatabaseOnStartup().then(async () => {
    await getDatabase();
  });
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
    startDatabase().then(
      () => shown && setState({ ready: true, error: null }),
      (error: unknown) => shown && setState({ ready: false, error: errorMessage(error) }),
    );
    return () => {
      shown = false;
    };
  }, []);
  return state;
}
