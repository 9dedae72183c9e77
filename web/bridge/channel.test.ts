import { describe, expect, it } from 'vitest';

import {
  CHANNEL_RECEIVER,
  deliverChannelMessage,
  installChannelReceiver,
  openChannel,
  type UpdateProgressEvent,
} from './channel';
import { devhostTransport } from './invoke';

describe('message channels', () => {
  it('delivers messages to their own channel until it is closed', () => {
    const a: UpdateProgressEvent[] = [];
    const b: UpdateProgressEvent[] = [];
    const first = openChannel<UpdateProgressEvent>((m) => a.push(m));
    const second = openChannel<UpdateProgressEvent>((m) => b.push(m));
    expect(first.id).not.toBe(second.id);

    deliverChannelMessage(first.id, { event: 'Started', data: { contentLength: 10 } });
    deliverChannelMessage(second.id, { event: 'Finished' });
    first.close();
    deliverChannelMessage(first.id, { event: 'Finished' });

    expect(a).toEqual([{ event: 'Started', data: { contentLength: 10 } }]);
    expect(b).toEqual([{ event: 'Finished' }]);
    second.close();
  });

  it('registers the receiver the desktop host calls, once', () => {
    const target: Record<string, unknown> = {};
    installChannelReceiver(target);
    installChannelReceiver(target);
    const got: unknown[] = [];
    const channel = openChannel((m) => got.push(m));
    (target[CHANNEL_RECEIVER] as (id: number, m: unknown) => void)(channel.id, {
      event: 'Finished',
    });
    expect(got).toEqual([{ event: 'Finished' }]);
    channel.close();
  });

  it('hands the dev host’s channel messages over before the call resolves', async () => {
    const got: unknown[] = [];
    const channel = openChannel((m) => got.push(m));
    const transport = devhostTransport('http://127.0.0.1:1', 'token', () =>
      Promise.resolve(
        new Response(
          JSON.stringify({
            ok: null,
            messages: [
              { channel: channel.id, message: { event: 'Progress', data: { chunkLength: 3 } } },
            ],
          }),
        ),
      ),
    );
    await transport.call('updater.downloadAndInstall', { rid: 1, channel: channel.id });
    expect(got).toEqual([{ event: 'Progress', data: { chunkLength: 3 } }]);
    channel.close();
  });
});
