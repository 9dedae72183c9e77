// The start-up backup through the dev host's real file services.
import { existsSync } from 'node:fs';
import { mkdir, readFile, readdir, rm, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { setBridgeTransport } from '../bridge/invoke';
import { controlledTransport } from '../test-support/controlledTransport';
import { setupDevhost } from '../test-support/devhost';
import { MAX_STARTUP_BACKUPS, backupDatabaseOnStartup, pruneStartupBackups } from './backup';

const host = setupDevhost();
const config = () => host().configDir;
const backups = () => join(config(), 'backups');
const at = (second: number) => new Date(Date.UTC(2025, 0, 31, 14, 5, second));

beforeEach(async () => {
  setBridgeTransport(host().transport);
  for (const name of await readdir(config())) await rm(join(config(), name), { recursive: true });
});

describe('backupDatabaseOnStartup', () => {
  it('makes no backups folder on the very first start', async () => {
    expect(await backupDatabaseOnStartup(at(0))).toBeNull();
    expect(existsSync(backups())).toBe(false);
  });

  it('copies the database and only the companions that exist, into a UTC-stamped folder', async () => {
    await writeFile(join(config(), 'brenvale.db'), 'main');
    expect(await backupDatabaseOnStartup(at(9))).toBe('2025-01-31-14-05-09');
    expect(await readdir(join(backups(), '2025-01-31-14-05-09'))).toEqual(['brenvale.db']);

    await writeFile(join(config(), 'brenvale.db-wal'), 'wal');
    await writeFile(join(config(), 'brenvale.db-shm'), 'shm');
    await writeFile(join(config(), 'brenvale.db'), 'main, later');
    await backupDatabaseOnStartup(at(9)); // the same second: the same folder, replaced copies
    const folder = join(backups(), '2025-01-31-14-05-09');
    expect((await readdir(folder)).sort()).toEqual([
      'brenvale.db',
      'brenvale.db-shm',
      'brenvale.db-wal',
    ]);
    expect(await readFile(join(folder, 'brenvale.db'), 'utf8')).toBe('main, later');
    expect(await readdir(backups())).toHaveLength(1);
  });

  it('pruning keeps the newest ten folders, counting folders of other names but not files', async () => {
    const start = async (second: number) => {
      await backupDatabaseOnStartup(at(second));
      await pruneStartupBackups();
    };
    await writeFile(join(config(), 'brenvale.db'), 'main');
    await mkdir(join(backups(), '0000-other'), { recursive: true });
    await writeFile(join(backups(), '0000-file'), 'not a backup');
    for (let second = 1; second < MAX_STARTUP_BACKUPS; second++) await start(second);
    // nine starts plus the other folder: ten, nothing pruned yet
    expect(existsSync(join(backups(), '0000-other'))).toBe(true);

    await start(10); // the eleventh folder removes the first in name order
    expect(existsSync(join(backups(), '0000-other'))).toBe(false);
    await start(11);
    const left = await readdir(backups());
    expect(left.filter((n) => n !== '0000-file')).toHaveLength(MAX_STARTUP_BACKUPS);
    expect(left).toContain('0000-file');
    expect(left).not.toContain('2025-01-31-14-05-01');
    expect(left).toContain('2025-01-31-14-05-11');
  });

  it('prunes nothing by itself, and pruning before any backup logs nothing', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await pruneStartupBackups();
    expect(logged).not.toHaveBeenCalled();
    logged.mockRestore();

    await writeFile(join(config(), 'brenvale.db'), 'main');
    for (let second = 0; second <= MAX_STARTUP_BACKUPS + 2; second++)
      await backupDatabaseOnStartup(at(second));
    expect(await readdir(backups())).toHaveLength(MAX_STARTUP_BACKUPS + 3);
  });

  it('asks the host in five rounds for three files: what needs no answer before it goes out at once', async () => {
    for (const suffix of ['', '-wal', '-shm'])
      await writeFile(join(config(), `brenvale.db${suffix}`), 'x');
    const transport = controlledTransport(host().transport);
    transport.hold = () => true;
    setBridgeTransport(transport);
    let done = false;
    const backup = backupDatabaseOnStartup(at(20)).finally(() => (done = true));
    let rounds = 0;
    while (!done) {
      await Promise.race([transport.waitForHeld(1), backup]);
      const round = transport.held.splice(0);
      if (round.length === 0) continue;
      rounds += 1;
      await Promise.all(round.map((call) => call.release()));
      // The answers' continuations have all run, and sent what they send.
      await new Promise((resolve) => setTimeout(resolve, 0));
    }
    expect(await backup).toBe('2025-01-31-14-05-20');
    expect(rounds).toBe(5);
  });

  it('copies nothing when a companion cannot be checked, and lets the start go on', async () => {
    await writeFile(join(config(), 'brenvale.db'), 'main');
    const transport = controlledTransport(host().transport);
    transport.fail = (op, args) =>
      op === 'fs.exists' && String(args.path).endsWith('-shm')
        ? new Error('Permission denied')
        : null;
    setBridgeTransport(transport);
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await expect(backupDatabaseOnStartup(at(3))).resolves.toBeNull();
    expect(logged).toHaveBeenCalledWith('Startup backup failed:', expect.any(Error));
    logged.mockRestore();
    expect(existsSync(backups())).toBe(false);
  });

  it('removes a copy that could not be completed and lets the start go on', async () => {
    await writeFile(join(config(), 'brenvale.db'), 'main');
    await writeFile(join(config(), 'brenvale.db-wal'), 'wal');
    await backupDatabaseOnStartup(at(1)); // an earlier, complete backup stays
    const transport = controlledTransport(host().transport);
    transport.fail = (op, args) =>
      op === 'fs.copyFile' && String(args.from).endsWith('-wal')
        ? new Error('No space left on device (os error 28)')
        : null;
    setBridgeTransport(transport);
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await expect(backupDatabaseOnStartup(at(2))).resolves.toBeNull();
    expect(logged).toHaveBeenCalledWith('Startup backup failed:', expect.any(Error));
    logged.mockRestore();
    expect(await readdir(backups())).toEqual(['2025-01-31-14-05-01']);
    expect((await readdir(join(backups(), '2025-01-31-14-05-01'))).sort()).toEqual([
      'brenvale.db',
      'brenvale.db-wal',
    ]);
  });

  it('only logs a failure and stops there', async () => {
    await writeFile(join(config(), 'brenvale.db'), 'main');
    const transport = controlledTransport(host().transport);
    transport.hold = () => false;
    transport.fail = (op) => (op === 'fs.copyFile' ? new Error('disk full') : null);
    setBridgeTransport(transport);
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await expect(backupDatabaseOnStartup(at(30))).resolves.toBeNull();
    expect(logged).toHaveBeenCalledWith('Startup backup failed:', expect.any(Error));
    logged.mockRestore();
    expect(transport.calls.map((c) => c.op)).not.toContain('fs.readDir');
  });
});
