import { describe, expect, it } from 'vitest';
import { effectiveAutoFill } from './autoFill';

describe('effectiveAutoFill', () => {
  it.each([
    [1, 1, true],
    [1, 0, true],
    [0, 1, false],
    [0, 0, false],
    [-1, 1, true],
    [-1, 0, false],
    [7, 1, true],
    [7, 0, false],
    [-1, 2, false],
  ])('member setting %i with planner default %i is %s', (member, planner, on) => {
    expect(effectiveAutoFill(member, planner)).toBe(on);
  });
});
