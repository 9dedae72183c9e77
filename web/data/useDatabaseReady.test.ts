// The root view's start-up gate against the dev host.
import { renderHook, waitFor } from '@testing-library/react';
import { StrictMode } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { setBridgeTransport } from '../bridge/invoke';
import { controlledTransport } from '../test-support/controlledTransport';
import { setupDevhost } from '../test-support/devhost';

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
    await waitFor(() => expect(view.result.current).toEqual({ ready: true, error: null }));
    const ops = transport.calls.map((c) => c.op);
    expect(ops.filter((op) => op === 'path.appConfigDir')).toHaveLength(1);
    expect(ops.filter((op) => op === 'sql.load')).toHaveLength(1);
    expect(ops.indexOf('fs.exists')).toBeLessThan(ops.indexOf('sql.load'));
  });

  it('shows a failed open as its text and does not try again', async () => {
    const { useDatabaseReady, transport } = await freshHook();
    transport.fail = (op) =>
      op === 'sql.load' ? new Error("Couldn't create app config dir") : null;
    const view = renderHook(() => useDatabaseReady());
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
});
