// The least a page of ours can do before PLAY: a copy of a built page whose script only starts
// the core (the WebAssembly compiled from the head, as the page does it) and then marks the
// device ready and enables PLAY, with no pictures and no sounds asked for. Measured beside the
// page with bench/web/load.mjs, it shows how far the page's own start is from this floor:
//   node bench/web/floor-page.mjs build-web build-floor && node bench/web/load.mjs 5 build-web build-floor
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { execFileSync } from 'node:child_process';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

const [from, to] = process.argv.slice(2).map((p) => p && path.resolve(p));
if (!from || !to || !fs.existsSync(path.join(from, 'index.html'))) {
  console.error('usage: node bench/web/floor-page.mjs BUILT_PAGE_DIR OUT_DIR');
  process.exit(2);
}
fs.rmSync(to, { recursive: true, force: true });
fs.cpSync(from, to, { recursive: true });
// No service worker: nothing is kept for offline use.
fs.rmSync(path.join(to, 'sw.js'), { force: true });

let html = fs.readFileSync(path.join(to, 'index.html'), 'utf8');
const before = html.length;
html = html.replace(/^<link rel="preload" href="(pictures|SOUND)\/[^"]*"[^>]*>\n/gm, '')
  .replace(/^\s*document\.head\.appendChild\(link\);\n/m, '');
if (html.length === before || /href="(pictures\/sheet|SOUND\/)/.test(html)) {
  console.error('floor-page: the page\'s requests for its pictures and sounds were not found in index.html');
  process.exit(1);
}
fs.writeFileSync(path.join(to, 'index.html'), html);

// The page's own way to start the core, and nothing after it.
const entry = path.join(to, 'floor.js');
fs.copyFileSync(path.join(root, 'src/web/page/Core.js'), path.join(to, 'Core.js'));
fs.writeFileSync(entry, `import { startCore } from './Core.js';

performance.mark('quillfin-boot');
startCore().then(() => {
  performance.mark('quillfin-core');
  performance.mark('quillfin-device-ready');
  document.getElementById('Puls_Play').disabled = false;
  document.getElementById('LoadProgress').hidden = true;
}, (e) => window.quillfinLoadFailed(String(e)));
`);
// Bundled as the page's own main.js is (tools/build-web.sh).
execFileSync('esbuild', [entry, '--bundle', '--format=esm', '--log-level=warning', `--outfile=${path.join(to, 'main.js')}`]);
fs.rmSync(entry);
fs.rmSync(path.join(to, 'Core.js'));
console.log(`floor-page: ${to}`);
