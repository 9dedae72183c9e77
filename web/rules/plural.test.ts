import { describe, expect, it } from 'vitest';
import { plural } from './plural';

describe('plural', () => {
  it.each([
    [0, 'team', undefined, '0 teams'],
    [1, 'team', undefined, '1 team'],
    [2, 'team', undefined, '2 teams'],
    [1, 'allocation entry', 'allocation entries', '1 allocation entry'],
    [3, 'allocation entry', 'allocation entries', '3 allocation entries'],
  ])('%i %s', (count, word, pluralWord, expected) => {
    expect(plural(count, word, pluralWord)).toBe(expected);
  });
});
