import { describe, expect, it } from 'vitest';
import { chipsOnFirstLines, type StripItem } from './stripLines';

const chip = (width: number): StripItem => ({ width, chip: true });
const label = (width: number): StripItem => ({ width, chip: false });

describe('chipsOnFirstLines', () => {
  it.each([
    ['all on one line', [label(40), chip(50), chip(50)], 200, 1, 3, 2],
    ['a chip that does not fit starts the next line', [chip(60), chip(60), chip(60)], 130, 1, 5, 2],
    [
      'counts the chips of every line up to the last',
      [chip(60), chip(60), chip(60), chip(60), chip(60)],
      130,
      2,
      5,
      4,
    ],
    [
      'labels take room but are not counted',
      [label(100), chip(50), label(20), chip(50)],
      400,
      1,
      6,
      2,
    ],
    [
      'an item wider than a line takes a line of its own',
      [chip(500), chip(20), chip(20)],
      100,
      2,
      0,
      3,
    ],
    ['no items', [], 100, 3, 6, 0],
  ] as const)('%s', (_, items, lineWidth, lines, gap, expected) => {
    expect(chipsOnFirstLines(items, lineWidth, lines, gap)).toBe(expected);
  });

  it('sizes no item beyond the one that starts the line after the last', () => {
    const sized: number[] = [];
    function* items(): Generator<StripItem> {
      for (let i = 0; i < 1000; i++) {
        sized.push(i);
        yield chip(60);
      }
    }
    // Two chips a line: the fifth chip starts the third line, and nothing after it is sized.
    expect(chipsOnFirstLines(items(), 130, 2, 5)).toBe(4);
    expect(sized).toEqual([0, 1, 2, 3, 4]);
  });
});
