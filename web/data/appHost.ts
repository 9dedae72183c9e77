// What the About box and the Database Error screen ask of the host: the running
// version, where the data lives, and links and folders opened outside the page.
import { invoke } from '../bridge/invoke';
import { backupsRoot, newestGoodBackup } from './backup';
import { DATABASE_FILE_NAME } from './database';

export function appVersion(): Promise<string> {
  return invoke('app.getVersion');
}

/** Opens a web link in the system's browser. */
export function openExternalUrl(url: string): Promise<void> {
  return invoke('opener.openUrl', { url }).then(() => undefined);
}

/** Shows the database file selected in the system's file manager; failures are only logged. */
export async function revealDataFile(): Promise<void> {
  try {
    const configDir = await invoke('path.appConfigDir');
    const path = await invoke('path.join', { parts: [configDir, DATABASE_FILE_NAME] });
    await invoke('opener.revealItemInDir', { paths: [path] });
  } catch (error) {
    console.error('Failed to reveal data folder:', error);
  }
}

export interface DataFolder {
  folder: string;
  backups: string;
}

/** The data folder and the folder of its start-up backups. */
export async function dataFolder(): Promise<DataFolder> {
  const folder = await invoke('path.appConfigDir');
  return { folder, backups: await backupsRoot(folder) };
}

/** The folder of the newest start-up backup that passes the database check, or null when none does. */
export async function newestGoodBackupFolder(): Promise<string | null> {
  const name = await newestGoodBackup();
  return name === null ? null : invoke('path.join', { parts: [await backupsRoot(), name] });
}
