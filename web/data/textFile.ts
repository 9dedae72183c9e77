// Files the user chooses in the host's panels. On reading, the host hands over
// the text with any byte-order mark kept; the page drops it and refuses texts
// too large to handle.
import { invoke, invokeForText } from '../bridge/invoke';
import type { FileFilter } from '../bridge/operations';

/** Asks the open panel for one file of the type: its path, or null when cancelled. */
export async function chooseFileToOpen(filter: FileFilter): Promise<string | null> {
  const chosen = await invoke('dialog.open', {
    multiple: false,
    filters: [filter],
  });
  return (Array.isArray(chosen) ? chosen[0] : chosen) ?? null;
}

/** Asks the save panel where to write the text and writes it; false when cancelled. */
export async function saveTextFileAs(
  defaultPath: string,
  filter: FileFilter,
  text: string,
): Promise<boolean> {
  const path = await invoke('dialog.save', { defaultPath, filters: [filter] });
  if (path === null || path === undefined) return false;
  await invoke('fs.writeTextFile', { path, text });
  return true;
}

const BYTE_ORDER_MARK = '\uFEFF';

export function dropByteOrderMark(text: string): string {
  return text.startsWith(BYTE_ORDER_MARK) ? text.slice(1) : text;
}

/** The file's text without a leading byte-order mark; rejects above `maxChars` characters. */
export async function readUserTextFile(path: string, maxChars: number): Promise<string> {
  const text = await invokeForText('fs.readTextFile', { path });
  if (text.length > maxChars) {
    const megabytes = Math.round(maxChars / (1024 * 1024));
    throw new Error(`The file is too large to import (more than ${megabytes} MB).`);
  }
  return dropByteOrderMark(text);
}
