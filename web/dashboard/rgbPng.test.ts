import { crc32, deflateSync, inflateSync } from 'node:zlib';
import { describe, expect, it } from 'vitest';
import { buildDashboardPdf } from './pdfDocument';
import { testPdfFont } from './pdfTestFont';
import { encodeRgbPng } from './rgbPng';

const deflate = (bytes: Uint8Array) => Promise.resolve(new Uint8Array(deflateSync(bytes)));

interface Chunk {
  type: string;
  data: Buffer;
  crcOk: boolean;
}

function chunks(png: Uint8Array): Chunk[] {
  const buffer = Buffer.from(png);
  const found: Chunk[] = [];
  for (let at = 8; at < buffer.length;) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('latin1', at + 4, at + 8);
    const data = buffer.subarray(at + 8, at + 8 + length);
    const crc = buffer.readUInt32BE(at + 8 + length);
    found.push({ type, data, crcOk: crc === crc32(buffer.subarray(at + 4, at + 8 + length)) });
    at += 12 + length;
  }
  return found;
}

/** Undoes the "Up" filter of every row. */
function unfilter(raw: Buffer, width: number, height: number): number[][] {
  const stride = width * 3;
  const rows: number[][] = [];
  for (let y = 0; y < height; y++) {
    const row = raw.subarray(y * (stride + 1), (y + 1) * (stride + 1));
    expect(row[0]).toBe(2);
    rows.push([...row.subarray(1)].map((v, x) => (v + (y > 0 ? rows[y - 1][x] : 0)) & 0xff));
  }
  return rows;
}

describe('encodeRgbPng', () => {
  // 3 × 2: opaque colours, a half-transparent red and a fully transparent pixel.
  const rgba = new Uint8ClampedArray(
    [
      [255, 0, 0, 255],
      [0, 128, 255, 255],
      [10, 20, 30, 255],
      [255, 0, 0, 128],
      [0, 0, 0, 0],
      [250, 250, 250, 255],
    ].flat(),
  );

  it('writes an RGB PNG whose rows read back as the pixels laid on white', async () => {
    const png = await encodeRgbPng(rgba, 3, 2, deflate);
    expect([...png.subarray(0, 8)]).toEqual([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
    const found = chunks(png);
    expect(found.map((c) => [c.type, c.crcOk])).toEqual([
      ['IHDR', true],
      ['IDAT', true],
      ['IEND', true],
    ]);
    const ihdr = found[0].data;
    expect([ihdr.readUInt32BE(0), ihdr.readUInt32BE(4), ...ihdr.subarray(8)]).toEqual([
      3, 2, 8, 2, 0, 0, 0,
    ]);
    expect(unfilter(inflateSync(found[1].data), 3, 2)).toEqual([
      [255, 0, 0, 0, 128, 255, 10, 20, 30],
      [255, 127, 127, 255, 255, 255, 250, 250, 250],
    ]);
    // the caller's pixels are left as they were
    expect(rgba[15]).toBe(128);
  });

  it('gives jsPDF a picture it stores without a transparency mask', async () => {
    const blocks = [{ top: 0, bottom: 2 }];
    const png = await encodeRgbPng(rgba, 3, 2, deflate);
    const pdf = new TextDecoder('latin1').decode(
      buildDashboardPdf(
        {
          picture: { png, width: 3, height: 2 },
          areaWidth: 3,
          blocks,
          title: 'Q3',
          subtitle: 'Exported',
        },
        testPdfFont(),
      ).output('arraybuffer'),
    );
    expect(pdf.match(/\/Subtype \/Image/g)).toHaveLength(1);
    expect(pdf).not.toContain('/SMask');
    // the PNG rows go in as they are: Flate with PNG row predictors, three colours
    expect(pdf).toMatch(/\/Predictor 1[0-5] \/Colors 3 /);
  });
});
