// How the dashboard picture is laid on A4 landscape pages: within margins, the full width,
// proportions kept; pages break between the dashboard's blocks (the summary cards, each
// section), never inside one, and the first page leaves room for the heading above.

/** Below this many millimetres (far under one picture pixel) a rest is rounding, not content. */
const ROUNDING_MM = 0.01;

/** A block of the content area that must stay whole: its top and bottom in layout pixels. */
export interface PdfBlock {
  top: number;
  bottom: number;
}

export interface PdfPageGeometry {
  width: number;
  height: number;
  margin: number;
  /** Where the content starts on the first page, below the heading. */
  firstTop: number;
}

/** One page: the band of the content area it shows, and where and how large it is drawn. */
export interface PdfPageSlice {
  /** The band, in layout pixels of the content area. */
  top: number;
  bottom: number;
  /** Millimetres per layout pixel on this page. */
  scale: number;
  /** Where the band's top left corner lands on the page, in millimetres. */
  x: number;
  y: number;
}

/**
 * The pages for blocks laid one below the other in an area `areaWidth` pixels wide. Each page
 * takes as many whole blocks as fit; a block taller than a page has a page of its own and is
 * drawn smaller, whole, and centred.
 */
export function pdfPageSlices(
  blocks: readonly PdfBlock[],
  areaWidth: number,
  page: PdfPageGeometry,
): PdfPageSlice[] {
  const contentWidth = page.width - 2 * page.margin;
  const fullScale = contentWidth / areaWidth;
  const slices: PdfPageSlice[] = [];
  let i = 0;
  while (i < blocks.length) {
    const y = slices.length === 0 ? page.firstTop : page.margin;
    const room = page.height - page.margin - y;
    const top = blocks[i].top;
    let bottom = blocks[i].bottom;
    let next = i + 1;
    while (next < blocks.length && (blocks[next].bottom - top) * fullScale <= room + ROUNDING_MM) {
      bottom = blocks[next].bottom;
      next++;
    }
    const scale = Math.min(fullScale, room / Math.max(1, bottom - top));
    const x = page.margin + (contentWidth - areaWidth * scale) / 2;
    slices.push({ top, bottom, scale, x, y });
    i = next;
  }
  return slices;
}

export interface Box {
  x: number;
  y: number;
  width: number;
  height: number;
}

/**
 * The box that holds both an SVG's own box (from 0, 0) and its drawing, in
 * whole pixels; the SVG's own box itself when the drawing lies inside it.
 */
export function grownSvgBox(box: Box, drawing: Box): Box {
  const left = Math.min(0, Math.floor(drawing.x));
  const top = Math.min(0, Math.floor(drawing.y));
  const right = Math.max(box.width, Math.ceil(drawing.x + drawing.width));
  const bottom = Math.max(box.height, Math.ceil(drawing.y + drawing.height));
  if (left === 0 && top === 0 && right === box.width && bottom === box.height) return box;
  return { x: left, y: top, width: right - left, height: bottom - top };
}
