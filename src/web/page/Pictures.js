// The device's element pictures, ready to blit. They come in sheets (one file and one picture
// each, made at build time): sheet.bin holds the see-through pictures at 1x, sheet@<n>x.bin the
// full-colour ones (face and keys) drawn at zoom n, 1 included. Which elements have a picture
// and whose white is see-through is the core's word (its catalogue's hasPicture and
// seeThrough); a see-through picture (segments, digit glyphs) is pure black on
// white, laid on with only its black kept (see DeviceView.paint), and only ever blown up pixel
// by pixel.

const FOLDER = 'pictures';
export const SEE_THROUGH_SHEET = `${FOLDER}/sheet.bin`;

export function sheetUrl(zoom) {
  return `${FOLDER}/sheet@${zoom}x.bin`;
}

// Fetches a sheet and decodes its one picture: a Map name -> {sheet, left, top, width,
// height}, each element's place in the decoded sheet.
export async function fetchSheet(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText || 'not found'}`);
  const bytes = new Uint8Array(await response.arrayBuffer());
  const magic = String.fromCharCode(...bytes.subarray(0, 4));
  if (bytes.length < 8 || magic !== 'QFPK') throw new Error(`${url}: not a picture sheet`);
  const indexLength = new DataView(bytes.buffer, bytes.byteOffset + 4, 4).getUint32(0, true);
  let index;
  try {
    index = JSON.parse(new TextDecoder().decode(bytes.subarray(8, 8 + indexLength)));
  } catch {
    throw new Error(`${url}: damaged picture sheet`);
  }
  const whole = (v) => Number.isInteger(v) && v >= 0;
  const sound = (e) =>
    typeof e?.name === 'string' &&
    whole(e.left) &&
    whole(e.top) &&
    whole(e.width) &&
    whole(e.height) &&
    e.width > 0 &&
    e.height > 0;
  if (!Array.isArray(index) || index.length === 0 || !index.every(sound))
    throw new Error(`${url}: damaged picture sheet`);
  let sheet;
  try {
    sheet = await createImageBitmap(new Blob([bytes.subarray(8 + indexLength)], { type: 'image/png' }));
  } catch {
    throw new Error(`${url}: its picture cannot be decoded`);
  }
  const outside = index.find((e) => e.left + e.width > sheet.width || e.top + e.height > sheet.height);
  if (outside) throw new Error(`${url}: ${outside.name} lies outside the sheet`);
  return new Map(index.map(({ name, left, top, width, height }) => [name, { sheet, left, top, width, height }]));
}

export class Pictures {
  // elements: the catalogue [{name, rect, hasPicture, seeThrough}], indexed like the core's.
  constructor(elements) {
    this.elements = elements;
    this.seeThrough = null; // array by index of places in the see-through sheet, once it is in
    this.zoomed = new Map(); // zoom -> array by index (face and keys), once its sheet is in
    this.pending = new Map(); // zoom -> Promise of its sheet
  }

  // The sheets already asked for: the see-through one, and zoom -> Promise of a fetched sheet.
  async load(seeThrough, zoomed) {
    for (const [zoom, sheet] of zoomed) this.pending.set(zoom, sheet);
    await Promise.all([this.takeSeeThrough(seeThrough), ...[...zoomed.keys()].map((z) => this.take(z))]);
  }

  // The see-through pictures stay places in their sheet, only ever copied pixel for pixel.
  async takeSeeThrough(fetched) {
    const sheet = await fetched;
    this.seeThrough = this.elements.map((e) =>
      e.hasPicture && e.seeThrough ? this.placeOf(sheet, e, e.name, 1) : null,
    );
  }

  // Loads a zoom's face and keys if they are not there yet; resolves when they are. They may be
  // drawn smoothed at another size, so they are cut out of their sheet: nothing beside them
  // bleeds in.
  async take(zoom) {
    if (this.has(zoom)) return;
    if (!this.pending.has(zoom)) this.pending.set(zoom, fetchSheet(sheetUrl(zoom)));
    const sheet = await this.pending.get(zoom);
    const list = await Promise.all(
      this.elements.map((e) => {
        if (!Pictures.drawnAtEveryZoom(e)) return null;
        const place = this.placeOf(sheet, e, zoom === 1 ? e.name : `${e.name}@${zoom}x`, zoom);
        return createImageBitmap(place.sheet, place.left, place.top, place.width, place.height);
      }),
    );
    this.zoomed.set(zoom, list);
  }

  placeOf(sheet, e, name, zoom) {
    const place = sheet.get(name);
    if (!place) throw new Error(`${name}: missing from the picture sheet`);
    if (place.width !== e.rect.width * zoom || place.height !== e.rect.height * zoom)
      throw new Error(
        `${name} is ${place.width} x ${place.height}, not ${e.rect.width * zoom} x ${e.rect.height * zoom}`,
      );
    return place;
  }

  // The full-colour pictures are drawn anew at every zoom; the see-through ones only at 1x.
  static drawnAtEveryZoom(e) {
    return e.hasPicture && !e.seeThrough;
  }

  // Whether a zoom's face and keys are in.
  has(zoom) {
    return this.zoomed.has(zoom);
  }

  // Lays a see-through picture on at (x, y), pixel for pixel.
  drawSeeThrough(ctx, index, x, y) {
    const p = this.seeThrough?.[index];
    if (p) ctx.drawImage(p.sheet, p.left, p.top, p.width, p.height, x, y, p.width, p.height);
  }

  // The face's or a key's picture drawn at zoom; while that zoom's sheet is not in, the one
  // drawn at the nearest zoom that is; null before any is.
  at(index, zoom) {
    const nearest = [...this.zoomed.keys()].sort((a, b) => Math.abs(a - zoom) - Math.abs(b - zoom) || b - a)[0];
    return nearest === undefined ? null : this.zoomed.get(nearest)[index];
  }
}
