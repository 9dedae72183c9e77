// The page's own bridge bindings. Every host call goes through `invoke`; the
// transport is chosen at run time: the desktop web view's script message
// handler, or the dev host's HTTP endpoint (token taken from the page's
// address fragment "#token=..."). Nothing is injected into the page by the host.

import { deliverChannelMessage, installChannelReceiver } from './channel';
import type { BridgeArgsOf, BridgeOperation, BridgeResultOf } from './operations';

export type BridgeArgs = Record<string, unknown>;

/** Carries one call to the host as it is on the wire: any name, any arguments. */
export interface BridgeTransport {
  /** `asString`: the result is a text, wanted as it stands rather than as JSON. */
  call(op: string, args: BridgeArgs, options?: { asString?: boolean }): Promise<unknown>;
}

interface WebKitMessageHandler {
  postMessage(message: unknown): Promise<unknown>;
}

interface WebKitWindow {
  webkit?: { messageHandlers?: { bridge?: WebKitMessageHandler } };
}

/**
 * The desktop web view: a message handler that answers each message. The
 * message goes as JSON text and the host answers a text message with JSON
 * text: one string crosses between the page and the host far more cheaply
 * than the objects it describes. A text result asked for as a string comes
 * as the text itself: a file of many megabytes is neither escaped by the host
 * nor parsed here.
 */
function webkitTransport(handler: WebKitMessageHandler): BridgeTransport {
  return {
    async call(op, args, { asString = false } = {}) {
      let answer: unknown;
      try {
        answer = await handler.postMessage(
          JSON.stringify(asString ? { op, args, asString } : { op, args }),
        );
      } catch (error) {
        throw error instanceof Error ? error : new Error(String(error));
      }
      if (typeof answer !== 'string') throw new Error('the host answered without JSON text');
      return asString ? answer : (JSON.parse(answer) as unknown);
    },
  };
}

interface DevhostAnswer {
  ok?: unknown;
  error?: string;
  // Channel messages the call sent while it ran, in order.
  messages?: { channel: number; message: unknown }[];
}

/** The dev host: POST /bridge with the per-run token. */
export function devhostTransport(
  baseUrl: string,
  token: string,
  fetchImpl: typeof fetch = (input, init) => fetch(input, init),
): BridgeTransport {
  const endpoint = `${baseUrl.replace(/\/$/, '')}/bridge`;
  return {
    async call(op, args) {
      const response = await fetchImpl(endpoint, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${token}` },
        body: JSON.stringify({ op, args }),
      });
      if (response.status === 401) throw new Error('bridge refused the token');
      const answer = (await response.json()) as DevhostAnswer;
      for (const { channel, message } of answer.messages ?? []) {
        deliverChannelMessage(channel, message);
      }
      if (typeof answer.error === 'string') throw new Error(answer.error);
      return answer.ok ?? null;
    },
  };
}

/** Picks the transport from what the page finds around it. */
function detectTransport(): BridgeTransport | null {
  if (typeof window === 'undefined') return null;
  const handler = (window as unknown as WebKitWindow).webkit?.messageHandlers?.bridge;
  if (handler) {
    installChannelReceiver(window);
    return webkitTransport(handler);
  }
  const token = new URLSearchParams(window.location.hash.slice(1)).get('token');
  if (token) return devhostTransport(window.location.origin, token);
  return null;
}

let transport: BridgeTransport | null = null;

/** Replaces the transport (tests point it at a dev host of their own). */
export function setBridgeTransport(next: BridgeTransport | null): void {
  transport = next;
}

/** The arguments of an operation; optional when it takes none that are required. */
type ArgsParameter<Op extends BridgeOperation> =
  Record<string, never> extends BridgeArgsOf<Op>
    ? [args?: BridgeArgsOf<Op>]
    : [args: BridgeArgsOf<Op>];

/** Calls a host operation of the page's map (./operations) with its arguments. */
export function invoke<Op extends BridgeOperation>(
  op: Op,
  ...[args]: ArgsParameter<Op>
): Promise<BridgeResultOf<Op>> {
  transport ??= detectTransport();
  if (!transport) return Promise.reject(new Error('No bridge to the host is available'));
  // The host answers each operation with the result its map entry names.
  return transport.call(op, args ?? {}) as Promise<BridgeResultOf<Op>>;
}

/** The operations whose result is a text. */
type TextOperation = {
  [Op in BridgeOperation]: BridgeResultOf<Op> extends string ? Op : never;
}[BridgeOperation];

/**
 * Calls a host operation whose result is a text and takes the text as it
 * stands: for large texts, which as JSON would cost escaping and parsing.
 */
export async function invokeForText<Op extends TextOperation>(
  op: Op,
  ...[args]: ArgsParameter<Op>
): Promise<string> {
  transport ??= detectTransport();
  if (!transport) throw new Error('No bridge to the host is available');
  const text = await transport.call(op, args ?? {}, { asString: true });
  if (typeof text !== 'string') throw new Error('the host answered without a text');
  return text;
}
