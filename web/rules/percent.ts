/** A percentage as the grid writes it: whole numbers as they are, fractions to two decimals. */
export function formatPercent(value: number): string {
  return String(Math.round(value * 100) / 100);
}
