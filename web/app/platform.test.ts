import { describe, expect, it } from 'vitest';
import { keyCombination } from './platform';

describe('keyCombination', () => {
  it.each([
    [['Mod', 'C'], true, '⌘C'],
    [['Mod', 'Shift', 'R'], true, '⌘⇧R'],
    [['Mod', 'C'], false, 'Ctrl+C'],
    [['Mod', 'Shift', 'R'], false, 'Ctrl+Shift+R'],
  ])('%j on a Mac (%s) reads %s', (keys, mac, text) => {
    expect(keyCombination(keys, mac)).toBe(text);
  });
});
