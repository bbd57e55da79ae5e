// Finishes the built page folder (tools/build-web.sh runs it):
//   node tools/web/package-page.mjs ART_IMAGES_DIR OUT_DIR
// - packs the device's pictures into one file per zoom, pictures/sheet.bin (every element
//   picture at 1x) and pictures/sheet@<n>x.bin (the face and keys drawn at zoom n), so that the
//   page asks for one or two files instead of one per picture;
// - names the service worker's cache after the page's contents and gives it the list of files
//   the page needs to run offline.
// A sheet is "QFPK", a little-endian uint32 length of a JSON index [{name, offset, length}],
// the index, then the PNG files' bytes one after another (offsets from the end of the index).
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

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
const pictured = elements.filter((e) => ['Face', 'Button', 'Segment', 'Glyph'].includes(e.kind));
const drawnAtEveryZoom = elements.filter((e) => ['Face', 'Button'].includes(e.kind));

function writeSheet(file, names) {
  const index = [];
  const parts = [];
  let offset = 0;
  for (const name of names) {
    const bytes = fs.readFileSync(path.join(artDir, `${name}.png`));
    index.push({ name, offset, length: bytes.length });
    parts.push(bytes);
    offset += bytes.length;
  }
  const json = Buffer.from(JSON.stringify(index), 'utf8');
  const head = Buffer.alloc(8);
  head.write('QFPK', 0, 'ascii');
  head.writeUInt32LE(json.length, 4);
  fs.writeFileSync(file, Buffer.concat([head, json, ...parts]));
}

fs.mkdirSync(path.join(outDir, 'pictures'), { recursive: true });
writeSheet(path.join(outDir, 'pictures/sheet.bin'), pictured.map((e) => e.name));
// One sheet for every zoom the face was drawn at.
const zooms = fs.readdirSync(artDir).map((f) => /^Im_Base@(\d+)x\.png$/.exec(f)?.[1]).filter(Boolean).map(Number);
if (zooms.length === 0) {
  console.error(`package-page: no face drawn at a larger zoom in ${artDir}`);
  process.exit(1);
}
for (const zoom of zooms.sort((a, b) => a - b))
  writeSheet(path.join(outDir, `pictures/sheet@${zoom}x.bin`), drawnAtEveryZoom.map((e) => `${e.name}@${zoom}x`));

// What the page needs to start and play without the network: everything at the top, the
// sounds, the sheets and the pictures the page's windows show. The single element pictures
// stay on the server for whoever wants them, but the page never asks for them.
const listed = (dir) => fs.readdirSync(path.join(outDir, dir)).filter((f) => fs.statSync(path.join(outDir, dir, f)).isFile());
const offline = [
  ...listed('.').filter((f) => f !== 'sw.js'),
  ...listed('SOUND').map((f) => `SOUND/${f}`),
  ...listed('pictures').filter((f) => /^(sheet.*\.bin|Im_Piccina\.png|Im_Foto\.png|icon-.*\.png)$/.test(f)).map((f) => `pictures/${f}`),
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
