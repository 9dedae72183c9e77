// What the About box and the Database Error screen ask of the host: the running
// version, where the data lives, and links and folders opened outside the page.
import { invoke } from '../bridge/invoke';
import { backupsRoot, newestGoodBackup } from './backup';
import { DATABASE_FILE_NAME } from './database';
import { reportError } from './errors';

export function appVersion(): Promise<string> {
  return invoke('app.getVersion');
}

/** Opens a web link in the system's browser. */
export function openExternalUrl(url: string): Promise<void> {
  return invoke('opener.openUrl', { url }).then(() => undefined);
}

/** The folder that holds the database and its backups. */
export function dataFolderPath(): Promise<string> {
  return invoke('path.appConfigDir');
}

/**
 * Shows the database file selected in the system's file manager. A failure (no file manager
 * answers, say) is reported: the user clicked and must not be left with nothing.
 */
export async function revealDataFile(): Promise<void> {
  try {
    const configDir = await dataFolderPath();
    const path = await invoke('path.join', { parts: [configDir, DATABASE_FILE_NAME] });
    await invoke('opener.revealItemInDir', { paths: [path] });
  } catch (error) {
    reportError('Could not show the data folder', error);
  }
}

export interface DataFolder {
  folder: string;
  backups: string;
}

/** The data folder and the folder of its start-up backups. */
export async function dataFolder(): Promise<DataFolder> {
  const folder = await dataFolderPath();
  return { folder, backups: await backupsRoot(folder) };
}

/** The folder of the newest start-up backup that passes the database check, or null when none does. */
export async function newestGoodBackupFolder(): Promise<string | null> {
  const name = await newestGoodBackup();
  return name === null ? null : invoke('path.join', { parts: [await backupsRoot(), name] });
}
