// The dashboard PDF: the content area drawn by html2canvas (the maintained
// fork, which places text in cut-short boxes as the browser does and reads
// every CSS colour) at two picture pixels per layout pixel, laid on A4
// landscape pages by jsPDF, with the planner's name and the export date as the
// first page's heading, in text. This module is loaded only when the user first
// asks for a PDF.
import html2canvas from 'html2canvas-pro';
import { jsPDF } from 'jspdf';
import fontUrl from './fonts/DejaVuSans.ttf?url';
import { grownSvgBox, pdfPageSlices, type Box, type PdfBlock } from './pdfLayout';
import { encodeRgbPng, streamDeflate } from './rgbPng';

/** The alias under which the one picture is stored; every page refers to it. */
const PICTURE_ALIAS = 'dashboard';

export interface DashboardPicture {
  /** The PNG file, or its data URL. */
  png: Uint8Array | string;
  width: number;
  height: number;
}

export async function drawDashboardPicture(area: HTMLElement): Promise<DashboardPicture> {
  const canvas = await html2canvas(area, {
    scale: 2,
    useCORS: true,
    backgroundColor: '#ffffff',
    logging: false,
    onclone: (clone, clonedArea) => {
      inlineLinkedStyleSheets(area.ownerDocument, clone);
      showSvgOverflow(clonedArea);
    },
  });
  const { width, height } = canvas;
  const context = canvas.getContext('2d');
  const png =
    context && typeof CompressionStream === 'function'
      ? await encodeRgbPng(
          context.getImageData(0, 0, width, height).data,
          width,
          height,
          streamDeflate,
        )
      : canvas.toDataURL('image/png');
  return { png, width, height };
}

/**
 * The page's linked style sheets, as text in the clone. The desktop's web view
 * does not load the clone's links to the app's own address, and without them
 * the picture would lose the page's whole layout and colours.
 */
function inlineLinkedStyleSheets(page: Document, clone: Document): void {
  for (const sheet of page.styleSheets) {
    if (!sheet.href) continue;
    let text: string;
    try {
      text = Array.from(sheet.cssRules, (rule) => rule.cssText).join('\n');
    } catch {
      continue; // a sheet of another origin stays linked
    }
    const style = clone.createElement('style');
    style.textContent = text;
    clone.head.append(style);
    for (const link of clone.querySelectorAll<HTMLLinkElement>('link[rel="stylesheet"]')) {
      if (link.href === sheet.href) link.remove();
    }
  }
}

/**
 * html2canvas draws an SVG as a picture of the SVG's own box, which cuts off
 * what a chart draws beyond it on screen (the capacity label above the top of
 * the scale, long legend texts). In the clone, each SVG whose overflow shows
 * is grown to hold its drawing, and moved so that the drawing stays in place.
 */
function showSvgOverflow(root: HTMLElement): void {
  const view = root.ownerDocument.defaultView;
  if (!view) return;
  const changes: { svg: SVGSVGElement; box: Box; grown: Box }[] = [];
  // All reads first, then all writes: each write would make the next read lay out again.
  for (const svg of root.querySelectorAll('svg')) {
    if (view.getComputedStyle(svg).overflow !== 'visible') continue;
    const width = svg.width.baseVal.value;
    const height = svg.height.baseVal.value;
    const box = { x: 0, y: 0, width, height };
    const grown = grownSvgBox(box, svg.getBBox());
    if (grown !== box) changes.push({ svg, box, grown });
  }
  for (const { svg, box, grown } of changes) {
    svg.setAttribute('viewBox', `${grown.x} ${grown.y} ${grown.width} ${grown.height}`);
    // the clone may carry the SVG's laid-out size as its style
    svg.style.width = `${grown.width}px`;
    svg.style.height = `${grown.height}px`;
    svg.style.position = 'relative';
    svg.style.left = `${grown.x}px`;
    svg.style.top = `${grown.y}px`;
    // the grown picture takes no more room in the layout than the SVG did
    svg.style.marginRight = `${box.width - grown.width}px`;
    svg.style.marginBottom = `${box.height - grown.height}px`;
  }
}

