// A bridge transport in front of the real one that lets a test hold calls,
// answer them in any order, delay them at random, or fail them.
import type { BridgeArgs, BridgeTransport } from '../bridge/invoke';

export interface HeldCall {
  op: string;
  args: BridgeArgs;
  /** Sends the call to the host now and delivers its answer (or `failWith`, after the host ran it). */
  release(options?: { failWith?: Error }): Promise<void>;
  /** Answers with an error without sending the call to the host. */
  drop(error: Error): void;
}

export interface ControlledTransport extends BridgeTransport {
  /** Calls for which `hold` is true wait until the test releases them. */
  hold: (op: string, args: BridgeArgs) => boolean;
  /** Calls for which `fail` gives an error reach the host, then answer with that error. */
  fail: (op: string, args: BridgeArgs) => Error | null;
  /** Upper bound of a random delay before sending and before answering, in ms (0: none). */
  jitterMs: number;
  held: HeldCall[];
  /** Resolves once at least `count` calls are held. */
  waitForHeld(count: number): Promise<void>;
  /** All calls seen, in the order they were made. */
  calls: Array<{ op: string; args: BridgeArgs }>;
}

const pause = (ms: number) => new Promise((r) => setTimeout(r, ms));

export function controlledTransport(
  inner: BridgeTransport,
  random = Math.random,
): ControlledTransport {
  const waiters: Array<() => void> = [];
  const jitter = async (bound: number) => {
    if (bound > 0) await pause(Math.floor(random() * bound));
  };
  const transport: ControlledTransport = {
    hold: () => false,
    fail: () => null,
    jitterMs: 0,
    held: [],
    calls: [],
    async waitForHeld(count) {
      while (transport.held.length < count) await new Promise<void>((r) => waiters.push(r));
    },
    async call(op, args) {
      transport.calls.push({ op, args });
      if (transport.hold(op, args)) {
        return new Promise((resolve, reject) => {
          transport.held.push({
            op,
            args,
            async release(options = {}) {
              try {
                const answer = await inner.call(op, args);
                if (options.failWith) reject(options.failWith);
                else resolve(answer);
              } catch (error) {
                reject(error instanceof Error ? error : new Error(String(error)));
              }
            },
            drop(error) {
              reject(error);
            },
          });
          waiters.splice(0).forEach((wake) => wake());
        });
      }
      const failure = transport.fail(op, args);
      await jitter(transport.jitterMs);
      const answer = await inner.call(op, args);
      await jitter(transport.jitterMs);
      if (failure) throw failure;
      return answer;
    },
  };
  return transport;
}
