#!/usr/bin/env bash
# Draws the application icons from icon.svg (the product mark on a warm-white
# rounded square). Run by hand after changing icon.svg; the outputs are
# committed, so the build does not need ImageMagick.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

png() { # size output
  convert -background none icon.svg -resize "$1x$1" -strip -depth 8 "PNG32:$2"
}

png 32 32x32.png
png 128 128x128.png
png 256 128x128@2x.png

for s in 16 24 32 48 64 128 256 512 1024; do png "$s" "$tmp/$s.png"; done
convert "$tmp/16.png" "$tmp/24.png" "$tmp/32.png" "$tmp/48.png" "$tmp/64.png" "$tmp/256.png" icon.ico

# icon.icns: the "icns" container of PNG entries (type, big-endian length).
node - "$tmp" <<'JS'
const fs = require('node:fs');
const dir = process.argv[2];
const entries = [
  ['icp4', 16], ['icp5', 32], ['ic11', 32], ['ic12', 64], ['ic07', 128],
  ['ic13', 256], ['ic08', 256], ['ic14', 512], ['ic09', 512], ['ic10', 1024],
];
const parts = entries.map(([type, size]) => {
  const data = fs.readFileSync(`${dir}/${size}.png`);
  const head = Buffer.alloc(8);
  head.write(type, 0, 'ascii');
  head.writeUInt32BE(data.length + 8, 4);
  return Buffer.concat([head, data]);
});
const body = Buffer.concat(parts);
const head = Buffer.alloc(8);
head.write('icns', 0, 'ascii');
head.writeUInt32BE(body.length + 8, 4);
fs.writeFileSync('icon.icns', Buffer.concat([head, body]));
JS
identify 32x32.png 128x128.png 128x128@2x.png icon.ico
