import { describe, expect, it } from 'vitest';
import { barSegments } from './CategoryBar';

describe('category bar segments', () => {
  it.each([
    { values: [], segments: [] },
    { values: [0, 0], segments: [] },
    {
      values: [20, 0, 30],
      segments: [
        { index: 0, share: 20 },
        { index: 2, share: 30 },
      ],
    },
    {
      values: [60, 40],
      segments: [
        { index: 0, share: 60 },
        { index: 1, share: 40 },
      ],
    },
    // Beyond 100 the bar ends: the segment it falls into is cut, the ones after are left out.
    {
      values: [80, 50, 10],
      segments: [
        { index: 0, share: 80 },
        { index: 1, share: 20 },
      ],
    },
    { values: [100, 5], segments: [{ index: 0, share: 100 }] },
    { values: [150], segments: [{ index: 0, share: 100 }] },
    { values: [0, 100, 0, 1], segments: [{ index: 1, share: 100 }] },
  ])('$values gives $segments', ({ values, segments }) => {
    expect(barSegments(values)).toEqual(segments);
  });
});
