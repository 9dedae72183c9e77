// Room for the charts' text labels (line legend, heat-map rows) and the ticks
// of the utilisation axis. Labels such as "Platform (Customer Success)" are
// what tells two lines apart, so a chart makes room for them up to a share of
// its width and only shortens what still does not fit.

/** The width in pixels of a text in the given CSS font. */
export type MeasureText = (text: string, font: string) => number;

/** The font of the charts' legend and tick texts (the chart library's default). */
export const CHART_LABEL_FONT = '11px sans-serif';

let context: CanvasRenderingContext2D | null | undefined;

/** Measures with a canvas; without one (a test document) it estimates by the character count. */
export const measureText: MeasureText = (text, font) => {
  if (context === undefined) {
    try {
      context = document.createElement('canvas').getContext('2d');
    } catch {
      context = null;
    }
  }
  if (!context) return text.length * 6.5;
  context.font = font;
  return context.measureText(text).width;
};

export interface LabelRoom {
  /** The margin that holds the widest label, between the chart's own margin and the cap. */
  margin: number;
  /** The width a label may take within that margin. */
  textWidth: number;
}

/**
 * The margin for labels that need `around` pixels beside their text: at least
 * `least` (the chart's usual margin), at most `share` of the chart's width.
 */
export function labelRoom(
  labels: readonly string[],
  {
    least,
    around,
    share,
    chartWidth,
  }: { least: number; around: number; share: number; chartWidth: number },
  measure: MeasureText = measureText,
): LabelRoom {
  const widest = Math.max(0, ...labels.map((label) => measure(label, CHART_LABEL_FONT)));
  const cap = Math.max(least, Math.floor(chartWidth * share));
  const margin = Math.min(cap, Math.max(least, Math.ceil(widest) + around));
  return { margin, textWidth: margin - around };
}

/** The text cut with "…" to fit the width; unchanged when it fits. */
export function shortenToWidth(
  text: string,
  width: number,
  measure: MeasureText = measureText,
): string {
  if (measure(text, CHART_LABEL_FONT) <= width) return text;
  const chars = Array.from(text);
  let low = 0;
  let high = chars.length;
  // the longest start that fits together with the ellipsis
  while (low < high) {
    const mid = Math.ceil((low + high) / 2);
    const candidate = chars.slice(0, mid).join('').trimEnd() + '…';
    if (measure(candidate, CHART_LABEL_FONT) <= width) low = mid;
    else high = mid - 1;
  }
  return chars.slice(0, low).join('').trimEnd() + '…';
}

/**
 * Ticks for a scale from 0 to `max` that end at `max` itself: round steps
 * (1, 2 or 5 times a power of ten, about five of them) and the largest value
 * as the top tick, dropping a round tick that would stand too close below it.
 */
export function ticksUpTo(max: number, count = 5): number[] {
  if (!(max > 0)) return [0];
  const rough = max / count;
  const power = 10 ** Math.floor(Math.log10(rough));
  const step = [1, 2, 5, 10].map((f) => f * power).find((s) => s >= rough) ?? 10 * power;
  const ticks: number[] = [];
  for (let i = 0; i * step <= max - step / 2; i++) ticks.push(Number((i * step).toPrecision(12)));
  ticks.push(max);
  return ticks;
}
