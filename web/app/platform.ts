// What the page words differently on a Mac: the modifier key, key combinations and
// the name of the file manager. Decided once, from the browser's platform text.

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

export const revealLabel: string = isMacPlatform ? 'Show in Finder' : 'Show in Explorer';
