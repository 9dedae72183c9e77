// The period labels of a chart's time axis: all of them while they fit, else every
// second, third … one, so that slanted labels stand apart instead of running together.

/** Horizontal room one slanted (−30°) label needs from the next for its text not to touch. */
export const SLANTED_LABEL_SPACING = 28;

/**
 * The periods to label on an axis `plotWidth` pixels wide, or undefined to label every one. The
 * first period is always labelled, then every k-th, with k as small as the room allows.
 */
export function periodTicks(
  periods: readonly string[],
  plotWidth: number,
  spacing: number = SLANTED_LABEL_SPACING,
): string[] | undefined {
  if (periods.length < 2 || plotWidth <= 0) return undefined;
  const step = Math.ceil((periods.length * spacing) / plotWidth);
  if (step <= 1) return undefined;
  return periods.filter((_, index) => index % step === 0);
}
