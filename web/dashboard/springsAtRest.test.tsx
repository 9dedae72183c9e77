// The stand-in for react-spring: values at their targets, and nivo's charts drawn
// through it (the test configuration resolves `@react-spring/web` to it, as the build does).
import { cleanup, render } from '@testing-library/react';
import { Bar } from '@nivo/bar';
import { Line } from '@nivo/line';
import { afterEach, describe, expect, it } from 'vitest';
import {
  animated,
  config,
  to,
  useSpring,
  useTransition,
  type TransitionProps,
} from './springsAtRest';

afterEach(cleanup);

describe('useSpring', () => {
  it.each([
    ['its own values', { x: 1, y: 'a', config: config.default, immediate: true }, { x: 1, y: 'a' }],
    ['`to` over `from`', { from: { x: 0, y: 0 }, to: { x: 1 }, reset: true }, { x: 1, y: 0 }],
    ['nothing while `to` is not known', { to: undefined, immediate: true }, {}],
  ])('ends at %s', (_case, props, values) => {
    expect(useSpring(props)).toEqual(values);
  });

  it('refuses what nivo does not use', () => {
    expect(() => useSpring({ to: [{ x: 1 }, { x: 2 }] })).toThrow(/not supported/);
  });
});

describe('to', () => {
  it('applies the function to one value or to several', () => {
    expect(to(3, (v: number) => v * 2)).toBe(6);
    expect(to([2, 3], (a: number, b: number) => a + b)).toBe(5);
  });
});

interface Item {
  id: string;
  n: number;
}

const props: TransitionProps = {
  keys: (item) => (item as Item).id,
  initial: (item) => ({ n: (item as Item).n, phase: 'initial' }),
  from: () => ({ n: 0, phase: 'from', extra: 'from' }),
  enter: (item) => ({ n: (item as Item).n, phase: 'enter' }),
  update: (item) => ({ n: (item as Item).n, phase: 'update' }),
  leave: { n: 0 },
};

function List({ items }: { items: Item[] }) {
  const transition = useTransition(items, props);
  return (
    <ul>
      {transition((values, item, state, index) => (
        <li data-id={(item as Item).id} data-index={index} data-state={state.phase}>
          {JSON.stringify(values)}
        </li>
      ))}
    </ul>
  );
}

const shown = (container: HTMLElement) =>
  [...container.querySelectorAll('li')].map((li) => [li.dataset.id, li.textContent]);

describe('useTransition', () => {
  it('shows each item as its transition ends: entered, stayed, or gone', () => {
    const { container, rerender } = render(<List items={[{ id: 'a', n: 1 }]} />);
    // the first drawing starts from `initial`, then enters
    expect(shown(container)).toEqual([['a', '{"n":1,"phase":"enter"}']]);
    rerender(
      <List
        items={[
          { id: 'b', n: 2 },
          { id: 'a', n: 3 },
        ]}
      />,
    );
    expect(shown(container)).toEqual([
      ['b', '{"n":2,"phase":"enter","extra":"from"}'],
      ['a', '{"n":3,"phase":"update","extra":"from"}'],
    ]);
    expect([...container.querySelectorAll('li')].map((li) => li.dataset.state)).toEqual([
      'enter',
      'update',
    ]);
    rerender(<List items={[{ id: 'b', n: 4 }]} />);
    expect(shown(container)).toEqual([['b', '{"n":4,"phase":"update","extra":"from"}']]);
  });

  it('keys the elements by the items’ keys, so that a staying item keeps its element', () => {
    const { container, rerender } = render(
      <List
        items={[
          { id: 'a', n: 1 },
          { id: 'b', n: 2 },
        ]}
      />,
    );
    const b = container.querySelector('[data-id="b"]');
    rerender(<List items={[{ id: 'b', n: 5 }]} />);
    expect(container.querySelector('[data-id="b"]')).toBe(b);
    expect(b?.getAttribute('data-index')).toBe('0');
  });
});

describe('nivo through the stand-in', () => {
  const rects = (container: HTMLElement) =>
    [...container.querySelectorAll('rect[data-testid^="bar.item"]')].map((rect) => ({
      id: rect.getAttribute('data-testid'),
      at: rect.parentElement?.getAttribute('transform'),
      width: rect.getAttribute('width'),
      height: rect.getAttribute('height'),
      fill: rect.getAttribute('fill'),
    }));

  it('draws the bars at their final place and size, and follows new data at once', () => {
    const chart = (rows: { period: string; A: number }[]) => (
      <Bar
        width={300}
        height={200}
        margin={{ top: 0, right: 0, bottom: 0, left: 0 }}
        data={rows}
        keys={['A']}
        indexBy="period"
        padding={0}
        colors={['#06b6d4']}
        valueScale={{ type: 'linear', min: 0, max: 10 }}
        axisBottom={null}
        axisLeft={null}
        enableGridY={false}
        animate={false}
      />
    );
    const { container, rerender } = render(
      chart([
        { period: 'P1', A: 5 },
        { period: 'P2', A: 10 },
      ]),
    );
    expect(rects(container)).toEqual([
      { id: 'bar.item.A.0', at: 'translate(0, 100)', width: '150', height: '100', fill: '#06b6d4' },
      { id: 'bar.item.A.1', at: 'translate(150, 0)', width: '150', height: '200', fill: '#06b6d4' },
    ]);
    rerender(chart([{ period: 'P1', A: 2 }]));
    expect(rects(container)).toEqual([
      { id: 'bar.item.A.0', at: 'translate(0, 160)', width: '300', height: '40', fill: '#06b6d4' },
    ]);
  });

  it('draws the line, its area and its points where they end', () => {
    const { container } = render(
      <Line
        width={200}
        height={100}
        margin={{ top: 0, right: 0, bottom: 0, left: 0 }}
        data={[
          {
            id: 'T',
            data: [
              { x: 'a', y: 0 },
              { x: 'b', y: 10 },
            ],
          },
        ]}
        xScale={{ type: 'point' }}
        yScale={{ type: 'linear', min: 0, max: 10 }}
        axisBottom={null}
        axisLeft={null}
        enableGridX={false}
        enableGridY={false}
        enableArea
        animate={false}
      />,
    );
    const paths = [...container.querySelectorAll('path')].map((path) => path.getAttribute('d'));
    expect(paths).toContain('M0,100L200,0');
    expect(
      [...container.querySelectorAll('[data-testid^="line.point"]')].map((point) =>
        point.getAttribute('transform'),
      ),
    ).toEqual(['translate(0, 100)', 'translate(200, 0)']);
  });

  it('gives the plain element for each animated one', () => {
    expect(animated.rect).toBe('rect');
    expect(animated.div).toBe('div');
  });
});
