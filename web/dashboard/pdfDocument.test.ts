import { describe, expect, it } from 'vitest';
import { buildDashboardPdf } from './pdfDocument';
import { testPdfFont } from './pdfTestFont';
import { grownSvgBox, pdfPageSlices } from './pdfLayout';

// A4 landscape in millimetres.
const W = 297;
const H = 210;

describe('pdfPageSlices', () => {
  // 277 mm of width for a 1108 px area: 0.25 mm per pixel; 190 mm of room below a 10 mm margin,
  // 170 mm on the first page below its heading (760 and 680 px).
  const page = { width: W, height: H, margin: 10, firstTop: 30 };
  const band = (top: number, bottom: number) => ({ top, bottom });
  it.each([
    ['one page for blocks that fit', [band(0, 100), band(120, 600)], [[0, 600, 0.25]]],
    [
      'a break between blocks, never inside one',
      [band(0, 100), band(120, 500), band(520, 900), band(920, 1270)],
      [
        [0, 500, 0.25],
        [520, 1270, 0.25],
      ],
    ],
    [
      'a block that fills the first page exactly stays there',
      [band(0, 680), band(700, 800)],
      [
        [0, 680, 0.25],
        [700, 800, 0.25],
      ],
    ],
    [
      'a block taller than a page is drawn smaller, whole, on a page of its own',
      [band(0, 100), band(120, 1640), band(1660, 1700)],
      [
        [0, 100, 0.25],
        [120, 1640, 190 / 1520],
        [1660, 1700, 0.25],
      ],
    ],
  ] as const)('%s', (_case, blocks, expected) => {
    const slices = pdfPageSlices(blocks, 1108, page);
    expect(slices.map((s) => [s.top, s.bottom])).toEqual(expected.map(([t, b]) => [t, b]));
    slices.forEach((slice, i) => {
      expect(slice.scale).toBeCloseTo(expected[i][2], 9);
      expect(slice.y).toBe(i === 0 ? 30 : 10);
      // the band stays within the margins, centred when drawn smaller
      const width = 1108 * slice.scale;
      expect(slice.x).toBeCloseTo(10 + (277 - width) / 2, 9);
      expect(slice.y + (slice.bottom - slice.top) * slice.scale).toBeLessThanOrEqual(200 + 1e-9);
    });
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

function pdfText(blocks: { top: number; bottom: number }[], title = 'Q3'): string {
  const height = blocks.at(-1)!.bottom;
  const doc = buildDashboardPdf(
    {
      picture: { png: PNG, width: 1200 * 2, height: height * 2 },
      areaWidth: 1200,
      blocks,
      title,
      subtitle: 'Dashboard exported on 5 January 2026',
    },
    testPdfFont(),
  );
  return new TextDecoder('latin1').decode(doc.output('arraybuffer'));
}

const count = (text: string, pattern: RegExp) => text.match(pattern)?.length ?? 0;

describe('buildDashboardPdf', () => {
  // A PNG with transparency is stored as an image and its mask: two image objects.
  const imagesOfOnePage = count(pdfText([{ top: 0, bottom: 300 }]), /\/Subtype \/Image/g);

  it.each([
    ['one page for a short dashboard', [{ top: 0, bottom: 300 }], 1],
    [
      'a page per block that does not fit beside the others, the picture stored once',
      [
        { top: 0, bottom: 100 },
        { top: 120, bottom: 500 },
        { top: 520, bottom: 900 },
        { top: 920, bottom: 2000 },
      ],
      3,
    ],
  ])('%s', (_case, blocks, pages) => {
    const text = pdfText(blocks);
    expect(text.startsWith('%PDF-')).toBe(true);
    expect(count(text, /\/Type \/Page\b/g)).toBe(pages);
    expect(count(text, /\/Subtype \/Image/g)).toBe(imagesOfOnePage);
    // every page draws the same picture, clipped to its band
    expect(count(text, /\/I0 Do/g)).toBe(pages);
    expect(count(text, /\bre\s+W\s+n\b/g)).toBe(pages);
    // A4 landscape: 841.89 × 595.28 points
    expect(text).toMatch(/\/MediaBox \[0 0 841\.8\d* 595\.2\d*\]/);
  });

  it('writes the heading as text in an embedded font that holds any name', () => {
    const text = pdfText([{ top: 0, bottom: 300 }], 'Σωκράτης — Kế hoạch Q3');
    expect(text).toMatch(/\/BaseFont \/DejaVuSans/);
    expect(text).toContain('/ToUnicode');
    // the title and the line under it, each drawn as text on the first page
    expect(count(text, /\bTj\b/g)).toBeGreaterThanOrEqual(2);
  });
});
