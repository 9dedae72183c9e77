import { describe, expect, it } from 'vitest';
import { mergeClassNames } from './mergeClassNames';

describe('mergeClassNames', () => {
  it.each([
    { given: ['px-4 py-2', 'px-2'], expected: 'py-2 px-2' },
    { given: ['h-10 w-10', 'h-7 w-7'], expected: 'h-7 w-7' },
    {
      given: ['bg-primary text-primary-foreground', 'bg-destructive'],
      expected: 'text-primary-foreground bg-destructive',
    },
    { given: ['rounded-md', { 'rounded-full': true, hidden: false }], expected: 'rounded-full' },
    {
      given: ['text-sm', ['font-medium', ['text-lg']], null, undefined, false, ''],
      expected: 'font-medium text-lg',
    },
    {
      given: ['hover:bg-accent', 'hover:bg-muted', 'bg-accent'],
      expected: 'hover:bg-muted bg-accent',
    },
  ])('$given → $expected', ({ given, expected }) => {
    expect(mergeClassNames(...given)).toBe(expected);
  });
});
