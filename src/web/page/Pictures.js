// The device's element pictures, ready to blit. Full-colour pictures (face, buttons) stay
// opaque; every two-colour picture (segments, digit glyphs) becomes black on see-through,
// because white is its see-through colour whatever its corner pixels are.

export const Kind = Object.freeze({
  Face: 0, Button: 1, HintArea: 2, Segment: 3, DigitPlace: 4, Glyph: 5, Overlay: 6,
});

function loadImage(url) {
  return new Promise((resolve, reject) => {
    const img = new Image();
    img.onload = () => resolve(img);
    img.onerror = () => reject(new Error(`${url}: cannot be loaded`));
    img.src = url;
  });
}

function whiteToTransparent(img) {
  const canvas = document.createElement('canvas');
  canvas.width = img.naturalWidth;
  canvas.height = img.naturalHeight;
  const ctx = canvas.getContext('2d');
  ctx.drawImage(img, 0, 0);
  const data = ctx.getImageData(0, 0, canvas.width, canvas.height);
  const px = data.data;
  for (let i = 0; i < px.length; i += 4) {
    const white = px[i] === 255 && px[i + 1] === 255 && px[i + 2] === 255;
    px[i + 3] = white ? 0 : 255;
  }
  ctx.putImageData(data, 0, 0);
  return canvas;
}

export class Pictures {
  // elements: the catalogue [{name, kind, rect}], indexed like the core's.
  constructor(elements) {
    this.elements = elements;
    this.byIndex = new Array(elements.length).fill(null);
  }

  async load(folder) {
    const wanted = this.elements
      .map((e, i) => ({ e, i }))
      .filter(({ e }) => [Kind.Face, Kind.Button, Kind.Segment, Kind.Glyph].includes(e.kind));
    await Promise.all(wanted.map(async ({ e, i }) => {
      const img = await loadImage(`${folder}/${e.name}.png`);
      if (img.naturalWidth !== e.rect.width || img.naturalHeight !== e.rect.height)
        throw new Error(`${e.name}.png is ${img.naturalWidth} x ${img.naturalHeight}, not ${e.rect.width} x ${e.rect.height}`);
      const twoColour = e.kind === Kind.Segment || e.kind === Kind.Glyph;
      this.byIndex[i] = twoColour ? whiteToTransparent(img) : img;
    }));
  }

  of(index) { return this.byIndex[index]; }
}
