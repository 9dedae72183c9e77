// The copy of the database file taken at every start, before the page opens it
// (so the host holds no connection to the file while it is copied), the
// pruning of old copies once the database has opened, and which copy passes
// the database check.
import { invoke } from '../bridge/invoke';
import { DATABASE_FILE_NAME, DATABASE_URL } from './database';

export const MAX_STARTUP_BACKUPS = 10;

const BACKUPS_FOLDER = 'backups';

/** The database file and its companions, by what follows the file's name. */
const FILE_SUFFIXES = ['', '-wal', '-shm'];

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

async function backUp(now: Date): Promise<string | null> {
  const name = backupFolderName(now);
  const configDir = await invoke('path.appConfigDir');
  // The start waits for every round trip to the host: what does not depend on
  // an answer before it is asked side by side.
  const [databasePath, folder] = await Promise.all([
    joinPath(configDir, DATABASE_FILE_NAME),
    joinPath(configDir, BACKUPS_FOLDER, name),
  ]);
  const [found, targets] = await Promise.all([
    Promise.all(FILE_SUFFIXES.map((suffix) => exists(databasePath + suffix))),
    Promise.all(FILE_SUFFIXES.map((suffix) => joinPath(folder, DATABASE_FILE_NAME + suffix))),
  ]);
  if (!found[0]) return null; // first start: nothing to back up

  await invoke('fs.mkdir', { path: folder, recursive: true });
  // The three files are copied side by side; all have ended before a failure is acted on.
  const copies = await Promise.allSettled(
    FILE_SUFFIXES.map(async (suffix, index) => {
      if (found[index]) {
        await invoke('fs.copyFile', { from: databasePath + suffix, to: targets[index] });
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
  return name;
}

/**
 * The name of the newest backup folder whose copy of the database passes the
 * host's database check, or null when none does.
 */
export function newestGoodBackup(): Promise<string | null> {
  return invoke('sql.newestGoodBackup', { url: DATABASE_URL });
}

async function prune(knownGood: string | null): Promise<void> {
  const root = await backupsRoot();
  if (!(await exists(root))) return;
  const entries = await invoke('fs.readDir', { path: root });
  // Time-stamped names sort oldest first by character code.
  const names = entries
    .filter((entry) => entry.isDirectory)
    .map((entry) => entry.name)
    .sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
  const oldest = names.slice(0, Math.max(0, names.length - MAX_STARTUP_BACKUPS));
  if (oldest.length === 0) return;
  // Copies of a damaged database count like any other; the newest good copy
  // stays even when they would push it out.
  const good =
    knownGood !== null && names.includes(knownGood) ? knownGood : await newestGoodBackup();
  for (const name of oldest) {
    if (name !== good) await removeFolder(await joinPath(root, name));
  }
}

/**
 * Copies the database into a new backup folder and resolves with the folder's
 * name, or null when there was nothing to copy or the copy failed. Never
 * rejects: a failed backup is logged and the start goes on; a copy that could
 * not be completed is removed again.
 */
export async function backupDatabaseOnStartup(now: Date = new Date()): Promise<string | null> {
  try {
    return await backUp(now);
  } catch (error) {
    console.error('Startup backup failed:', error);
    return null;
  }
}

/**
 * Keeps the newest backup folders, and the newest one whose copy passes the
 * database check. Called only once the database has opened: while it cannot
 * be opened every start adds a copy of the damaged file, and those must not
 * push out the good copies taken before. `knownGood` names a folder known to
 * pass (this start's copy of the database that has just opened), which spares
 * the host checking the copies. Never rejects.
 */
export async function pruneStartupBackups(knownGood: string | null = null): Promise<void> {
  try {
    await prune(knownGood);
  } catch (error) {
    console.error('Startup backup failed:', error);
  }
}
