// Reads the device's screen from the page's canvas with the segment pictures themselves: a
// segment is lit when every black pixel of its picture is black on the canvas, and a digit
// place shows the glyph with the most black pixels that are all black there.

// Runs inside the page: defines window.lcdReader from the catalogue and the served pictures.
export async function installReader(page, catalogue) {
  await page.evaluate(async (elements) => {
    const W = 611;
    const H = 319;
    const load = (name) => new Promise((resolve, reject) => {
      const img = new Image();
      img.onload = () => resolve(img);
      img.onerror = () => reject(new Error(`pictures/${name}.png`));
      img.src = `pictures/${name}.png`;
    });
    const pixels = (img) => {
      const c = document.createElement('canvas');
      c.width = img.naturalWidth;
      c.height = img.naturalHeight;
      const ctx = c.getContext('2d');
      ctx.drawImage(img, 0, 0);
      return ctx.getImageData(0, 0, c.width, c.height).data;
    };
    const masks = {};
    const opaque = {};
    for (const e of elements) {
      if (e.kind === 'Segment' || e.kind === 'Glyph') {
        const px = pixels(await load(e.name));
        const black = [];
        for (let y = 0; y < e.rect.height; ++y) {
          for (let x = 0; x < e.rect.width; ++x) {
            const i = (y * e.rect.width + x) * 4;
            if (px[i] === 0 && px[i + 1] === 0 && px[i + 2] === 0)
              black.push([x, y]);
          }
        }
        masks[e.name] = { rect: e.rect, black };
      } else if (e.kind === 'Face' || e.kind === 'Button') {
        opaque[e.name] = { rect: e.rect, px: pixels(await load(e.name)) };
      }
    }
    const byName = Object.fromEntries(elements.map((e) => [e.name, e]));
    const glyphs = [...Array(10).keys()].sort((a, b) => masks[`Im_Num${b}`].black.length - masks[`Im_Num${a}`].black.length);
    const isBlack = (d, x, y) => { const i = (y * W + x) * 4; return d[i] === 0 && d[i + 1] === 0 && d[i + 2] === 0; };
    const covers = (d, mask, left, top) => mask.black.every(([x, y]) => isBlack(d, left + x, top + y));

    window.lcdReader = {
      frame() { return document.getElementById('Form1').getContext('2d').getImageData(0, 0, W, H).data; },
      segments() { return Object.keys(masks).filter((n) => byName[n].kind === 'Segment'); },
      lit(names, d = this.frame()) {
        return Object.fromEntries(names.map((n) => [n, covers(d, masks[n], masks[n].rect.left, masks[n].rect.top)]));
      },
      digits(d = this.frame()) {
        return [1, 2, 3, 4].map((p) => {
          const r = byName[`Im_NumPos${p}`].rect;
          const g = glyphs.find((n) => covers(d, masks[`Im_Num${n}`], r.left, r.top));
          return g === undefined ? ' ' : String(g);
        }).join('');
      },
      read() {
        const d = this.frame();
        const lit = this.lit(this.segments(), d);
        return { lit: Object.keys(lit).filter((n) => lit[n]), digits: this.digits(d) };
      },
      // The frame the device must show, composed from the pictures alone: the face, the shown
      // buttons (opaque), then the black of every lit segment and shown digit.
      // Returns the number of canvas pixels that differ from it.
      differences(litNames, buttonsShown, digits) {
        const want = new Uint8ClampedArray(opaque.Im_Base.px);
        for (const b of buttonsShown) {
          const { rect, px } = opaque[b];
          for (let y = 0; y < rect.height; ++y)
            want.set(px.subarray(y * rect.width * 4, (y + 1) * rect.width * 4), ((rect.top + y) * W + rect.left) * 4);
        }
        const ink = (mask, left, top) => {
          for (const [x, y] of mask.black) {
            const i = ((top + y) * W + left + x) * 4;
            want[i] = want[i + 1] = want[i + 2] = 0;
            want[i + 3] = 255;
          }
        };
        for (const n of litNames)
          ink(masks[n], masks[n].rect.left, masks[n].rect.top);
        [...digits].forEach((ch, k) => {
          if (ch !== ' ') {
            const r = byName[`Im_NumPos${k + 1}`].rect;
            ink(masks[`Im_Num${ch}`], r.left, r.top);
          }
        });
        const got = this.frame();
        let diff = 0;
        for (let i = 0; i < got.length; i += 4) {
          if (got[i] !== want[i] || got[i + 1] !== want[i + 1] || got[i + 2] !== want[i + 2])
            ++diff;
        }
        return diff;
      },
    };
  }, catalogue);
}
