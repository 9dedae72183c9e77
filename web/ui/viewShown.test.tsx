import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, render } from '@testing-library/react';
import { ViewShownContext, inKeptView, shownMainArea, useShownAgain } from './viewShown';

afterEach(cleanup);

function Counter({ calls, value }: { calls: string[]; value: string }) {
  // The effect sees the render it runs after, not the first one.
  useShownAgain(() => calls.push(value));
  return null;
}

function KeptView({ shown, calls, value }: { shown: boolean; calls: string[]; value: string }) {
  return (
    <ViewShownContext value={shown}>
      <Counter calls={calls} value={value} />
    </ViewShownContext>
  );
}

describe('useShownAgain', () => {
  it('runs each time a kept view is shown again, with the latest render, never on its first drawing', () => {
    const calls: string[] = [];
    const { rerender } = render(<KeptView shown calls={calls} value="first" />);
    rerender(<KeptView shown calls={calls} value="redrawn while shown" />);
    expect(calls).toEqual([]);
    rerender(<KeptView shown={false} calls={calls} value="hidden" />);
    rerender(<KeptView shown={false} calls={calls} value="changed while hidden" />);
    expect(calls).toEqual([]);
    rerender(<KeptView shown calls={calls} value="shown again" />);
    rerender(<KeptView shown calls={calls} value="redrawn" />);
    rerender(<KeptView shown={false} calls={calls} value="hidden" />);
    rerender(<KeptView shown calls={calls} value="and again" />);
    expect(calls).toEqual(['shown again', 'and again']);
  });

  it('counts a view first drawn hidden as shown again when it shows', () => {
    const calls: string[] = [];
    const { rerender } = render(<KeptView shown={false} calls={calls} value="hidden" />);
    rerender(<KeptView shown calls={calls} value="shown" />);
    expect(calls).toEqual(['shown']);
  });
});

describe('inKeptView and shownMainArea', () => {
  it('tell the kept view from the one shown', () => {
    const { container } = render(
      <>
        <main aria-hidden>
          <button>kept</button>
        </main>
        <main>
          <button>shown</button>
        </main>
      </>,
    );
    const [kept, shown] = container.querySelectorAll('button');
    expect(inKeptView(kept)).toBe(true);
    expect(inKeptView(shown)).toBe(false);
    expect(shownMainArea()?.contains(shown)).toBe(true);
  });
});
