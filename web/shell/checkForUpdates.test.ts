// The update flow over a scripted bridge: what each check tells the user, and
// the order of download, success toast and restart when the user installs.
import { afterEach, beforeEach, describe, expect, it, vi, type MockInstance } from 'vitest';
import { toast } from 'sonner';
import { deliverChannelMessage } from '../bridge/channel';
import { setBridgeTransport, type BridgeArgs } from '../bridge/invoke';
import type { OfferedUpdate } from '../bridge/operations';
import {
  checkForUpdates,
  DOWNLOAD_TOAST_DURATION_MS,
  installUpdate,
  UPDATE_OFFER_DURATION_MS,
} from './checkForUpdates';
import { checkUpdate } from '../data/updater';
import { ERROR_TOAST_DURATION_MS } from '../data/errors';

const events: string[] = [];

vi.mock('sonner', () => {
  const titles: string[] = [];
  const record =
    (kind: string) =>
    (title: string, ..._rest: unknown[]) => {
      events.push(`toast.${kind} ${title}`);
      return titles.push(title);
    };
  return {
    toast: {
      info: vi.fn(record('info')),
      success: vi.fn(record('success')),
      error: vi.fn(record('error')),
      dismiss: vi.fn((id?: number) =>
        events.push(`toast.dismiss ${id === undefined ? 'every toast' : titles[id - 1]}`),
      ),
    },
  };
});

type Answer = (args: BridgeArgs) => unknown;

/** A bridge whose operations answer from a table; anything else is a test error. */
function scriptedBridge(answers: Record<string, Answer>) {
  const calls: Array<{ op: string; args: BridgeArgs }> = [];
  setBridgeTransport({
    call(op, args) {
      calls.push({ op, args });
      events.push(`call ${op}`);
      const answer = answers[op];
      return Promise.resolve().then(() => {
        if (!answer) throw new Error(`unexpected call ${op}`);
        return answer(args);
      });
    },
  });
  return calls;
}

const offered: OfferedUpdate = {
  rid: 7,
  currentVersion: '0.3.2',
  version: '0.4.0',
  date: '2026-02-01T10:00:00Z',
  body: 'Fixes',
  rawJson: { version: '0.4.0' },
};

const fail =
  (text: string): Answer =>
  () =>
    Promise.reject(new Error(text));

let consoleError: MockInstance<typeof console.error>;

beforeEach(() => {
  events.length = 0;
  vi.mocked(toast.info).mockClear();
  vi.mocked(toast.success).mockClear();
  vi.mocked(toast.error).mockClear();
  consoleError = vi.spyOn(console, 'error').mockImplementation(() => {});
});

afterEach(() => {
  consoleError.mockRestore();
  setBridgeTransport(null);
});

/** The options of the one "Update available" toast, with its action. */
function offerToast() {
  expect(toast.info).toHaveBeenCalledTimes(1);
  const [title, options] = vi.mocked(toast.info).mock.calls[0];
  return { title, options: options as { action: { label: string; onClick: () => void } } };
}

