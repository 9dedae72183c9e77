// The dashboard PDF: the content area drawn by html2canvas at two picture
// pixels per layout pixel, laid on A4 landscape pages by jsPDF. This module is
// loaded only when the user first asks for a PDF.
import html2canvas from 'html2canvas';
import { jsPDF } from 'jspdf';
import { pdfPicturePlacement } from './pdfLayout';
import { canvasColorConverter, inlineRgbColors } from './printableColors';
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
    onclone: (doc, clonedArea) => inlineRgbColors(clonedArea, canvasColorConverter(doc)),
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
