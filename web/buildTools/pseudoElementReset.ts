// Tailwind's reset gives the box model to every element and to every element's
// ::before and ::after. A rule that can match any element's ::before makes the
// desktop window's engine (WebKit) resolve both pseudo-elements' styles for every
// element it styles, though the page draws no ::before or ::after content that
// needs the reset: restyling the grid took a quarter to a third longer with it.
// The build keeps the reset for elements (and ::backdrop, ::file-selector-button)
// and drops it for the two pseudo-elements.
import type { Plugin } from 'vite';

// `*` followed only by pseudo-elements, as Tailwind writes it (`::after`) or as its
// minifier does (`:after`), resetting the box model (not the fallbacks of its
// variables for old engines, which share the selector).
const UNIVERSAL_RESET = /(^|[;{}\s])\*((?:\s*,\s*::?[a-z-]+)+)\s*\{(?=\s*box-sizing\s*:)/;
const DROPPED = new Set(['after', 'before']);

/** `css` with the universal reset's selector list left without ::after and ::before. */
export function withoutPseudoElementReset(css: string): string {
  const found = UNIVERSAL_RESET.exec(css);
  const pseudos = found
    ? found[2]
        .split(',')
        .map((part) => part.trim())
        .filter(Boolean)
    : [];
  const names = pseudos.map((pseudo) => pseudo.replace(/^::?/, ''));
  if (!found || ![...DROPPED].every((name) => names.includes(name))) {
    throw new Error(
      "Tailwind's universal reset (*, ::after, ::before, ...) was not found in the stylesheet: " +
        'check what the new version resets.',
    );
  }
  const kept = pseudos.filter((_, index) => !DROPPED.has(names[index]));
  return (
    css.slice(0, found.index) +
    found[1] +
    ['*', ...kept].join(', ') +
    ' {' +
    css.slice(found.index + found[0].length)
  );
}

/** Applies `withoutPseudoElementReset` to the page's stylesheet once Tailwind has made it. */
export function pseudoElementReset(stylesheet: RegExp): Plugin {
  return {
    name: 'brenvale:pseudo-element-reset',
    transform(code, id) {
      if (!stylesheet.test(id.split('?')[0])) return null;
      return { code: withoutPseudoElementReset(code), map: null };
    },
  };
}
