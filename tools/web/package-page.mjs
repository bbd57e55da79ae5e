// Finishes the built page folder (tools/build-web.sh runs it):
//   node tools/web/package-page.mjs ART_IMAGES_DIR OUT_DIR
// - packs the device's pictures into sheets, pictures/sheet.bin (the see-through segments and
//   digits, drawn at 1x only) and pictures/sheet@<n>x.bin (the face and keys drawn at zoom n,
//   1x included), so that the page asks for two files instead of one per picture, decodes one
//   picture per file instead of one per element, and none it does not show;
// - joins the page's modules into main.js (tools/web/bundle.mjs), so that the page asks for one
//   script instead of one per module;
// - names the service worker's cache after the page's contents and gives it the list of files
//   the page needs to run offline.
// A sheet is "QFPK", a little-endian uint32 length of a JSON index [{name, left, top, width,
// height}], the index, then one PNG file with every picture at its place in the index.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { bundle } from './bundle.mjs';
import { readPng, writePng } from './png.mjs';

const [artDir, outDir] = process.argv.slice(2);
if (!artDir || !outDir) {
  console.error('usage: node tools/web/package-page.mjs ART_IMAGES_DIR OUT_DIR');
  process.exit(2);
}
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

// The element names and kinds, from the core's own catalogue.
const catalogueText = fs.readFileSync(path.join(root, 'src/lcd/Catalogue.h'), 'utf8');
const elements = [...catalogueText.matchAll(/X\((\w+),\s*(\w+),/g)].map((m) => ({ name: m[1], kind: m[2] }));
if (elements.length < 60) {
  console.error('package-page: the catalogue could not be read from src/lcd/Catalogue.h');
  process.exit(1);
}
const seeThrough = elements.filter((e) => ['Segment', 'Glyph'].includes(e.kind));
const drawnAtEveryZoom = elements.filter((e) => ['Face', 'Button'].includes(e.kind));

// The pictures laid out in rows, tallest first, as wide as the widest picture, with a pixel
// of white between them.
function layOut(pictures) {
  const width = Math.max(...pictures.map((p) => p.width));
  const places = [];
  let x = 0;
  let y = 0;
  let rowHeight = 0;
  for (const p of [...pictures].sort((a, b) => b.height - a.height || b.width - a.width)) {
    if (x > 0 && x + p.width > width) {
      y += rowHeight + 1;
      x = 0;
      rowHeight = 0;
    }
    places.push({ picture: p, left: x, top: y });
    x += p.width + 1;
    rowHeight = Math.max(rowHeight, p.height);
  }
  return { width, height: y + rowHeight, places };
}

function writeSheet(file, names) {
  const pictures = names.map((name) => ({ name, ...readPng(fs.readFileSync(path.join(artDir, `${name}.png`)), `${name}.png`) }));
  const { width, height, places } = layOut(pictures);
  const data = new Uint8Array(width * height * 4).fill(255);
  for (const { picture, left, top } of places) {
    for (let y = 0; y < picture.height; ++y)
      data.set(picture.data.subarray(y * picture.width * 4, (y + 1) * picture.width * 4), ((top + y) * width + left) * 4);
  }
  // In the catalogue's order, as the page looks them up.
  const index = names.map((name) => {
    const { picture, left, top } = places.find((p) => p.picture.name === name);
    return { name, left, top, width: picture.width, height: picture.height };
  });
  const json = Buffer.from(JSON.stringify(index), 'utf8');
  const head = Buffer.alloc(8);
  head.write('QFPK', 0, 'ascii');
  head.writeUInt32LE(json.length, 4);
  fs.writeFileSync(file, Buffer.concat([head, json, writePng({ width, height, data })]));
}

fs.mkdirSync(path.join(outDir, 'pictures'), { recursive: true });
writeSheet(path.join(outDir, 'pictures/sheet.bin'), seeThrough.map((e) => e.name));
writeSheet(path.join(outDir, 'pictures/sheet@1x.bin'), drawnAtEveryZoom.map((e) => e.name));
// One sheet for every zoom the face was drawn at.
const zooms = fs.readdirSync(artDir).map((f) => /^Im_Base@(\d+)x\.png$/.exec(f)?.[1]).filter(Boolean).map(Number);
if (zooms.length === 0) {
  console.error(`package-page: no face drawn at a larger zoom in ${artDir}`);
  process.exit(1);
}
for (const zoom of zooms.sort((a, b) => a - b))
  writeSheet(path.join(outDir, `pictures/sheet@${zoom}x.bin`), drawnAtEveryZoom.map((e) => `${e.name}@${zoom}x`));

// The page's modules in one script; the copied modules go.
const page = path.join(root, 'src/web/page');
fs.writeFileSync(path.join(outDir, 'main.js'), bundle(path.join(page, 'main.js')));
for (const file of fs.readdirSync(page).filter((f) => f.endsWith('.js') && !['main.js', 'sw.js'].includes(f)))
  fs.rmSync(path.join(outDir, file), { force: true });

// What the page needs to start and play without the network: everything at the top, the
// sounds, the sheets and the pictures the page's windows show. The single element pictures
// stay on the server for whoever wants them, but the page never asks for them.
const listed = (dir) => fs.readdirSync(path.join(outDir, dir)).filter((f) => fs.statSync(path.join(outDir, dir, f)).isFile());
const offline = [
  ...listed('.').filter((f) => f !== 'sw.js'),
  ...listed('SOUND').map((f) => `SOUND/${f}`),
  ...listed('pictures').filter((f) => /^(sheet.*\.bin|Im_Piccina(@\dx)?\.png|Im_Foto(@\dx)?\.png|icon-.*\.png)$/.test(f)).map((f) => `pictures/${f}`),
].sort();
const hash = crypto.createHash('sha256');
for (const f of offline)
  hash.update(f).update(fs.readFileSync(path.join(outDir, f)));
const version = hash.digest('hex').slice(0, 12);
const sw = path.join(outDir, 'sw.js');
const text = fs.readFileSync(sw, 'utf8')
  .replace(/^const VERSION = .*$/m, `const VERSION = '${version}';`)
  .replace(/^const FILES = .*$/m, `const FILES = ${JSON.stringify(['./', ...offline])};`);
fs.writeFileSync(sw, text);
console.log(`package-page: ${offline.length} files for offline use, version ${version}`);
