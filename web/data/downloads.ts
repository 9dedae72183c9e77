// Files the host saves for the page in the user's download folder (the dashboard's CSV and PDF,
// without a save panel): it answers where each went, and the file may then be shown in the
// system's file manager.
import { invoke } from '../bridge/invoke';
import type { SavedDownload } from '../bridge/operations';
import { reportError } from './errors';

export type { SavedDownload };

function base64Of(bytes: Uint8Array): string {
  let text = '';
  // In slices: one call with a large array would pass too many arguments.
  for (let i = 0; i < bytes.length; i += 0x8000) {
    text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  }
  return btoa(text);
}

/** Saves text (as UTF-8) or bytes under the name, or the first free "name (n)". */
export function saveDownload(name: string, content: string | Uint8Array): Promise<SavedDownload> {
  return typeof content === 'string'
    ? invoke('downloads.save', { name, text: content })
    : invoke('downloads.save', { name, base64: base64Of(content) });
}

/** Shows the saved file selected in the system's file manager; a failure is reported. */
export async function revealSavedFile(saved: SavedDownload): Promise<void> {
  try {
    await invoke('opener.revealItemInDir', { paths: [saved.path] });
  } catch (error) {
    reportError(`Could not show ${saved.name}`, error);
  }
}
