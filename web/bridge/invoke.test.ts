// The desktop web view's transport on the wire: what a message to the host's
// handler holds, and how its answer is read.
import { afterEach, describe, expect, it } from 'vitest';
import { invoke, invokeForText, setBridgeTransport } from './invoke';

interface Handler {
  sent: unknown[];
  postMessage(message: unknown): Promise<unknown>;
}

/** A stand-in for the host's script message handler, answering `answer` to every message. */
function installHandler(answer: unknown): Handler {
  const handler: Handler = {
    sent: [],
    postMessage(message) {
      handler.sent.push(message);
      return Promise.resolve(answer);
    },
  };
  Object.assign(window, { webkit: { messageHandlers: { bridge: handler } } });
  // The transport is picked again, from the handler now in place.
  setBridgeTransport(null);
  return handler;
}

afterEach(() => {
  Reflect.deleteProperty(window, 'webkit');
  setBridgeTransport(null);
});

describe('the desktop transport', () => {
  it('sends JSON text and parses the JSON text of the answer', async () => {
    const handler = installHandler('[{"id":1,"name":"Zoë"}]');
    const statement = {
      key: 'sqlite:brenvale.db',
      sql: 'SELECT id, name FROM planners',
      values: [],
    };
    await expect(invoke('sql.select', statement)).resolves.toEqual([{ id: 1, name: 'Zoë' }]);
    expect(handler.sent).toEqual([JSON.stringify({ op: 'sql.select', args: statement })]);
  });

  it('takes a text asked for as a string as it stands, however much it looks like JSON', async () => {
    const text = '{"planner":{"name":"Zoë \\"A\\""}}\n"quoted"';
    const handler = installHandler(text);
    await expect(invokeForText('fs.readTextFile', { path: '/home/a/plan.brvx' })).resolves.toBe(
      text,
    );
    expect(handler.sent).toEqual([
      JSON.stringify({
        op: 'fs.readTextFile',
        args: { path: '/home/a/plan.brvx' },
        asString: true,
      }),
    ]);
  });

  it('refuses an answer that is no text', async () => {
    installHandler({ rows: [] });
    await expect(invoke('app.getVersion')).rejects.toThrow('the host answered without JSON text');
    await expect(invokeForText('fs.readTextFile', { path: '/home/a/x' })).rejects.toThrow(
      'the host answered without JSON text',
    );
  });
});
