// What the window shows when the database cannot be opened: the failure, and
// where the data and its start-up backups lie, so that the user can recover.
import { useEffect, useState } from 'react';
import { DATABASE_FILE_NAME } from '../data/database';
import { dataFolder, type DataFolder } from '../data/appHost';

/** The data folder and its backups folder; null until known or when the host cannot say. */
function useDataFolder(): DataFolder | null {
  const [found, setFound] = useState<DataFolder | null>(null);
  useEffect(() => {
    let shown = true;
    dataFolder().then(
      (paths) => shown && setFound(paths),
      (error: unknown) => console.error('Failed to find the data folder:', error),
    );
    return () => {
      shown = false;
    };
  }, []);
  return found;
}

function Path({ children }: { children: string }) {
  return (
    <code className="rounded bg-muted px-1.5 py-0.5 font-mono text-xs break-all select-text">
      {children}
    </code>
  );
}

export function DatabaseErrorScreen({ error }: { error: string }) {
  const paths = useDataFolder();
  return (
    <div className="flex h-screen flex-col items-center justify-center gap-2 p-6 text-center">
      <h1 className="text-xl font-semibold text-destructive">Database Error</h1>
      <p className="max-w-xl text-sm break-words text-muted-foreground">{error}</p>
      {paths && (
        <div className="mt-4 flex max-w-xl flex-col gap-2 text-sm text-muted-foreground">
          <p>
            Your data is kept in <Path>{paths.folder}</Path>
          </p>
          <p>
            A copy of it is taken at every start, in <Path>{paths.backups}</Path>
          </p>
          <p>
            To recover, quit Brenvale and copy {DATABASE_FILE_NAME} from the newest backup folder
            into the data folder, replacing the one there.
          </p>
        </div>
      )}
    </div>
  );
}
