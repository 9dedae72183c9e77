// Message channels from the host to the page: a call that reports progress
// (an update download) takes the number of a channel the page opened, and
// the host sends that channel's messages while the call runs.
//
// Delivery: the desktop host evaluates a call to the receiver this module
// registers on the page's own window (the host injects nothing); the dev
// host returns the messages with the call's answer, and the transport hands
// them to `deliverChannelMessage` before the call resolves.

/** One message on an update download's progress channel. */
export type UpdateProgressEvent =
  | { event: 'Started'; data: { contentLength: number | null } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: 'Finished'; data?: undefined };

export interface Channel {
  readonly id: number;
  close(): void;
}

/** The name of the page's receiver that the desktop host calls. */
export const CHANNEL_RECEIVER = '__brenvaleChannelMessage';

const listeners = new Map<number, (message: unknown) => void>();
let nextId = 1;

/** Opens a channel; pass its `id` to the host call and close it afterwards. */
export function openChannel<T>(onMessage: (message: T) => void): Channel {
  const id = nextId++;
  listeners.set(id, (message) => onMessage(message as T));
  return {
    id,
    close: () => {
      listeners.delete(id);
    },
  };
}

/** Hands one message to its channel; messages of closed channels are dropped. */
export function deliverChannelMessage(id: number, message: unknown): void {
  listeners.get(id)?.(message);
}

/** Registers the receiver on the page's window (idempotent). */
export function installChannelReceiver(target: object = globalThis): void {
  if (Object.prototype.hasOwnProperty.call(target, CHANNEL_RECEIVER)) return;
  Object.defineProperty(target, CHANNEL_RECEIVER, {
    value: deliverChannelMessage,
    writable: false,
    enumerable: false,
    configurable: false,
  });
}
