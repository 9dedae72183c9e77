// The PDF heading's font for tests, read from the page's files instead of fetched.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { PdfFont } from './pdfDocument';

export function testPdfFont(): PdfFont {
  const file = readFileSync(join(__dirname, 'fonts', 'DejaVuSans.ttf'));
  return { fileName: 'DejaVuSans.ttf', base64: file.toString('base64') };
}
