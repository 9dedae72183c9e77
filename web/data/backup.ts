// The copy of the database file taken at every start, before the page opens it
// (so the host holds no connection to the file while it is copied).
import { invoke } from '../bridge/invoke';
import { DATABASE_FILE_NAME } from './database';

export const MAX_STARTUP_BACKUPS = 10;

const BACKUPS_FOLDER = 'backups';

function joinPath(...parts: string[]): Promise<string> {
  return invoke('path.join', { parts });
}

function exists(path: string): Promise<boolean> {
  return invoke('fs.exists', { path });
}

/** The UTC time of the start to the second: 2025-01-31-14-05-09. */
function backupFolderName(now: Date): string {
  return now.toISOString().slice(0, 19).replace(/[T:]/g, '-');
}

async function backUp(now: Date): Promise<void> {
  const configDir = await invoke('path.appConfigDir');
  const databasePath = await joinPath(configDir, DATABASE_FILE_NAME);
  if (!(await exists(databasePath))) return; // first start: nothing to back up

  const backupsRoot = await joinPath(configDir, BACKUPS_FOLDER);
  const folder = await joinPath(backupsRoot, backupFolderName(now));
  await invoke('fs.mkdir', { path: folder, recursive: true });
  for (const suffix of ['', '-wal', '-shm']) {
    const source = databasePath + suffix;
    if (await exists(source)) {
      await invoke('fs.copyFile', {
        from: source,
        to: await joinPath(folder, DATABASE_FILE_NAME + suffix),
      });
    }
  }

  const entries = await invoke('fs.readDir', { path: backupsRoot });
  // Time-stamped names sort oldest first by character code.
  const names = entries
    .filter((entry) => entry.isDirectory)
    .map((entry) => entry.name)
    .sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
  while (names.length > MAX_STARTUP_BACKUPS) {
    const oldest = names.shift()!;
    await invoke('fs.remove', { path: await joinPath(backupsRoot, oldest), recursive: true });
  }
}

/** Never rejects: a failed backup is logged and the start goes on. */
export async function backupDatabaseOnStartup(now: Date = new Date()): Promise<void> {
  try {
    await backUp(now);
  } catch (error) {
    console.error('Startup backup failed:', error);
  }
}
