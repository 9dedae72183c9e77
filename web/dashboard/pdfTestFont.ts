// The PDF heading's font for tests, read from the page's files instead of fetched.
import { readFileSync } from 'node:fs';
import type { PdfFont } from './pdfDocument';

export function testPdfFont(): PdfFont {
  const file = readFileSync(new URL('./fonts/DejaVuSans.ttf', import.meta.url));
  return { fileName: 'DejaVuSans.ttf', base64: file.toString('base64') };
}
