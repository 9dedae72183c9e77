// How the dashboard picture is laid on A4 landscape pages: the full page width,
// proportions kept, each page showing the next page-high slice of it.

/** Below this many millimetres (far under one picture pixel) a rest is rounding, not content. */
const ROUNDING_MM = 0.01;

export interface PdfPicturePlacement {
  /** Height of the picture on the page when it fills the page width. */
  height: number;
  /** Vertical offset of the picture on each page, first page first: 0, −H, −2H, … */
  offsets: number[];
}

export function pdfPicturePlacement(
  pictureWidth: number,
  pictureHeight: number,
  pageWidth: number,
  pageHeight: number,
): PdfPicturePlacement {
  const height = (pictureHeight * pageWidth) / pictureWidth;
  const offsets = [0];
  let remaining = height - pageHeight;
  let offset = 0;
  while (remaining > ROUNDING_MM) {
    offset -= pageHeight;
    offsets.push(offset);
    remaining -= pageHeight;
  }
  return { height, offsets };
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
