// Charts drawn one a frame, each turn waiting while the one before is drawn.
import { cleanup, renderHook, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { useDrawnFrameByFrame } from './drawnInSteps';

afterEach(cleanup);

describe('useDrawnFrameByFrame', () => {
  it('draws one more item a frame until all are drawn', async () => {
    const { result } = renderHook(() => useDrawnFrameByFrame(3));
    expect(result.current).toBe(0);
    await waitFor(() => expect(result.current).toBe(3));
  });

  it('gives the next turn once the items before it are drawn', async () => {
    // The first item is still drawn when the second's turn would come, for three frames.
    let asked = 0;
    const stillDrawing = (drawn: number) => drawn === 1 && ++asked < 4;
    const { result } = renderHook(() => useDrawnFrameByFrame(3, stillDrawing));
    await waitFor(() => expect(result.current).toBe(3));
    expect(asked).toBe(4);
  });

  it('starts over, one a frame again, after a total of none', async () => {
    const { result, rerender } = renderHook(({ total }) => useDrawnFrameByFrame(total), {
      initialProps: { total: 3 },
    });
    await waitFor(() => expect(result.current).toBe(3));
    rerender({ total: 0 });
    expect(result.current).toBe(0);
    rerender({ total: 3 });
    // Not all three at once: the first frame after shows none of them yet.
    expect(result.current).toBe(0);
    await waitFor(() => expect(result.current).toBe(3));
  });

  it('does not wait for ever on an item that is never drawn', async () => {
    const { result } = renderHook(() => useDrawnFrameByFrame(2, () => true));
    await waitFor(() => expect(result.current).toBe(2), { timeout: 10_000 });
  });
});
