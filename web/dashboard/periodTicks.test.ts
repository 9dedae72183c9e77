import { describe, expect, it } from 'vitest';
import { periodTicks } from './periodTicks';

const sprints = (count: number) => Array.from({ length: count }, (_, i) => `Sprint ${i + 1}`);

describe('periodTicks', () => {
  it.each([
    ['12 periods on a wide chart: every one', sprints(12), 800, undefined],
    ['no room measured yet: every one', sprints(52), 0, undefined],
    [
      '52 periods on 800 px: every second',
      sprints(52),
      800,
      sprints(52).filter((_, i) => i % 2 === 0),
    ],
    [
      '52 periods on 500 px: every third',
      sprints(52),
      500,
      sprints(52).filter((_, i) => i % 3 === 0),
    ],
  ])('%s', (_case, periods, width, expected) => {
    expect(periodTicks(periods, width)).toEqual(expected);
  });

  it('keeps labels at least the spacing apart', () => {
    for (const width of [300, 450, 640, 999]) {
      const ticks = periodTicks(sprints(52), width)!;
      const step = sprints(52).indexOf(ticks[1]);
      expect((width / 52) * step).toBeGreaterThanOrEqual(28);
    }
  });
});
