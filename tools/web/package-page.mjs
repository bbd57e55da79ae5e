// Finishes the built page folder (tools/build-web.sh runs it once the page's files, the sheets
// and the bundled main.js are in place):
//   node tools/web/package-page.mjs OUT_DIR
// names the service worker's cache after the page's contents and gives it the list of files
// the page needs to run offline.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

const [outDir] = process.argv.slice(2);
if (!outDir) {
  console.error('usage: node tools/web/package-page.mjs OUT_DIR');
  process.exit(2);
}

// What the page needs to start and play without the network: everything at the top, the
// sounds, the sheets and the pictures the page's windows show. The single element pictures
// stay on the server for whoever wants them, but the page never asks for them; nor for
// catalogue.json, which describes the device to tools and tests (the page has it from the core).
const listed = (dir) =>
  fs.readdirSync(path.join(outDir, dir)).filter((f) => fs.statSync(path.join(outDir, dir, f)).isFile());
const offline = [
  ...listed('.').filter((f) => !['sw.js', 'catalogue.json'].includes(f)),
  ...listed('SOUND').map((f) => `SOUND/${f}`),
  ...listed('pictures')
    .filter((f) => /^(sheet.*\.bin|Im_Piccina(@\dx)?\.png|Im_Foto(@\dx)?\.png|icon-.*\.png)$/.test(f))
    .map((f) => `pictures/${f}`),
].sort();
const hash = crypto.createHash('sha256');
for (const f of offline) hash.update(f).update(fs.readFileSync(path.join(outDir, f)));
const version = hash.digest('hex').slice(0, 12);
const sw = path.join(outDir, 'sw.js');
const text = fs
  .readFileSync(sw, 'utf8')
  .replace(/^const VERSION = .*$/m, `const VERSION = '${version}';`)
  .replace(/^const FILES = .*$/m, `const FILES = ${JSON.stringify(['./', ...offline])};`);
fs.writeFileSync(sw, text);
console.log(`package-page: ${offline.length} files for offline use, version ${version}`);
