// The device's elements with their rectangles and kinds, as the built page's catalogue.json has
// them: written at build time from the catalogue the program itself compiled, so that the tests
// and the program cannot disagree about where a segment is.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repoRoot = path.resolve(here, '../..');

// site: the built page's folder. [{name, kind, rect: {left, top, width, height}, hasPicture,
// seeThrough}] in stacking order.
export function readCatalogue(site) {
  const file = path.join(site, 'catalogue.json');
  if (!fs.existsSync(file)) throw new Error(`no ${file}: build the page with tools/build-web.sh`);
  const list = JSON.parse(fs.readFileSync(file, 'utf8'));
  if (!Array.isArray(list) || !list.every((e) => typeof e.name === 'string' && typeof e.kind === 'string' && e.rect))
    throw new Error(`${file} is not the page's catalogue`);
  return list;
}
