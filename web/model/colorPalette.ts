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
