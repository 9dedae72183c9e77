/** The swatches offered for teams, projects, skills and allocation categories; the first is the default. */
export const colorPalette = [
  '#6366f1',
  '#8b5cf6',
  '#ec4899',
  '#ef4444',
  '#f97316',
  '#f59e0b',
  '#10b981',
  '#06b6d4',
  '#3b82f6',
  '#64748b',
] as const;

export const defaultColor: string = colorPalette[0];

/** What each palette colour is called, for assistive technology. */
const paletteNames: Readonly<Record<string, string>> = {
  '#6366f1': 'Indigo',
  '#8b5cf6': 'Violet',
  '#ec4899': 'Pink',
  '#ef4444': 'Red',
  '#f97316': 'Orange',
  '#f59e0b': 'Amber',
  '#10b981': 'Emerald',
  '#06b6d4': 'Cyan',
  '#3b82f6': 'Blue',
  '#64748b': 'Slate',
};

/** A colour's name: the palette's word for it, else its code ("Indigo", "#123456"). */
export function colorName(color: string): string {
  return paletteNames[color.toLowerCase()] ?? color;
}
