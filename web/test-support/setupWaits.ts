// Setup file of the unit suite: every wait for an event gets a bound sized for a
// loaded machine, so no call site needs its own timeout. Testing Library's
// `waitFor` and `findBy…` read it from their configuration; `vi.waitFor` and
// `vi.waitUntil` have a fixed default of one second, so they are wrapped here.
// `expect.poll` takes it from vitest.config.ts.
import { configure } from '@testing-library/react';
import { vi } from 'vitest';
import { HOST_WAIT_MS } from './waitTimes';

configure({ asyncUtilTimeout: HOST_WAIT_MS });

type WaitOptions = Parameters<typeof vi.waitFor>[1];

function withHostBound(options: WaitOptions): WaitOptions {
  if (typeof options === 'number') return options;
  return { timeout: HOST_WAIT_MS, ...options };
}

const { waitFor, waitUntil } = vi;
vi.waitFor = (callback, options) => waitFor(callback, withHostBound(options));
vi.waitUntil = (callback, options) => waitUntil(callback, withHostBound(options));
