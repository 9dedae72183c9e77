// The host operations the page calls, each with the arguments it sends and the
// answer it gets back. `invoke` takes only these names, so a misspelt operation
// or a wrong argument is a type error; the host's tests read this map's names
// and check that every one of them is registered and granted to the page.
//
// The host test reads the names as the keys at the start of a line inside
// `BridgeOperations` (`  'service.name': …`): keep them quoted and unindented there.

/** What `sql.execute` answers. */
export interface ExecuteResult {
  lastInsertId: number;
  rowsAffected: number;
}

/** A statement parameter: flags travel as 0 and 1, never as booleans. */
export type SqlValue = string | number | null;

/** One row of `sql.select`, by column name; the caller knows its shape from its SQL. */
export type SqlRow = Record<string, unknown>;

/** One entry of a directory listing of the file service. */
export interface DirEntry {
  name: string;
  isDirectory: boolean;
  isFile: boolean;
  isSymlink: boolean;
}

/** A panel's file type: its name and the extensions it offers. */
export interface FileFilter {
  name: string;
  extensions: string[];
}

/** What `updater.check` answers when a newer release is offered. */
export interface OfferedUpdate {
  /** The host's handle of the offered update, kept until the page ends. */
  rid: number;
  currentVersion: string;
  version: string;
  date: string | null;
  /** The release notes. */
  body: string | null;
  /** The whole manifest. */
  rawJson: unknown;
}

/** A file the host saved for the page: its path, its file name and the folder holding it. */
export interface SavedDownload {
  path: string;
  name: string;
  folder: string;
}

type NoArgs = Record<string, never>;
type Statement = { key: string; sql: string; values: readonly SqlValue[] };

export interface BridgeOperations {
  'app.getVersion': { args: NoArgs; result: string };
  'dialog.open': {
    args: { multiple?: boolean; filters?: FileFilter[] };
    result: string | string[] | null;
  };
  'dialog.save': { args: { defaultPath?: string; filters?: FileFilter[] }; result: string | null };
  /** Saves a file in the user's download folder under a free name; answers where it went. */
  'downloads.save': {
    args: { name: string; text: string } | { name: string; base64: string };
    result: SavedDownload;
  };
  'fs.copyFile': { args: { from: string; to: string }; result: null };
  'fs.exists': { args: { path: string }; result: boolean };
  'fs.mkdir': { args: { path: string; recursive?: boolean }; result: null };
  'fs.readDir': { args: { path: string }; result: DirEntry[] };
  'fs.readTextFile': { args: { path: string }; result: string };
  'fs.remove': { args: { path: string; recursive?: boolean }; result: null };
  'fs.writeTextFile': { args: { path: string; text: string }; result: null };
  'opener.openUrl': { args: { url: string }; result: null };
  'opener.revealItemInDir': { args: { paths: string[] }; result: null };
  'path.appConfigDir': { args: NoArgs; result: string };
  'path.join': { args: { parts: string[] }; result: string };
  'process.relaunch': { args: NoArgs; result: null };
  'sql.execute': { args: Statement; result: ExecuteResult };
  'sql.load': { args: { url: string }; result: string };
  /** The newest folder in "backups" whose copy of the database passes the database check. */
  'sql.newestGoodBackup': { args: { url: string }; result: string | null };
  'sql.select': { args: Statement; result: SqlRow[] };
  'updater.check': { args: NoArgs; result: OfferedUpdate | null };
  'updater.downloadAndInstall': { args: { rid: number; channel: number }; result: null };
}

export type BridgeOperation = keyof BridgeOperations;
export type BridgeArgsOf<Op extends BridgeOperation> = BridgeOperations[Op]['args'];
export type BridgeResultOf<Op extends BridgeOperation> = BridgeOperations[Op]['result'];