/** Marks the blocks of the content area that a page break must not cut. */
export const PDF_BLOCK_ATTRIBUTE = 'data-pdf-block';

/** The blocks of the area, top to bottom, in layout pixels from its top. */
export function pdfBlocksOf(area: HTMLElement): PdfBlock[] {
  const origin = area.getBoundingClientRect().top;
  const blocks = Array.from(area.querySelectorAll(`[${PDF_BLOCK_ATTRIBUTE}]`), (element) => {
    const box = element.getBoundingClientRect();
    return { top: box.top - origin, bottom: box.bottom - origin };
  }).filter((block) => block.bottom > block.top);
  return blocks.length > 0 ? blocks : [{ top: 0, bottom: area.scrollHeight }];
}

/** A TrueType font for the heading's text, so that any planner name prints (Greek, Vietnamese…). */
export interface PdfFont {
  fileName: string;
  /** The font file, base64. */
  base64: string;
}

/** Fetches the heading's font from the page's own files. */
export async function loadPdfFont(): Promise<PdfFont> {
  const response = await fetch(fontUrl);
  if (!response.ok) throw new Error(`The PDF font could not be loaded (${response.status})`);
  const bytes = new Uint8Array(await response.arrayBuffer());
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) {
    text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  }
  return { fileName: 'DejaVuSans.ttf', base64: btoa(text) };
}

export interface PdfContent {
  picture: DashboardPicture;
  /** The content area's width and its blocks, in layout pixels. */
  areaWidth: number;
  blocks: readonly PdfBlock[];
  /** The first page's heading: the planner's name, and the line under it. */
  title: string;
  subtitle: string;
}

const FONT = 'DejaVuSans';
const MARGIN_MM = 10;
const TITLE_PT = 16;
const SUBTITLE_PT = 10;
const PT_IN_MM = 25.4 / 72;

/**
 * A4 landscape in millimetres: the heading at the top of the first page, then the picture at
 * the width within the margins, broken into pages between blocks. Each page draws the one
 * stored picture, clipped to its band.
 */
export function buildDashboardPdf(content: PdfContent, font: PdfFont): jsPDF {
  const { picture, areaWidth, blocks } = content;
  const doc = new jsPDF({ orientation: 'landscape', unit: 'mm', format: 'a4' });
  doc.addFileToVFS(font.fileName, font.base64);
  doc.addFont(font.fileName, FONT, 'normal');
  doc.setFont(FONT, 'normal');
  const pageWidth = doc.internal.pageSize.getWidth();
  const pageHeight = doc.internal.pageSize.getHeight();
  const textWidth = pageWidth - 2 * MARGIN_MM;

  doc.setFontSize(TITLE_PT);
  doc.setTextColor(23, 23, 23);
  const titleLines = doc.splitTextToSize(content.title, textWidth) as string[];
  const titleLine = TITLE_PT * PT_IN_MM * 1.25;
  let baseline = MARGIN_MM + TITLE_PT * PT_IN_MM;
  doc.text(titleLines, MARGIN_MM, baseline, { lineHeightFactor: 1.25 });
  baseline += (titleLines.length - 1) * titleLine + SUBTITLE_PT * PT_IN_MM * 1.6;
  doc.setFontSize(SUBTITLE_PT);
  doc.setTextColor(82, 82, 82);
  doc.text(content.subtitle, MARGIN_MM, baseline);
  const firstTop = baseline + 5;

  const slices = pdfPageSlices(blocks, areaWidth, {
    width: pageWidth,
    height: pageHeight,
    margin: MARGIN_MM,
    firstTop,
  });
  const pictureHeight = (picture.height * areaWidth) / picture.width;
  slices.forEach((slice, page) => {
    if (page > 0) doc.addPage();
    const width = areaWidth * slice.scale;
    doc.saveGraphicsState();
    doc.rect(slice.x, slice.y, width, (slice.bottom - slice.top) * slice.scale, null);
    doc.clip();
    doc.discardPath();
    doc.addImage(
      picture.png,
      'PNG',
      slice.x,
      slice.y - slice.top * slice.scale,
      width,
      pictureHeight * slice.scale,
      PICTURE_ALIAS,
    );
    doc.restoreGraphicsState();
  });
  return doc;
}
