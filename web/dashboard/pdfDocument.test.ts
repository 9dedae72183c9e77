import { describe, expect, it } from 'vitest';
import { buildDashboardPdf } from './pdfDocument';
import { grownSvgBox, pdfPicturePlacement } from './pdfLayout';

// A4 landscape in millimetres.
const W = 297;
const H = 210;

describe('pdfPicturePlacement', () => {
  it.each([
    ['shorter than a page', 1000, 500, [0]],
    ['exactly one page high', 297, 210, [0]],
    ['exactly two pages high', 297, 420, [0, -H]],
    ['2.5 page heights', 297, 525, [0, -H, -2 * H]],
    ['a hair over two pages by rounding', 2970, 4200.0000001, [0, -H]],
    ['a pixel over two pages', 2970, 4201, [0, -H, -2 * H]],
  ])('%s', (_case, pictureWidth, pictureHeight, offsets) => {
    const placement = pdfPicturePlacement(pictureWidth, pictureHeight, W, H);
    expect(placement.offsets).toEqual(offsets);
    expect(placement.height).toBeCloseTo((pictureHeight * W) / pictureWidth, 9);
  });
});

describe('grownSvgBox', () => {
  const chart = { x: 0, y: 0, width: 600, height: 320 };
  it.each([
    ['a drawing inside keeps the box', { x: 10, y: 10, width: 500, height: 300 }, chart],
    [
      'a label 4.5 px above the top',
      { x: 0, y: -4.5, width: 600, height: 324.5 },
      { x: 0, y: -5, width: 600, height: 325 },
    ],
    [
      'a legend 30.2 px past the right edge',
      { x: 60, y: 10, width: 570.2, height: 300 },
      { x: 0, y: 0, width: 631, height: 320 },
    ],
    [
      'row labels past the left edge',
      { x: -12, y: 0, width: 300, height: 100 },
      { x: -12, y: 0, width: 612, height: 320 },
    ],
  ])('%s', (_case, drawing, grown) => {
    const result = grownSvgBox(chart, drawing);
    expect(result).toEqual(grown);
    if (grown === chart) expect(result).toBe(chart);
  });
});

// The smallest valid PNG: one white pixel.
const PNG =
  'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8/5+hHgAHggJ/PchI7wAAAABJRU5ErkJggg==';

function pdfText(width: number, height: number): string {
  const doc = buildDashboardPdf({ png: PNG, width, height });
  return new TextDecoder('latin1').decode(doc.output('arraybuffer'));
}

const count = (text: string, pattern: RegExp) => text.match(pattern)?.length ?? 0;

describe('buildDashboardPdf', () => {
  // A PNG with transparency is stored as an image and its mask: two image objects.
  const imagesOfOnePage = count(pdfText(1200, 600), /\/Subtype \/Image/g);

  it.each([
    ['one page for a short picture', 1200, 600, 1],
    ['three pages for 2.5 page heights, the picture stored once', 1188, 2100, 3],
  ])('%s', (_case, width, height, pages) => {
    const text = pdfText(width, height);
    expect(text.startsWith('%PDF-')).toBe(true);
    expect(count(text, /\/Type \/Page\b/g)).toBe(pages);
    expect(count(text, /\/Subtype \/Image/g)).toBe(imagesOfOnePage);
    // every page draws the same picture
    expect(count(text, /\/I0 Do/g)).toBe(pages);
    // A4 landscape: 841.89 × 595.28 points
    expect(text).toMatch(/\/MediaBox \[0 0 841\.8\d* 595\.2\d*\]/);
  });
});
