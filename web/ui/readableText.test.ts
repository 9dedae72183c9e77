import { describe, expect, it } from 'vitest';
import { colorPalette } from '../model/colorPalette';
import { contrastRatio, luminance, readableTextOn } from './readableText';

describe('readableTextOn', () => {
  it.each([
    ['#f59e0b', '#000000'],
    ['#06b6d4', '#000000'],
    ['#6366f1', '#000000'],
    ['#64748b', '#ffffff'],
    ['#1e3a8a', '#ffffff'],
    ['#fff', '#000000'],
    ['rgb(0, 0, 0)', '#ffffff'],
    // a heat map's cells: dark navy and pale blue, as the chart writes them
    ['rgb(8, 48, 107)', '#ffffff'],
    ['rgb(222, 235, 247)', '#000000'],
    ['rgba(250, 250, 250, 0.9)', '#000000'],
    ['hsl(0, 0%, 0%)', '#ffffff'],
  ])('on %s writes %s', (background, text) => {
    expect(readableTextOn(background)).toBe(text);
  });

  it('reads at 4.5:1 or better on every palette colour', () => {
    for (const color of colorPalette) {
      const l = luminance(color)!;
      const text = luminance(readableTextOn(color))!;
      expect(contrastRatio(l, text)).toBeGreaterThanOrEqual(4.5);
    }
  });
});
