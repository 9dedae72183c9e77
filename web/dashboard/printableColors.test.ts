import { describe, expect, it } from 'vitest';
import { withRgbColors } from './printableColors';

const fake = (color: string) => `rgb(<${color}>)`;

describe('withRgbColors', () => {
  it.each([
    ['oklch', 'oklch(0.596 0.145 163.225)', 'rgb(<oklch(0.596 0.145 163.225)>)'],
    ['oklab with alpha', 'oklab(0.7 -0.1 0.04 / 0.1)', 'rgb(<oklab(0.7 -0.1 0.04 / 0.1)>)'],
    ['lab', 'lab(52 -40 10)', 'rgb(<lab(52 -40 10)>)'],
    ['color()', 'color(srgb 1 0 0)', 'rgb(<color(srgb 1 0 0)>)'],
    [
      'color-mix with a nested colour',
      'color-mix(in oklab, oklch(0.6 0.1 160) 10%, transparent)',
      'rgb(<color-mix(in oklab, oklch(0.6 0.1 160) 10%, transparent)>)',
    ],
    [
      'inside a shadow list',
      'oklch(0 0 0 / 0.1) 0px 1px 3px 0px, rgba(0, 0, 0, 0.1) 0px 1px 2px -1px',
      'rgb(<oklch(0 0 0 / 0.1)>) 0px 1px 3px 0px, rgba(0, 0, 0, 0.1) 0px 1px 2px -1px',
    ],
    ['rgb untouched', 'rgb(250, 250, 250)', 'rgb(250, 250, 250)'],
    ['hex untouched', '#f5f5f5', '#f5f5f5'],
    ['none untouched', 'none', 'none'],
  ])('%s', (_case, value, expected) => {
    expect(withRgbColors(value, fake)).toBe(expected);
  });
});
