// The dashboard PDF: the content area drawn by html2canvas (the maintained
// fork, which places text in cut-short boxes as the browser does and reads
// every CSS colour) at two picture pixels per layout pixel, laid on A4
// landscape pages by jsPDF. This module is loaded only when the user first asks
// for a PDF.
import html2canvas from 'html2canvas-pro';
import { jsPDF } from 'jspdf';
import { grownSvgBox, pdfPicturePlacement, type Box } from './pdfLayout';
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

/** A4 landscape in millimetres, the picture at full page width, one page-high slice per page. */
export function buildDashboardPdf(picture: DashboardPicture): jsPDF {
  const doc = new jsPDF({ orientation: 'landscape', unit: 'mm', format: 'a4' });
  const pageWidth = doc.internal.pageSize.getWidth();
  const pageHeight = doc.internal.pageSize.getHeight();
  const { height, offsets } = pdfPicturePlacement(
    picture.width,
    picture.height,
    pageWidth,
    pageHeight,
  );
  offsets.forEach((offset, page) => {
    if (page > 0) doc.addPage();
    doc.addImage(picture.png, 'PNG', 0, offset, pageWidth, height, PICTURE_ALIAS);
  });
  return doc;
}
