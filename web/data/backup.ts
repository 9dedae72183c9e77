// The copy of the database file taken at every start, before the page opens it
// (so the host holds no connection to the file while it is copied), and the
// pruning of old copies once the database has opened.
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

function removeFolder(path: string): Promise<unknown> {
  return invoke('fs.remove', { path, recursive: true });
}

/** The folder of the start-up backups, inside the data folder. */
export async function backupsRoot(configDir?: string): Promise<string> {
  return joinPath(configDir ?? (await invoke('path.appConfigDir')), BACKUPS_FOLDER);
}

/** The UTC time of the start to the second: 2025-01-31-14-05-09. */
function backupFolderName(now: Date): string {
  return now.toISOString().slice(0, 19).replace(/[T:]/g, '-');
}

async function backUp(now: Date): Promise<void> {
  const configDir = await invoke('path.appConfigDir');
  const databasePath = await joinPath(configDir, DATABASE_FILE_NAME);
  if (!(await exists(databasePath))) return; // first start: nothing to back up

  const folder = await joinPath(await backupsRoot(configDir), backupFolderName(now));
  await invoke('fs.mkdir', { path: folder, recursive: true });
  // The three files are copied side by side; all have ended before a failure is acted on.
  const copies = await Promise.allSettled(
    ['', '-wal', '-shm'].map(async (suffix) => {
      const source = databasePath + suffix;
      if (await exists(source)) {
        await invoke('fs.copyFile', {
          from: source,
          to: await joinPath(folder, DATABASE_FILE_NAME + suffix),
        });
      }
    }),
  );
  try {
    for (const copy of copies) if (copy.status === 'rejected') throw copy.reason;
  } catch (error) {
    // A half-made copy restores nothing and may hold the last free space
    // that opening the database needs.
    await removeFolder(folder).catch((removal: unknown) =>
      console.error('Removing an incomplete startup backup failed:', removal),
    );
    throw error;
  }
}

async function prune(): Promise<void> {
  const root = await backupsRoot();
  if (!(await exists(root))) return;
  const entries = await invoke('fs.readDir', { path: root });
  // Time-stamped names sort oldest first by character code.
  const names = entries
    .filter((entry) => entry.isDirectory)
    .map((entry) => entry.name)
    .sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
  while (names.length > MAX_STARTUP_BACKUPS) {
    await removeFolder(await joinPath(root, names.shift()!));
  }
}

/**
 * Copies the database into a new backup folder. Never rejects: a failed
 * backup is logged and the start goes on; a copy that could not be completed
 * is removed again.
 */
export async function backupDatabaseOnStartup(now: Date = new Date()): Promise<void> {
  try {
    await backUp(now);
  } catch (error) {
    console.error('Startup backup failed:', error);
  }
}

/**
 * Keeps the newest backup folders. Called only once the database has opened:
 * while it cannot be opened every start adds a copy of the damaged file, and
 * those must not push out the good copies taken before. Never rejects.
 */
export async function pruneStartupBackups(): Promise<void> {
  try {
    await prune();
  } catch (error) {
    console.error('Startup backup failed:', error);
  }
}
