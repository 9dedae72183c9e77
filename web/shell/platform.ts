// What the About box words differently on a Mac: the modifier key and the name
// of the file manager. Decided once, from the browser's platform text.

export function isMacPlatformText(platform: string): boolean {
  return platform.toUpperCase().includes('MAC');
}

function platformText(): string {
  return typeof navigator === 'undefined' ? '' : navigator.platform;
}

export const isMacPlatform: boolean = isMacPlatformText(platformText());

export const modifierKeySymbol: string = isMacPlatform ? '⌘' : 'Ctrl';

export const revealLabel: string = isMacPlatform ? 'Show in Finder' : 'Show in Explorer';
