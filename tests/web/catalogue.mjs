// The device's elements with their rectangles, read from the core's own catalogue header so
// that the tests and the program cannot disagree about where a segment is.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repoRoot = path.resolve(here, '../..');

export function readCatalogue() {
  const text = fs.readFileSync(path.join(repoRoot, 'src/lcd/Catalogue.h'), 'utf8');
  const list = [];
  for (const m of text.matchAll(/X\((\w+),\s*(\w+),\s*(-?\d+),\s*(-?\d+),\s*(\d+),\s*(\d+)\)/g)) {
    list.push({ name: m[1], kind: m[2], rect: { left: +m[3], top: +m[4], width: +m[5], height: +m[6] } });
  }
  if (list.length < 60)
    throw new Error('the catalogue could not be read from src/lcd/Catalogue.h');
  return list;
}