describe('checkForUpdates', () => {
  it.each([
    [false, ["toast.success You're up to date"]],
    [true, []],
  ])('with no update and silent %s tells %j', async (silent, told) => {
    scriptedBridge({ 'updater.check': () => null });
    await checkForUpdates({ silent });
    expect(events).toEqual(['call updater.check', ...told]);
    expect(consoleError).not.toHaveBeenCalled();
  });

  it.each([false, true])('offers an update for 15 s whether silent is %s', async (silent) => {
    scriptedBridge({ 'updater.check': () => offered });
    await checkForUpdates({ silent });
    const { title, options } = offerToast();
    expect(title).toBe('Update available: v0.4.0');
    expect(options).toMatchObject({
      duration: UPDATE_OFFER_DURATION_MS,
      description: 'Installing restarts the app when done.',
      action: { label: 'Install & Restart' },
    });
    expect(UPDATE_OFFER_DURATION_MS).toBe(15_000);
    expect(toast.success).not.toHaveBeenCalled();
  });

  it.each([
    [
      false,
      [
        [
          'Update check failed',
          {
            description: 'Could not fetch a valid release JSON from the remote',
            duration: ERROR_TOAST_DURATION_MS,
          },
        ],
      ],
    ],
    [true, []],
  ])('a failed check with silent %s logs it and shows %j', async (silent, shown) => {
    scriptedBridge({
      'updater.check': fail('Could not fetch a valid release JSON from the remote'),
    });
    await expect(checkForUpdates({ silent })).resolves.toBeUndefined();
    expect(consoleError).toHaveBeenCalledWith('Update check failed:', expect.any(Error));
    expect(vi.mocked(toast.error).mock.calls).toEqual(shown);
    expect(toast.info).not.toHaveBeenCalled();
  });

  it('installs from the toast action: download with a channel, success toast, then restart', async () => {
    const calls = scriptedBridge({
      'updater.check': () => offered,
      'updater.downloadAndInstall': () => null,
      'process.relaunch': () => null,
    });
    await checkForUpdates({ silent: true });
    events.length = 0;
    offerToast().options.action.onClick();
    await vi.waitFor(() => expect(events).toContain('call process.relaunch'));
    expect(events).toEqual([
      'toast.info Downloading v0.4.0…',
      'call updater.downloadAndInstall',
      'toast.dismiss Downloading v0.4.0…',
      'toast.success Update installed — restarting',
      'call process.relaunch',
    ]);
    expect(vi.mocked(toast.info).mock.calls[1][1]).toEqual({
      duration: DOWNLOAD_TOAST_DURATION_MS,
    });
    expect(DOWNLOAD_TOAST_DURATION_MS).toBe(30_000);
    const download = calls.find((c) => c.op === 'updater.downloadAndInstall')!;
    expect(download.args).toEqual({ rid: 7, channel: expect.any(Number) as unknown });
  });
});

describe('installUpdate', () => {
  it.each([
    [
      'the signature does not match',
      { 'updater.downloadAndInstall': fail('The signature verification failed') },
      'The signature verification failed',
      [
        'toast.info Downloading v0.4.0…',
        'call updater.downloadAndInstall',
        'toast.dismiss Downloading v0.4.0…',
        'toast.error Update failed',
      ],
    ],
    [
      'the restart fails',
      {
        'updater.downloadAndInstall': () => null,
        'process.relaunch': fail('process control is not available in this build'),
      },
      'process control is not available in this build',
      [
        'toast.info Downloading v0.4.0…',
        'call updater.downloadAndInstall',
        'toast.dismiss Downloading v0.4.0…',
        'toast.success Update installed — restarting',
        'call process.relaunch',
        'toast.dismiss Downloading v0.4.0…',
        'toast.error Update failed',
      ],
    ],
  ])('reports "Update failed" when %s', async (_case, answers, text, order) => {
    scriptedBridge({ 'updater.check': () => offered, ...answers });
    const update = (await checkUpdate())!;
    events.length = 0;
    await expect(installUpdate(update)).resolves.toBeUndefined();
    expect(events).toEqual(order);
    expect(toast.error).toHaveBeenCalledWith('Update failed', {
      description: text,
      duration: ERROR_TOAST_DURATION_MS,
    });
    expect(consoleError).toHaveBeenCalledWith(
      'Update failed:',
      expect.objectContaining({ message: text }),
    );
  });
});

describe('the download binding', () => {
  it('hands progress sent during the call to the listener and drops later messages', async () => {
    let channel = -1;
    scriptedBridge({
      'updater.check': () => offered,
      'updater.downloadAndInstall': (args) => {
        channel = args.channel as number;
        deliverChannelMessage(channel, { event: 'Started', data: { contentLength: 3 } });
        deliverChannelMessage(channel, { event: 'Progress', data: { chunkLength: 3 } });
        deliverChannelMessage(channel, { event: 'Finished' });
        return null;
      },
    });
    const update = (await checkUpdate())!;
    const heard: unknown[] = [];
    await update.downloadAndInstall((event) => heard.push(event));
    deliverChannelMessage(channel, { event: 'Progress', data: { chunkLength: 1 } });
    expect(heard).toEqual([
      { event: 'Started', data: { contentLength: 3 } },
      { event: 'Progress', data: { chunkLength: 3 } },
      { event: 'Finished' },
    ]);
  });
});
