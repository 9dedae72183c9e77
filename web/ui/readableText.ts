// Text drawn on a colour the user chose (a skill's pill) or a chart chose (a bar, a heat-map
// cell): black or white, whichever reads better on it. White on the palette's light colours is as low as 2.1:1; the better of the two
// is at least 4.5:1 on any colour.

function channel(value: number): number {
  const c = value / 255;
  return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
}

/** The channels of a colour written #rgb, #rrggbb or rgb(r, g, b) (as charts write theirs). */
function channelsOf(color: string): [number, number, number] | null {
  const text = color.trim();
  const rgb = /^rgba?\(\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*(?:,[^)]*)?\)$/i.exec(text);
  if (rgb) return [Number(rgb[1]), Number(rgb[2]), Number(rgb[3])];
  const hex = /^#([0-9a-f]{3}|[0-9a-f]{6})$/i.exec(text)?.[1];
  if (!hex) return null;
  const full = hex.length === 3 ? [...hex].map((digit) => digit + digit).join('') : hex;
  const [r, g, b] = [0, 2, 4].map((start) => parseInt(full.slice(start, start + 2), 16));
  return [r, g, b];
}

/** The relative luminance of a colour (see `channelsOf`), or null for anything else. */
export function luminance(color: string): number | null {
  const channels = channelsOf(color);
  if (!channels) return null;
  const [r, g, b] = channels.map((value) => channel(Math.min(255, value)));
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

/** The contrast ratio of two luminances, 1 to 21. */
export function contrastRatio(a: number, b: number): number {
  return (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
}

/** Black or white text for the background; white for a colour that is not a hex colour. */
export function readableTextOn(background: string): '#000000' | '#ffffff' {
  const l = luminance(background);
  if (l === null) return '#ffffff';
  return contrastRatio(l, 0) > contrastRatio(l, 1) ? '#000000' : '#ffffff';
}
