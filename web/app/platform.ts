// What the page words differently by platform: the modifier key and key combinations
// on a Mac, and the name of the file manager on each. Decided once, from the browser's platform text.
import { revealTexts } from '../texts/shell';

export function isMacPlatformText(platform: string): boolean {
  return platform.toUpperCase().includes('MAC');
}

function platformText(): string {
  return typeof navigator === 'undefined' ? '' : navigator.platform;
}

export const isMacPlatform: boolean = isMacPlatformText(platformText());

export const modifierKeySymbol: string = isMacPlatform ? '⌘' : 'Ctrl';

/** The keys of a combination as a Mac writes them; "Mod" is Command there and Control elsewhere. */
const macKeys: Record<string, string> = { Mod: '⌘', Shift: '⇧', Alt: '⌥' };

/** A key combination as the platform writes it: "⌘⇧R" on a Mac, "Ctrl+Shift+R" elsewhere. */
export function keyCombination(keys: readonly string[], mac: boolean = isMacPlatform): string {
  if (mac) return keys.map((key) => macKeys[key] ?? key).join('');
  return keys.map((key) => (key === 'Mod' ? 'Ctrl' : key)).join('+');
}

/** The action that shows a file in the platform's file manager, named after it. */
export function revealLabelFor(platform: string): string {
  if (isMacPlatformText(platform)) return revealTexts.finder;
  return platform.toUpperCase().startsWith('WIN') ? revealTexts.explorer : revealTexts.files;
}

export const revealLabel: string = revealLabelFor(platformText());
