// A PNG without an alpha channel from RGBA pixels. A canvas only encodes PNGs
// with alpha, which jsPDF must then unpack pixel by pixel in JavaScript (seconds
// for a dashboard); an RGB PNG it embeds as it is.

const SIGNATURE = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
/** PNG row filter "Up": each byte minus the byte above it. */
const FILTER_UP = 2;

let crcTable: Uint32Array | undefined;

function crc32(bytes: Uint8Array, start = 0, end = bytes.length): number {
  if (!crcTable) {
    crcTable = new Uint32Array(256);
    for (let n = 0; n < 256; n++) {
      let c = n;
      for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      crcTable[n] = c >>> 0;
    }
  }
  let crc = 0xffffffff;
  for (let i = start; i < end; i++) crc = crcTable[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}

function chunk(type: string, data: Uint8Array): Uint8Array {
  const out = new Uint8Array(12 + data.length);
  const view = new DataView(out.buffer);
  view.setUint32(0, data.length);
  for (let i = 0; i < 4; i++) out[4 + i] = type.charCodeAt(i);
  out.set(data, 8);
  view.setUint32(8 + data.length, crc32(out, 4, 8 + data.length));
  return out;
}

/**
 * Encodes RGBA pixels as an 8-bit RGB PNG; a pixel that is not opaque is
 * first laid on white. `deflate` must produce a zlib stream.
 */
export async function encodeRgbPng(
  rgba: Uint8ClampedArray,
  width: number,
  height: number,
  deflate: (bytes: Uint8Array<ArrayBuffer>) => Promise<Uint8Array>,
): Promise<Uint8Array> {
  const pixels = new Uint8ClampedArray(rgba);
  for (let a = 3; a < pixels.length; a += 4) {
    const alpha = pixels[a];
    if (alpha === 255) continue;
    for (let c = a - 3; c < a; c++) pixels[c] = (pixels[c] * alpha + 255 * (255 - alpha)) / 255;
  }
  // One filter byte per row, then the row's red, green and blue bytes, each
  // minus the one above (the first row minus nothing).
  const rowBytes = width * 3 + 1;
  const rowPixels = width * 4;
  const filtered = new Uint8Array(height * rowBytes);
  for (let y = 0; y < height; y++) {
    let q = y * rowBytes;
    filtered[q++] = FILTER_UP;
    let p = y * rowPixels;
    const end = p + rowPixels;
    if (y === 0) {
      for (; p < end; p += 4) {
        filtered[q++] = pixels[p];
        filtered[q++] = pixels[p + 1];
        filtered[q++] = pixels[p + 2];
      }
    } else {
      for (; p < end; p += 4) {
        filtered[q++] = pixels[p] - pixels[p - rowPixels];
        filtered[q++] = pixels[p + 1] - pixels[p + 1 - rowPixels];
        filtered[q++] = pixels[p + 2] - pixels[p + 2 - rowPixels];
      }
    }
  }
  const header = new Uint8Array(13);
  const view = new DataView(header.buffer);
  view.setUint32(0, width);
  view.setUint32(4, height);
  header.set([8, 2, 0, 0, 0], 8); // 8 bits, RGB, deflate, adaptive filters, no interlace
  const parts = [
    new Uint8Array(SIGNATURE),
    chunk('IHDR', header),
    chunk('IDAT', await deflate(filtered)),
    chunk('IEND', new Uint8Array(0)),
  ];
  const png = new Uint8Array(parts.reduce((n, part) => n + part.length, 0));
  let offset = 0;
  for (const part of parts) {
    png.set(part, offset);
    offset += part.length;
  }
  return png;
}

/** zlib deflate by the engine's own CompressionStream. */
export async function streamDeflate(bytes: Uint8Array<ArrayBuffer>): Promise<Uint8Array> {
  const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}
