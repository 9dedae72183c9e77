import { describe, expect, it } from 'vitest';
import { buildDashboardPdf } from './pdfDocument';
import { pdfPicturePlacement } from './pdfLayout';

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
