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
    const root = await mkdtemp(join(tmpdir(), 'brenvale-restarts-'));
    const dirs = { configDir: join(root, 'config'), homeDir: join(root, 'home') };
    const backups = join(dirs.configDir, 'backups');
    const at = (start: number) => new Date(Date.UTC(2025, 0, 31, 14, 0, start));
    /** One start of the application: a new host process and a new page on the same folders. */
    const start = async (n: number) => {
      const running = await startDevhost(dirs);
      try {
        vi.resetModules();
        const bridge = await import('../bridge/invoke');
        bridge.setBridgeTransport(running.transport);
        const { startDatabase } = await import('./useDatabaseReady');
        return await startDatabase(at(n)).then(
          () => null,
          (error: unknown) => (error instanceof Error ? error.message : String(error)),
        );
      } finally {
        await running.stop();
      }
    };
    const header = async (file: string) => (await readFile(file)).subarray(0, 16).toString();
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    try {
      await mkdir(dirs.homeDir, { recursive: true });
      await mkdir(dirs.configDir, { recursive: true });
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
      logged.mockRestore();
      setBridgeTransport(null);
      await rm(root, { recursive: true, force: true });
    }
  }, 120_000);
});
