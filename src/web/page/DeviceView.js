// The device window on a canvas: the browser's side of the shared face. It draws the core's
// draw list at the zoom the room allows, the face and keys from their pictures at the nearest
// whole zoom; hands pointer events to the core in device pixels, moves the canvas when the
// core asks, and shows the cursor and hint the core names. Which element takes a press, the
// capture until release, the drag and the looks are the core's, as on the desktop. A finger
// also reaches a key in a larger area around its picture.
import { Pictures } from './Pictures.js';
import { room, onRoomChange } from './Viewport.js';

// A finger held this long on the face opens the menu, unless it moved first.
const LONG_PRESS_MS = 550;
const LONG_PRESS_SLOP_PX = 10;
// The smallest area a finger can hit surely, in CSS pixels; the keys' areas are the core's.
const TOUCH_TARGET_PX = 44;

export class DeviceView {
  // hooks: afterInput() after anything reached the device; activated() when the device is
  // pressed (it takes the keyboard back).
  // elements: the catalogue [{name, rect, hasPicture, seeThrough}], indexed like the core's.
  constructor(canvas, core, elements, pictures, hooks) {
    this.canvas = canvas;
    this.core = core;
    this.elements = elements;
    this.pictures = pictures;
    this.hooks = hooks;
    this.ctx = canvas.getContext('2d', { alpha: false });
    this.ctx.imageSmoothingEnabled = false;
    // The lit segments and digits at the device's own size, blown up onto the canvas in one
    // piece, so that every segment is scaled by the same rule at any zoom. Their pictures are
    // black on white: laid on with the darker of two colours kept, their white lets what is
    // under it through unchanged, with no pass over their pixels to make it see-through.
    this.lcd = document.createElement('canvas');
    this.lcd.width = canvas.width;
    this.lcd.height = canvas.height;
    this.lcdCtx = this.lcd.getContext('2d');
    this.width = canvas.width;
    this.height = canvas.height;
    this.zoom = 1;             // screen pixels per device pixel
    this.pictureZoom = 1;      // the zoom the face and keys are drawn from
    this.scale = 1;            // CSS pixels per device pixel
    this.left = 0;
    this.top = 0;
    this.moved = false;        // dragged since PLAY placed it
    this.timers = new Map();   // pointerId -> long-press timer
    this.starts = new Map();   // pointerId -> where a touch began
    this.menuPresses = new Set();  // pointerIds whose long press opened the menu
    this.listen();
  }

  paint() {
    const core = this.core;
    const ctx = this.ctx;
    const lcd = this.lcdCtx;
    const z = this.zoom;
    const at = (v) => Math.round(v * z);
    lcd.globalCompositeOperation = 'source-over';
    lcd.fillStyle = '#fff';
    lcd.fillRect(0, 0, this.width, this.height);
    lcd.globalCompositeOperation = 'darken';
    // The face and keys from their pictures at the nearest whole zoom, smoothed only when
    // that is not the zoom shown; the see-through pictures pixel by pixel, so that they stay
    // pure black.
    const colour = (i, r) => {
      const picture = this.pictures.at(i, this.pictureZoom);
      if (!picture)
        return;
      const w = at(r.left + r.width) - at(r.left);
      const h = at(r.top + r.height) - at(r.top);
      ctx.imageSmoothingEnabled = picture.width !== w || picture.height !== h;
      ctx.imageSmoothingQuality = 'high';
      ctx.drawImage(picture, at(r.left), at(r.top), w, h);
      ctx.imageSmoothingEnabled = false;
    };
    for (const { element: index, rect: r } of core.drawList()) {
      if (!this.elements[index]?.hasPicture)
        continue;
      if (Pictures.drawnAtEveryZoom(this.elements[index]))
        colour(index, r);
      else
        this.pictures.drawSeeThrough(lcd, index, r.left, r.top);
    }
    // The keys lie under the LCD's glass: the segments go over them.
    ctx.imageSmoothingEnabled = false;
    ctx.globalCompositeOperation = 'darken';
    ctx.drawImage(this.lcd, 0, 0, this.canvas.width, this.canvas.height);
    ctx.globalCompositeOperation = 'source-over';
  }

  // The zoom the core takes for the room on the screen, the canvas at that many screen pixels,
  // and the device kept on the screen: centred until it is dragged, then moved back in if it
  // sticks out.
  fit() {
    const dpr = window.devicePixelRatio || 1;
    const space = room();
    const zoom = this.core.shownZoom(space.width * dpr, space.height * dpr);
    const width = Math.round(this.width * zoom);
    const height = Math.round(this.height * zoom);
    this.zoom = zoom;
    this.scale = width / dpr / this.width;
    this.pictureZoom = this.core.pictureZoom(zoom);
    this.core.placeTouchAreas(TOUCH_TARGET_PX / this.scale);
    // Set before the canvas counts in the layout, so that it never widens the page.
    this.canvas.style.width = `${width / dpr}px`;
    this.canvas.style.height = `${height / dpr}px`;
    if (this.canvas.width !== width || this.canvas.height !== height) {
      this.canvas.width = width;
      this.canvas.height = height;
      this.ctx.imageSmoothingEnabled = false;
    }
    this.paint();
    // A zoom whose pictures are not in yet is drawn from those of another until they come.
    if (!this.pictures.has(this.pictureZoom)) {
      const wanted = this.pictureZoom;
      this.pictures.take(wanted).then(() => { if (this.pictureZoom === wanted) this.paint(); }, () => {});
    }
    if (!this.moved) {
      this.centre(space);
    } else {
      const w = width / dpr;
      const h = height / dpr;
      this.moveTo(Math.min(Math.max(this.left, Math.min(0, space.width - w)), Math.max(0, space.width - w)),
        Math.min(Math.max(this.top, Math.min(0, space.height - h)), Math.max(0, space.height - h)));
    }
  }

