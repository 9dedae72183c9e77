// @vitest-environment node
// The page's own dev-host transport against the real dev host: the same HTTP
// calls a page served by the dev host makes.
import { existsSync } from 'node:fs';
import { readFile, writeFile } from 'node:fs/promises';
import { dirname, join } from 'node:path';
import { describe, expect, it } from 'vitest';
import packageJson from '../../package.json';
import { setupDevhost } from '../test-support/devhost';
import { devhostTransport, invoke, invokeForText, setBridgeTransport } from './invoke';

const devhost = setupDevhost();

describe('the bridge through the dev host', () => {
  it('carries a call and its answer both ways', async () => {
    const host = devhost();
    setBridgeTransport(devhostTransport(host.url, host.token));
    await expect(invoke('app.getVersion')).resolves.toBe(packageJson.version);
    const path = await invoke('path.join', { parts: [host.homeDir, 'plan.html'] });
    await invoke('fs.writeTextFile', { path, text: 'Zoë – plan' });
    expect(await readFile(path, 'utf8')).toBe('Zoë – plan');
    await expect(invoke('fs.readTextFile', { path })).resolves.toBe('Zoë – plan');
    await expect(invokeForText('fs.readTextFile', { path })).resolves.toBe('Zoë – plan');
  });

  it('refuses a wrong token and runs nothing', async () => {
    const host = devhost();
    const path = join(host.homeDir, 'never.txt');
    const intruder = devhostTransport(host.url, 'not-the-token');
    await expect(intruder.call('fs.writeTextFile', { path, text: 'x' })).rejects.toThrow(
      'bridge refused the token',
    );
    expect(existsSync(path)).toBe(false);
  });

  it('answers refusals of the permission table and the scopes as errors', async () => {
    const host = devhost();
    setBridgeTransport(devhostTransport(host.url, host.token));
    // Operations outside the page's map go straight to the transport.
    const raw = devhostTransport(host.url, host.token);
    await expect(raw.call('window.setSize', { width: 10, height: 10 })).rejects.toThrow(
      'Command window.setSize not allowed by ACL',
    );
    await expect(raw.call('no.such', {})).rejects.toThrow('Command no.such not found');
    const outside = join(dirname(host.homeDir), 'outside.txt');
    await expect(invoke('fs.readTextFile', { path: outside })).rejects.toThrow(
      `forbidden path: ${outside}`,
    );
  });

  it('answers panels from the script and lets the page use the picked file', async () => {
    const host = devhost();
    setBridgeTransport(devhostTransport(host.url, host.token));
    const roster = join(dirname(host.homeDir), 'roster.csv');
    await writeFile(roster, 'Name,Team\n');
    await host.pushDialogAnswers([roster, null]);
    const filters = [{ name: 'CSV', extensions: ['csv'] }];
    await expect(invoke('dialog.open', { multiple: false, filters })).resolves.toBe(roster);
    await expect(invoke('fs.readTextFile', { path: roster })).resolves.toBe('Name,Team\n');
    await expect(invoke('dialog.save', { defaultPath: 'plan.brvx' })).resolves.toBeNull();
    expect((await host.dialogRequests()).map((r) => r.kind)).toEqual(['open', 'save']);

    await invoke('opener.openUrl', { url: 'https://example.com/help' });
    await expect(invoke('opener.openUrl', { url: 'file:///etc/passwd' })).rejects.toThrow(
      'Not allowed to open url file:///etc/passwd',
    );
    expect(await host.opened()).toEqual({ urls: ['https://example.com/help'], revealed: [] });
  });
});
