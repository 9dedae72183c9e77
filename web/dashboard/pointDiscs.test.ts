import { describe, expect, it } from 'vitest';
import { discPaths, type DrawnPoint } from './pointDiscs';

const at = (seriesIndex: number, x: number, y: number): DrawnPoint => ({
  seriesIndex,
  seriesColor: ['#e8c1a0', '#f47560', '#f1e15b'][seriesIndex],
  x,
  y,
});

/** The places of each path's discs (their centres), from the path's moves. */
function centres(d: string): string[] {
  return [...d.matchAll(/M(-?[\d.]+),(-?[\d.]+)/g)].map(([, x, y]) => `${Number(x) + 4},${y}`);
}

describe('discPaths', () => {
  it('draws one path per line, the first line last, in its own colour', () => {
    const paths = discPaths([at(0, 0, 10), at(0, 20, 30), at(1, 0, 50), at(2, 20, 70)], 4);
    expect(paths.map((path) => [path.seriesIndex, path.color, centres(path.d)])).toEqual([
      [2, '#f1e15b', ['20,70']],
      [1, '#f47560', ['0,50']],
      [0, '#e8c1a0', ['0,10', '20,30']],
    ]);
  });

  it('leaves out the discs that a line drawn later covers exactly, and only those', () => {
    const paths = discPaths(
      [at(0, 0, 10), at(0, 20, 30), at(1, 0, 10), at(1, 20, 31), at(2, 0, 10), at(2, 20, 30)],
      4,
    );
    expect(paths.map((path) => [path.seriesIndex, centres(path.d)])).toEqual([
      [1, ['20,31']],
      [0, ['0,10', '20,30']],
    ]);
  });

  it('draws a full circle of the radius at each place', () => {
    expect(discPaths([at(0, 10, 20)], 4)).toEqual([
      { seriesIndex: 0, color: '#e8c1a0', d: 'M6,20a4,4 0 1,0 8,0a4,4 0 1,0 -8,0' },
    ]);
  });

  it('draws nothing for no points', () => {
    expect(discPaths([], 4)).toEqual([]);
  });
});
