import { describe, expect, it } from 'vitest';
import { freeName } from './freeName';

describe('freeName', () => {
  it.each([
    ['Plan 2026', [], 'Plan 2026'],
    ['Plan 2026', ['Other'], 'Plan 2026'],
    ['Plan 2026', ['Plan 2026'], 'Plan 2026 (2)'],
    ['Plan 2026', ['plan 2026', 'PLAN 2026 (2)'], 'Plan 2026 (3)'],
    // A gap is filled: the first free copy number.
    ['Kế hoạch', ['Kế hoạch', 'Kế hoạch (3)'], 'Kế hoạch (2)'],
    // A name that already ends in a number is copied as it is.
    ['Plan (2)', ['Plan (2)'], 'Plan (2) (2)'],
    ['', [''], ' (2)'],
  ])('%j beside %j is %j', (name, taken, expected) => {
    expect(freeName(name, taken)).toBe(expected);
  });
});
