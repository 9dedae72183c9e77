// Reading a file the user chose: the host hands over its text with any
// byte-order mark kept; the page drops it and refuses texts too large to handle.
import { invoke } from '../bridge/invoke';

const BYTE_ORDER_MARK = '\uFEFF';

export function dropByteOrderMark(text: string): string {
  return text.startsWith(BYTE_ORDER_MARK) ? text.slice(1) : text;
}

/** The file's text without a leading byte-order mark; rejects above `maxChars` characters. */
export async function readUserTextFile(path: string, maxChars: number): Promise<string> {
  const text = await invoke<string>('fs.readTextFile', { path });
  if (typeof text !== 'string') throw new Error('The file could not be read as text.');
  if (text.length > maxChars) {
    const megabytes = Math.round(maxChars / (1024 * 1024));
    throw new Error(`The file is too large to import (more than ${megabytes} MB).`);
  }
  return dropByteOrderMark(text);
}
