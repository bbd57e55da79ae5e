// The device's element pictures, ready to blit. Which elements have a picture and whose white
// is see-through is the core's word (qf_element_has_picture / qf_element_see_through); this
// file only loads them and turns white into see-through pixels on a canvas.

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
  // elements: the catalogue [{name, rect, hasPicture, seeThrough}], indexed like the core's.
  constructor(elements) {
    this.elements = elements;
    this.byIndex = new Array(elements.length).fill(null);
  }

  async load(folder) {
    await Promise.all(this.elements.map(async (e, i) => {
      if (!e.hasPicture)
        return;
      const img = await loadImage(`${folder}/${e.name}.png`);
      if (img.naturalWidth !== e.rect.width || img.naturalHeight !== e.rect.height)
        throw new Error(`${e.name}.png is ${img.naturalWidth} x ${img.naturalHeight}, not ${e.rect.width} x ${e.rect.height}`);
      this.byIndex[i] = e.seeThrough ? whiteToTransparent(img) : img;
    }));
  }

  of(index) { return this.byIndex[index]; }
}
