// Room for chart labels and the ticks of a scale that ends at its largest value.
import { describe, expect, it } from 'vitest';
import { labelRoom, shortenToWidth, ticksUpTo } from './chartLabels';

// Every character 6 px wide.
const measure = (text: string) => Array.from(text).length * 6;

describe('label room', () => {
  const room = (labels: string[], chartWidth: number) =>
    labelRoom(labels, { least: 110, around: 44, share: 0.35, chartWidth }, measure);

  it.each([
    // short labels keep the chart's own margin
    [['Platform', 'Web'], 1000, { margin: 110, textWidth: 66 }],
    // "Platform (Customer Success)" is 27 characters, 162 px
    [['Platform (Customer Success)', 'Web'], 1000, { margin: 206, textWidth: 162 }],
    // a narrow chart gives at most 35 % of its width
    [['Platform (Customer Success)'], 500, { margin: 175, textWidth: 131 }],
    // not laid out yet: the chart's own margin
    [['Platform (Customer Success)'], 0, { margin: 110, textWidth: 66 }],
    [[], 1000, { margin: 110, textWidth: 66 }],
  ])('%j in %i px gives %j', (labels, width, expected) => {
    expect(room(labels, width)).toEqual(expected);
  });

  it('shortens only what does not fit, with an ellipsis inside the width', () => {
    expect(shortenToWidth('Platform', 48, measure)).toBe('Platform');
    const cut = shortenToWidth('Platform (Customer Success)', 66, measure);
    expect(cut).toBe('Platform (…');
    expect(measure(cut)).toBeLessThanOrEqual(66);
    expect(shortenToWidth('Größenordnung 東京チーム', 60, measure)).toBe('Größenord…');
    expect(shortenToWidth('Anything', 3, measure)).toBe('…');
  });
});

describe('ticks up to the largest value', () => {
  it.each([
    [96, [0, 20, 40, 60, 80, 96]],
    [84, [0, 20, 40, 60, 84]],
    [100, [0, 20, 40, 60, 80, 100]],
    [3, [0, 1, 2, 3]],
    [250, [0, 50, 100, 150, 200, 250]],
    [0, [0]],
  ])('%i gives %j', (max, ticks) => {
    expect(ticksUpTo(max)).toEqual(ticks);
  });
});
