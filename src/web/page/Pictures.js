// The device's element pictures, ready to blit. They come in sheets (one file and one picture
// per zoom, made at build time): sheet.bin holds every picture at 1x, sheet@<n>x.bin the
// full-colour ones (face and keys) drawn at zoom n. Which elements have a picture and whose
// white is see-through is the core's word (qf_element_has_picture / qf_element_see_through); a
// see-through picture (segments, digit glyphs) is pure black on white, laid on with only its
// black kept (see DeviceView.paint), and only ever blown up pixel by pixel.

export function sheetUrl(folder, zoom) {
  return zoom === 1 ? `${folder}/sheet.bin` : `${folder}/sheet@${zoom}x.bin`;
}

// Fetches a sheet and decodes its one picture: a Map name -> {sheet, left, top, width,
// height}, each element's place in the decoded sheet.
export async function fetchSheet(url) {
  const response = await fetch(url);
  if (!response.ok)
    throw new Error(`${url}: ${response.status} ${response.statusText || 'not found'}`);
  const bytes = new Uint8Array(await response.arrayBuffer());
  const magic = String.fromCharCode(...bytes.subarray(0, 4));
  if (bytes.length < 8 || magic !== 'QFPK')
    throw new Error(`${url}: not a picture sheet`);
  const indexLength = new DataView(bytes.buffer, bytes.byteOffset + 4, 4).getUint32(0, true);
  let index;
  try {
    index = JSON.parse(new TextDecoder().decode(bytes.subarray(8, 8 + indexLength)));
  } catch {
    throw new Error(`${url}: damaged picture sheet`);
  }
  const whole = (v) => Number.isInteger(v) && v >= 0;
  const sound = (e) => typeof e?.name === 'string' && whole(e.left) && whole(e.top) && whole(e.width) && whole(e.height) &&
    e.width > 0 && e.height > 0;
  if (!Array.isArray(index) || index.length === 0 || !index.every(sound))
    throw new Error(`${url}: damaged picture sheet`);
  let sheet;
  try {
    sheet = await createImageBitmap(new Blob([bytes.subarray(8 + indexLength)], { type: 'image/png' }));
  } catch {
    throw new Error(`${url}: its picture cannot be decoded`);
  }
  const outside = index.find((e) => e.left + e.width > sheet.width || e.top + e.height > sheet.height);
  if (outside)
    throw new Error(`${url}: ${outside.name} lies outside the sheet`);
  return new Map(index.map(({ name, left, top, width, height }) => [name, { sheet, left, top, width, height }]));
}

export class Pictures {
  // elements: the catalogue [{name, rect, hasPicture, seeThrough}], indexed like the core's;
  // folder: where the sheets are.
  constructor(elements, folder) {
    this.elements = elements;
    this.folder = folder;
    this.byIndex = null;       // array by index, once the 1x sheet is in
    this.zoomed = new Map();   // zoom -> array by index (face and keys), once its sheet is in
    this.pending = new Map();  // zoom -> Promise of its sheet
  }

  // sheets: zoom -> Promise of a fetched sheet, for the sheets already asked for.
  async load(sheets = new Map()) {
    for (const [zoom, sheet] of sheets)
      this.pending.set(zoom, sheet);
    await Promise.all([this.take(1), ...[...sheets.keys()].filter((z) => z !== 1).map((z) => this.take(z))]);
  }

  // Loads a zoom's sheet if it is not there yet; resolves when it is. The see-through pictures
  // stay places in their sheet, only ever copied pixel for pixel; the full-colour ones, which
  // may be drawn smoothed at another size, are cut out, so that nothing beside them in the
  // sheet bleeds in.
  async take(zoom) {
    if (this.has(zoom))
      return;
    if (!this.pending.has(zoom))
      this.pending.set(zoom, fetchSheet(sheetUrl(this.folder, zoom)));
    const sheet = await this.pending.get(zoom);
    const name = (e) => (zoom === 1 ? e.name : `${e.name}@${zoom}x`);
    const wanted = (e) => (zoom === 1 ? e.hasPicture : Pictures.drawnAtEveryZoom(e));
    const list = await Promise.all(this.elements.map(async (e) => {
      if (!wanted(e))
        return null;
      const place = sheet.get(name(e));
      if (!place)
        throw new Error(`${name(e)}: missing from the picture sheet`);
      if (place.width !== e.rect.width * zoom || place.height !== e.rect.height * zoom)
        throw new Error(`${name(e)} is ${place.width} x ${place.height}, not ${e.rect.width * zoom} x ${e.rect.height * zoom}`);
      if (e.seeThrough)
        return place;
      return createImageBitmap(place.sheet, place.left, place.top, place.width, place.height);
    }));
    if (zoom === 1)
      this.byIndex = list;
    else
      this.zoomed.set(zoom, list);
  }

  // The full-colour pictures are drawn anew at every zoom; the see-through ones only at 1x.
  static drawnAtEveryZoom(e) { return e.hasPicture && !e.seeThrough; }

  // Whether a zoom's pictures are in.
  has(zoom) { return zoom === 1 ? this.byIndex !== null : this.zoomed.has(zoom); }

  // The face's or a key's picture at 1x, or a see-through picture's place in its sheet.
  of(index) { return this.byIndex?.[index] ?? null; }

  // Lays a see-through picture on at (x, y), pixel for pixel.
  drawSeeThrough(ctx, index, x, y) {
    const p = this.byIndex[index];
    ctx.drawImage(p.sheet, p.left, p.top, p.width, p.height, x, y, p.width, p.height);
  }

  // The face's or a key's picture drawn at zoom, or null while its sheet is not in.
  at(index, zoom) {
    if (zoom === 1)
      return this.of(index);
    return this.zoomed.get(zoom)?.[index] ?? null;
  }
}
