// How many of the over/spare strip's chips its first lines hold, laid out as
// the strip's wrapping row lays them out: items side by side with a gap,
// an item that does not fit starting the next line.

export interface StripItem {
  /** Width in pixels, gap excluded. */
  width: number;
  /** A chip, as opposed to a label between them. */
  chip: boolean;
}

/**
 * The number of chips among the items that start on one of the first `lines` lines. The
 * items are taken one by one and no further than those lines reach, so an item that is
 * costly to size (a measured text) is sized only when it may still be shown.
 */
export function chipsOnFirstLines(
  items: Iterable<StripItem>,
  lineWidth: number,
  lines: number,
  gap: number,
): number {
  let line = 1;
  let x = 0;
  let chips = 0;
  for (const item of items) {
    if (x > 0 && x + item.width > lineWidth) {
      line += 1;
      x = 0;
    }
    if (line > lines) break;
    x += item.width + gap;
    if (item.chip) chips += 1;
  }
  return chips;
}
