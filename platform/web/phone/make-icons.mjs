#!/usr/bin/env node
// Draws the app's home-screen icons (icon-192.png, icon-512.png beside this script): a gold spark bolt
// in a violet ring on the night-blue backdrop of the app's screens, everything inside the middle 80 %
// so the icon survives any mask a launcher cuts it to. Written with node's zlib alone:
//   node platform/web/phone/make-icons.mjs
import { writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { deflateSync } from "node:zlib";

// The palette of the app's screens.
const BACKDROP = [0x16, 0x0b, 0x3d];
const BACKDROP_GLOW = [0x3b, 0x1c, 0x8c];
const PANEL_EDGE = [0x7c, 0x5c, 0xff];
const GOLD = [0xff, 0xc1, 0x2e];
const ROW_SELECTED = [0xff, 0xb8, 0x1c];
const INK = [0x0e, 0x00, 0x45];

// The bolt, in units of the icon's side (0..1, y down).
const BOLT = [
  [0.56, 0.2],
  [0.33, 0.54],
  [0.48, 0.54],
  [0.42, 0.8],
  [0.68, 0.43],
  [0.53, 0.43],
  [0.6, 0.2],
];

function inside(polygon, x, y) {
  let hit = false;
  for (let i = 0, j = polygon.length - 1; i < polygon.length; j = i++) {
    const [xi, yi] = polygon[i];
    const [xj, yj] = polygon[j];
    if (yi > y !== yj > y && x < ((xj - xi) * (y - yi)) / (yj - yi) + xi) hit = !hit;
  }
  return hit;
}

const mix = (a, b, t) => a.map((v, i) => v + (b[i] - v) * t);

// The colour at a point of the icon (u, v in 0..1).
function shade(u, v) {
  const r = Math.hypot(u - 0.5, v - 0.5);
  let colour = mix(BACKDROP_GLOW, BACKDROP, Math.min(1, r / 0.62));
  if (r > 0.33 && r < 0.36) colour = PANEL_EDGE;
  const shadow = inside(BOLT, u - 0.018, v - 0.022);
  if (shadow) colour = mix(colour, INK, 0.7);
  if (inside(BOLT, u, v)) colour = mix(GOLD, ROW_SELECTED, Math.max(0, Math.min(1, (v - 0.2) / 0.6)));
  return colour;
}

function pixels(size) {
  const SUB = 4;
  const rgba = Buffer.alloc(size * size * 4);
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      const sum = [0, 0, 0];
      for (let sy = 0; sy < SUB; sy++) {
        for (let sx = 0; sx < SUB; sx++) {
          const c = shade((x + (sx + 0.5) / SUB) / size, (y + (sy + 0.5) / SUB) / size);
          for (let i = 0; i < 3; i++) sum[i] += c[i];
        }
      }
      const at = (y * size + x) * 4;
      for (let i = 0; i < 3; i++) rgba[at + i] = Math.round(sum[i] / (SUB * SUB));
      rgba[at + 3] = 255;
    }
  }
  return rgba;
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(buffer) {
  let c = 0xffffffff;
  for (const byte of buffer) c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, "ascii"), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

export function png(size) {
  const rgba = pixels(size);
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; y++) {
    rows[y * (size * 4 + 1)] = 0; // no filter
    rgba.copy(rows, y * (size * 4 + 1) + 1, y * size * 4, (y + 1) * size * 4);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8; // bits per channel
  header[9] = 6; // RGBA
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk("IHDR", header),
    chunk("IDAT", deflateSync(rows, { level: 9 })),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

if (process.argv[1] && fileURLToPath(import.meta.url) === process.argv[1]) {
  const here = dirname(fileURLToPath(import.meta.url));
  for (const size of [192, 512]) writeFileSync(join(here, `icon-${size}.png`), png(size));
}
