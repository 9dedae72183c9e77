// The root view's start-up gate against the dev host.
import { copyFile, mkdir, mkdtemp, open, readFile, readdir, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { renderHook, waitFor } from '@testing-library/react';
import { StrictMode } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { setBridgeTransport } from '../bridge/invoke';
import { controlledTransport } from '../test-support/controlledTransport';
import { setupDevhost, startDevhost } from '../test-support/devhost';

const host = setupDevhost();

async function freshHook() {
  vi.resetModules(); // the gate runs once per page: a fresh page per case
  const bridge = await import('../bridge/invoke');
  const transport = controlledTransport(host().transport);
  bridge.setBridgeTransport(transport);
  const { useDatabaseReady } = await import('./useDatabaseReady');
  return { useDatabaseReady, transport };
}

describe('useDatabaseReady', () => {
  it('backs up, then opens the database once, however often views mount', async () => {
    const { useDatabaseReady, transport } = await freshHook();
    const view = renderHook(() => useDatabaseReady(), { wrapper: StrictMode });
    expect(view.result.current).toEqual({ ready: false, error: null });
    // The start makes a dozen host calls; a busy machine may take a while.
    await waitFor(() => expect(view.result.current).toEqual({ ready: true, error: null }), {
      timeout: 10_000,
    });
    const ops = transport.calls.map((c) => c.op);
    // One for the backup, one for the pruning after the open.
    expect(ops.filter((op) => op === 'path.appConfigDir')).toHaveLength(2);
    expect(ops.filter((op) => op === 'sql.load')).toHaveLength(1);
    expect(ops.indexOf('fs.exists')).toBeLessThan(ops.indexOf('sql.load'));
  });

  it('shows a failed open as its text and does not try again', async () => {
    const { useDatabaseReady, transport } = await freshHook();
    transport.fail = (op) =>
      op === 'sql.load' ? new Error("Couldn't create app config dir") : null;
    const view = renderHook(() => useDatabaseReady());
    // the backup's round trips and the open, answered before the poll for the text starts
    await host().settled();
    await waitFor(() =>
      expect(view.result.current).toEqual({
        ready: false,
        error: "Couldn't create app config dir",
      }),
    );
    view.rerender();
    expect(transport.calls.filter((c) => c.op === 'sql.load')).toHaveLength(1);
    setBridgeTransport(null);
  });

  it('keeps the good backups however often a damaged database fails to open', async () => {
    const { dirs, backups, start, cleanUp } = await restarts();
    const header = async (file: string) => (await readFile(file)).subarray(0, 16).toString();
    try {
      for (let n = 0; n <= 11; n++) expect(await start(n)).toBeNull();
      const good = (await readdir(backups)).sort();
      expect(good).toHaveLength(10);
      for (const name of good) {
        expect(await header(join(backups, name, 'brenvale.db'))).toBe('SQLite format 3\0');
      }

      // The database's first page is overwritten: it no longer opens.
      const damaged = await open(join(dirs.configDir, 'brenvale.db'), 'r+');
      await damaged.write(Buffer.alloc(100, 0x5a), 0, 100, 0);
      await damaged.close();
      for (let n = 12; n < 27; n++) {
        expect(await start(n)).toBe(
          'error returned from database: (code: 26) file is not a database',
        );
      }
      const after = (await readdir(backups)).sort();
      expect(after).toHaveLength(25);
      expect(after.slice(0, 10)).toEqual(good);
      for (const name of good) {
        expect(await header(join(backups, name, 'brenvale.db'))).toBe('SQLite format 3\0');
      }

      // The newest good copy put back in place opens again.
      await copyFile(join(backups, good[9], 'brenvale.db'), join(dirs.configDir, 'brenvale.db'));
      expect(await start(27)).toBeNull();
      expect(await readdir(backups)).toHaveLength(10);
    } finally {
      await cleanUp();
    }
  }, 120_000);

  it('refuses a database damaged past its first page at every start, keeping and naming the good backups', async () => {
    const { dirs, backups, start, newestGood, cleanUp } = await restarts();
    const database = join(dirs.configDir, 'brenvale.db');
    try {
      for (let n = 0; n <= 3; n++) expect(await start(n)).toBeNull();
      const good = (await readdir(backups)).sort();
      expect(good).toHaveLength(3);
      expect(await newestGood()).toBe(good[2]);

      // Four pages overwritten past the schema's first page: the schema still
      // reads, the tables do not.
      const file = await open(database, 'r+');
      await file.write(Buffer.alloc(4096, 0xa5), 0, 4096, 12_288);
      await file.close();
      const damagedBytes = await readFile(database);
      for (let n = 4; n < 16; n++) {
        expect(await start(n)).toBe(
          'brenvale.db is damaged: the database check found errors in it, so it was not opened',
        );
      }
      expect(await readFile(database)).toEqual(damagedBytes);
      const after = (await readdir(backups)).sort();
      expect(after).toHaveLength(15);
      expect(after.slice(0, 3)).toEqual(good);
      // The newest copies are of the damaged file: the one to restore is older.
      expect(await newestGood()).toBe(good[2]);

      // Restored, but this start's copy fails: pruning cannot count on it and
      // keeps the newest good copy whatever is newer.
      for (const name of await readdir(dirs.configDir)) {
        if (name.startsWith('brenvale.db')) await rm(join(dirs.configDir, name));
      }
      for (const name of await readdir(join(backups, good[2]))) {
        await copyFile(join(backups, good[2], name), join(dirs.configDir, name));
      }
      const copyFails = (op: string) => (op === 'fs.copyFile' ? new Error('disk full') : null);
      expect(await start(16, copyFails)).toBeNull();
      const pruned = (await readdir(backups)).sort();
      expect(pruned).toEqual([good[2], ...after.slice(5)]);
      expect(await newestGood()).toBe(good[2]);

      // A start whose copy succeeds counts on it, and prunes as usual.
      expect(await start(17)).toBeNull();
      expect((await readdir(backups)).sort()).toEqual([...after.slice(6), folderAt(17)]);
    } finally {
      await cleanUp();
    }
  }, 180_000);
});

const at = (start: number) => new Date(Date.UTC(2025, 0, 31, 14, 0, start));
const folderAt = (start: number) => at(start).toISOString().slice(0, 19).replace(/[T:]/g, '-');

/**
 * Starts of the application on one data folder: each a new host process and a
 * new page. `start` resolves with the open's failure, or null when it opened.
 */
async function restarts() {
  const root = await mkdtemp(join(tmpdir(), 'brenvale-restarts-'));
  const dirs = { configDir: join(root, 'config'), homeDir: join(root, 'home') };
  await mkdir(dirs.homeDir, { recursive: true });
  await mkdir(dirs.configDir, { recursive: true });
  const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
  const withPage = async <T>(
    run: (page: { startDatabase: (now: Date) => Promise<void> }) => Promise<T>,
    fail: (op: string) => Error | null = () => null,
  ): Promise<T> => {
    const running = await startDevhost(dirs);
    try {
      vi.resetModules();
      const bridge = await import('../bridge/invoke');
      const transport = controlledTransport(running.transport);
      transport.fail = fail;
      bridge.setBridgeTransport(transport);
      return await run(await import('./useDatabaseReady'));
    } finally {
      await running.stop();
    }
  };
  return {
    dirs,
    backups: join(dirs.configDir, 'backups'),
    start: (n: number, fail?: (op: string) => Error | null) =>
      withPage(
        ({ startDatabase }) =>
          startDatabase(at(n)).then(
            () => null,
            (error: unknown) => (error instanceof Error ? error.message : String(error)),
          ),
        fail,
      ),
    newestGood: () => withPage(async () => (await import('./backup')).newestGoodBackup()),
    cleanUp: async () => {
      logged.mockRestore();
      setBridgeTransport(null);
      await rm(root, { recursive: true, force: true });
    },
  };
}