  centre(space = room()) {
    const w = Math.round(this.width * this.scale);
    const h = Math.round(this.height * this.scale);
    const at = this.core.centred({ width: Math.floor(space.width), height: Math.floor(space.height) }, { width: w, height: h });
    this.moveTo(at.x, at.y);
  }

  show() {
    this.moved = false;
    this.fit();
    this.canvas.hidden = false;
  }

  // Kept on whole device pixels, so that the zoomed segments keep even edges.
  moveTo(left, top) {
    const dpr = window.devicePixelRatio || 1;
    this.left = Math.round(left * dpr) / dpr;
    this.top = Math.round(top * dpr) / dpr;
    this.canvas.style.left = `${this.left}px`;
    this.canvas.style.top = `${this.top}px`;
  }

  // The core's drag, in canvas pixels.
  moveBy(dx, dy) {
    this.moveTo(this.left + dx * this.scale, this.top + dy * this.scale);
    this.moved = true;
  }

  canvasPoint(e) {
    const box = this.canvas.getBoundingClientRect();
    return { x: Math.floor((e.clientX - box.left) / this.scale), y: Math.floor((e.clientY - box.top) / this.scale) };
  }

  listen() {
    const c = this.canvas;
    c.addEventListener('pointerdown', (e) => this.pointerDown(e));
    c.addEventListener('pointermove', (e) => this.pointerMove(e));
    c.addEventListener('pointerup', (e) => this.pointerUp(e, false));
    c.addEventListener('pointercancel', (e) => this.pointerUp(e, true));
    c.addEventListener('contextmenu', (e) => e.preventDefault());
    onRoomChange(() => { if (!c.hidden) this.fit(); });
  }

  pointerDown(e) {
    e.preventDefault();
    this.hooks.activated();
    let p = this.canvasPoint(e);
    const touch = e.pointerType !== 'mouse';
    // A finger in a key's area is on that key: the areas never cover another key's picture.
    const near = touch ? this.core.touchKeyAt(p.x, p.y) : -1;
    if (near >= 0) {
      const r = this.elements[near].rect;
      p = { x: r.left + Math.floor(r.width / 2), y: r.top + Math.floor(r.height / 2) };
    }
    if (!this.core.pointerDown(e.pointerId, p.x, p.y, e.button, e.buttons, touch))
      return;
    capturePointer(this.canvas, e.pointerId);
    if (this.core.longPressOpensMenu(e.pointerId)) {
      this.starts.set(e.pointerId, { x: e.clientX, y: e.clientY });
      this.timers.set(e.pointerId, setTimeout(() => {
        this.timers.delete(e.pointerId);
        this.menuAt = { x: e.clientX, y: e.clientY };
        this.menuPresses.add(e.pointerId);
        this.core.longPressed(e.pointerId);
      }, LONG_PRESS_MS));
    }
    this.hooks.afterInput();
  }

  pointerMove(e) {
    const start = this.starts.get(e.pointerId);
    if (start && Math.hypot(e.clientX - start.x, e.clientY - start.y) > LONG_PRESS_SLOP_PX)
      this.stopLongPress(e.pointerId);
    const p = this.canvasPoint(e);
    if (!this.core.pointerMove(e.pointerId, p.x, p.y, e.buttons))
      this.showLook(e, p);
  }

  pointerUp(e, cancelled) {
    this.stopLongPress(e.pointerId);
    const p = this.canvasPoint(e);
    this.menuAt = { x: e.clientX, y: e.clientY };
    const touch = e.pointerType !== 'mouse';
    this.core.pointerUp(e.pointerId, p.x, p.y, e.button, e.buttons, touch, cancelled);
    if (this.menuPresses.delete(e.pointerId) && !cancelled)
      swallowClick();
    this.hooks.afterInput();
    this.showLook(e, p);
  }

  stopLongPress(pointerId) {
    const timer = this.timers.get(pointerId);
    if (timer !== undefined)
      clearTimeout(timer);
    this.timers.delete(pointerId);
    this.starts.delete(pointerId);
  }

  showLook(e, p) {
    if (e.pointerType !== 'mouse')
      return;
    const { cursor, hint } = this.core.lookAt(p.x, p.y);
    this.canvas.classList.toggle('hand', cursor === this.core.Cursor.Hand);
    this.canvas.classList.toggle('help', cursor === this.core.Cursor.Help);
    if (this.canvas.title !== hint)
      this.canvas.title = hint;
  }
}

// The finger that opened the menu by its long press is lifted over the menu: the click that
// its lifting makes is not a choice of the item under it.
function swallowClick() {
  const swallow = (e) => {
    e.stopPropagation();
    e.preventDefault();
  };
  document.addEventListener('click', swallow, { capture: true, once: true });
  setTimeout(() => document.removeEventListener('click', swallow, { capture: true }), 300);
}

function capturePointer(canvas, pointerId) {
  try {
    canvas.setPointerCapture(pointerId);
  } catch {
    // The pointer is already gone; its release will not come to us either.
  }
}
