// Reads the device's screen from the page's canvas with the segment pictures themselves: a
// segment is lit when every black pixel of its picture is black on the canvas, and a digit
// place shows the glyph with the most black pixels that are all black there. At a zoom
// above 1 the canvas is read at the middle of each device pixel.

// Runs inside the page: defines window.lcdReader from the catalogue and the served pictures.
export async function installReader(page, catalogue) {
  await page.evaluate(async (elements) => {
    const W = 611;
    const H = 319;
    const load = (name) =>
      new Promise((resolve, reject) => {
        const img = new Image();
        img.onload = () => resolve(img);
        img.onerror = () => reject(new Error(`pictures/${name}.png`));
        img.src = `pictures/${name}.png`;
      });
    const pixels = (img) => {
      const c = document.createElement('canvas');
      c.width = img.naturalWidth || img.width;
      c.height = img.naturalHeight || img.height;
      const ctx = c.getContext('2d');
      ctx.drawImage(img, 0, 0);
      return ctx.getImageData(0, 0, c.width, c.height).data;
    };
    // How many pixels of two RGBA pictures of one size differ in colour (alpha aside).
    const differentPixels = (got, want) => {
      let diff = 0;
      for (let i = 0; i < got.length; i += 4) {
        if (got[i] !== want[i] || got[i + 1] !== want[i + 1] || got[i + 2] !== want[i + 2]) ++diff;
      }
      return diff;
    };
    const masks = {};
    for (const e of elements) {
      if (e.kind === 'Segment' || e.kind === 'Glyph') {
        const px = pixels(await load(e.name));
        const black = [];
        for (let y = 0; y < e.rect.height; ++y) {
          for (let x = 0; x < e.rect.width; ++x) {
            const i = (y * e.rect.width + x) * 4;
            if (px[i] === 0 && px[i + 1] === 0 && px[i + 2] === 0) black.push([x, y]);
          }
        }
        masks[e.name] = { rect: e.rect, black };
      }
    }
    const byName = Object.fromEntries(elements.map((e) => [e.name, e]));
    const glyphs = [...Array(10).keys()].sort(
      (a, b) => masks[`Im_Num${b}`].black.length - masks[`Im_Num${a}`].black.length,
    );
    const isBlack = (d, x, y) => {
      const i = (y * W + x) * 4;
      return d[i] === 0 && d[i + 1] === 0 && d[i + 2] === 0;
    };
    const covers = (d, mask, left, top) => mask.black.every(([x, y]) => isBlack(d, left + x, top + y));

    window.lcdReader = {
      // The canvas at one pixel per device pixel.
      frame() {
        const canvas = document.getElementById('Form1');
        const full = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        if (canvas.width === W && canvas.height === H) return full;
        const zx = canvas.width / W;
        const zy = canvas.height / H;
        const from = new Uint32Array(full.buffer);
        const d = new Uint8ClampedArray(W * H * 4);
        const to = new Uint32Array(d.buffer);
        const columns = Array.from({ length: W }, (_, x) => Math.floor((x + 0.5) * zx));
        for (let y = 0; y < H; ++y) {
          const row = Math.floor((y + 0.5) * zy) * canvas.width;
          for (let x = 0; x < W; ++x) to[y * W + x] = from[row + columns[x]];
        }
        return d;
      },
      segments() {
        return Object.keys(masks).filter((n) => byName[n].kind === 'Segment');
      },
      lit(names, d = this.frame()) {
        return Object.fromEntries(names.map((n) => [n, covers(d, masks[n], masks[n].rect.left, masks[n].rect.top)]));
      },
      digits(d = this.frame()) {
        return [1, 2, 3, 4]
          .map((p) => {
            const r = byName[`Im_NumPos${p}`].rect;
            const g = glyphs.find((n) => covers(d, masks[`Im_Num${n}`], r.left, r.top));
            return g === undefined ? ' ' : String(g);
          })
          .join('');
      },
      read() {
        const d = this.frame();
        const lit = this.lit(this.segments(), d);
        return { lit: Object.keys(lit).filter((n) => lit[n]), digits: this.digits(d) };
      },
      // The frame the device must show at a whole zoom above 1, as the desktop draws it:
      // the face and the shown buttons drawn at that size (from the page's sheet of them), the
      // segments and digits blown up pixel by pixel. Counts canvas pixels.
      async differencesAt(zoom, litNames, buttonsShown, digits) {
        const canvas = document.getElementById('Form1');
        const w = W * zoom;
        if (canvas.width !== w || canvas.height !== H * zoom)
          throw new Error(`the canvas is ${canvas.width} x ${canvas.height}, not at zoom ${zoom}`);
        const bytes = new Uint8Array(await (await fetch(`pictures/sheet@${zoom}x.bin`)).arrayBuffer());
        const indexLength = new DataView(bytes.buffer).getUint32(4, true);
        const index = JSON.parse(new TextDecoder().decode(bytes.subarray(8, 8 + indexLength)));
        const sheet = await createImageBitmap(new Blob([bytes.subarray(8 + indexLength)], { type: 'image/png' }));
        const zoomed = {};
        for (const { name, left, top, width, height } of index)
          zoomed[name.replace(/@\d+x$/, '')] = pixels(await createImageBitmap(sheet, left, top, width, height));
        const want = new Uint8ClampedArray(zoomed.Im_Base);
        for (const b of buttonsShown) {
          const r = byName[b].rect;
          const px = zoomed[b];
          for (let y = 0; y < r.height * zoom; ++y)
            want.set(
              px.subarray(y * r.width * zoom * 4, (y + 1) * r.width * zoom * 4),
              ((r.top * zoom + y) * w + r.left * zoom) * 4,
            );
        }
        const ink = (mask, left, top) => {
          for (const [x, y] of mask.black) {
            for (let dy = 0; dy < zoom; ++dy) {
              for (let dx = 0; dx < zoom; ++dx) {
                const i = (((top + y) * zoom + dy) * w + (left + x) * zoom + dx) * 4;
                want[i] = want[i + 1] = want[i + 2] = 0;
              }
            }
          }
        };
        for (const n of litNames) ink(masks[n], masks[n].rect.left, masks[n].rect.top);
        [...digits].forEach((ch, k) => {
          if (ch !== ' ') {
            const r = byName[`Im_NumPos${k + 1}`].rect;
            ink(masks[`Im_Num${ch}`], r.left, r.top);
          }
        });
        return differentPixels(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data, want);
      },
      // Against a picture of the desktop program's window at the canvas's zoom (a PNG file in
      // base64): the number of canvas pixels whose colour differs.
      async differencesFrom(zoom, pngBase64) {
        const canvas = document.getElementById('Form1');
        if (canvas.width !== W * zoom || canvas.height !== H * zoom)
          throw new Error(`the canvas is ${canvas.width} x ${canvas.height}, not at zoom ${zoom}`);
        const blob = await (await fetch(`data:image/png;base64,${pngBase64}`)).blob();
        const shot = await createImageBitmap(blob, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
        if (shot.width !== canvas.width || shot.height !== canvas.height)
          throw new Error(
            `the desktop's picture is ${shot.width} x ${shot.height}, the canvas ${canvas.width} x ${canvas.height}`,
          );
        const want = pixels(shot);
        return differentPixels(canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data, want);
      },
    };
  }, catalogue);
}
