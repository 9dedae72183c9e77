import { readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import { withoutPseudoElementReset } from './pseudoElementReset';

const preflight = readFileSync('node_modules/tailwindcss/preflight.css', 'utf8');
const minified =
  '@layer properties{@supports (x){*,:before,:after,::backdrop{--tw-rotate-x:initial}}}' +
  '@layer base{*,:after,:before,::backdrop{box-sizing:border-box;border:0 solid;margin:0;padding:0}' +
  'html{line-height:1.5}}';

describe('withoutPseudoElementReset', () => {
  it('leaves ::after and ::before out of the installed reset, and nothing else', () => {
    const out = withoutPseudoElementReset(preflight);
    expect(out).toMatch(
      /(^|\n)\*, ::backdrop, ::file-selector-button \{\s*box-sizing: border-box;/,
    );
    expect(out).not.toMatch(/\*,\s*::after/);
    // Every other rule stands as it was.
    const rest = (css: string) => css.slice(css.indexOf('box-sizing'));
    expect(rest(out)).toBe(rest(preflight));
  });

  it('reads the minified form, and leaves the variables of old engines alone', () => {
    expect(withoutPseudoElementReset(minified)).toBe(
      '@layer properties{@supports (x){*,:before,:after,::backdrop{--tw-rotate-x:initial}}}' +
        '@layer base{*, ::backdrop {box-sizing:border-box;border:0 solid;margin:0;padding:0}' +
        'html{line-height:1.5}}',
    );
  });

  it.each([
    ['no reset at all', 'html{line-height:1.5}'],
    ['a reset without ::before', '*,::after{box-sizing:border-box}'],
  ])('stops the build on %s, so that a new version is looked at', (_, css) => {
    expect(() => withoutPseudoElementReset(css)).toThrow(/universal reset/);
  });
});
