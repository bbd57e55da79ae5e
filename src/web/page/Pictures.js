// The device's element pictures, ready to blit. They come in sheets (one file per zoom, made
// at build time): sheet.bin holds every picture at 1x, sheet@<n>x.bin the full-colour ones
// (face and keys) drawn at zoom n. Which elements have a picture and whose white is
// see-through is the core's word (qf_element_has_picture / qf_element_see_through); a
// see-through picture (segments, digit glyphs) is pure black on white, laid on with only its
// black kept (see DeviceView.paint), and only ever blown up pixel by pixel.

export function sheetUrl(folder, zoom) {
  return zoom === 1 ? `${folder}/sheet.bin` : `${folder}/sheet@${zoom}x.bin`;
}

// Fetches a sheet and decodes its pictures: a Map name -> ImageBitmap.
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
  const sound = (e) => typeof e?.name === 'string' && Number.isInteger(e.offset) && Number.isInteger(e.length) &&
    e.offset >= 0 && e.length > 0;
  if (!Array.isArray(index) || !index.every(sound))
    throw new Error(`${url}: damaged picture sheet`);
  const data = 8 + indexLength;
  const pictures = new Map();
  await Promise.all(index.map(async ({ name, offset, length }) => {
    if (data + offset + length > bytes.length)
      throw new Error(`${url}: ${name} is cut short`);
    const blob = new Blob([bytes.subarray(data + offset, data + offset + length)], { type: 'image/png' });
    try {
      pictures.set(name, await createImageBitmap(blob));
    } catch {
      throw new Error(`${url}: ${name} cannot be decoded`);
    }
  }));
  return pictures;
}

export class Pictures {
  // elements: the catalogue [{name, rect, hasPicture, seeThrough}], indexed like the core's;
  // folder: where the sheets are.
  constructor(elements, folder) {
    this.elements = elements;
    this.folder = folder;
    this.byIndex = new Array(elements.length).fill(null);
    this.zoomed = new Map();   // zoom -> array by index (face and keys), once its sheet is in
    this.pending = new Map();  // zoom -> Promise of its sheet
  }

  // sheets: zoom -> Promise of a fetched sheet, for the sheets already asked for.
  async load(sheets = new Map()) {
    for (const [zoom, sheet] of sheets)
      this.pending.set(zoom, sheet);
    await Promise.all([this.take(1), ...[...sheets.keys()].filter((z) => z !== 1).map((z) => this.take(z))]);
  }

  // Loads a zoom's sheet if it is not there yet; resolves when it is.
  async take(zoom) {
    if (this.has(zoom))
      return;
    if (!this.pending.has(zoom))
      this.pending.set(zoom, fetchSheet(sheetUrl(this.folder, zoom)));
    const sheet = await this.pending.get(zoom);
    if (zoom === 1) {
      this.elements.forEach((e, i) => {
        if (!e.hasPicture)
          return;
        const img = sheet.get(e.name);
        if (!img)
          throw new Error(`${e.name}: missing from the picture sheet`);
        if (img.width !== e.rect.width || img.height !== e.rect.height)
          throw new Error(`${e.name} is ${img.width} x ${img.height}, not ${e.rect.width} x ${e.rect.height}`);
        this.byIndex[i] = img;
      });
      return;
    }
    const list = new Array(this.elements.length).fill(null);
    this.elements.forEach((e, i) => {
      if (!Pictures.drawnAtEveryZoom(e))
        return;
      const img = sheet.get(`${e.name}@${zoom}x`);
      if (!img || img.width !== e.rect.width * zoom || img.height !== e.rect.height * zoom)
        throw new Error(`${e.name}@${zoom}x: missing from the picture sheet or of the wrong size`);
      list[i] = img;
    });
    this.zoomed.set(zoom, list);
  }

  // The full-colour pictures are drawn anew at every zoom; the see-through ones only at 1x.
  static drawnAtEveryZoom(e) { return e.hasPicture && !e.seeThrough; }

  // Whether a zoom's pictures are in.
  has(zoom) { return zoom === 1 ? this.byIndex.some(Boolean) : this.zoomed.has(zoom); }

  of(index) { return this.byIndex[index]; }

  // The face's or a key's picture drawn at zoom, or null while its sheet is not in.
  at(index, zoom) {
    if (zoom === 1)
      return this.byIndex[index];
    return this.zoomed.get(zoom)?.[index] ?? null;
  }
}
