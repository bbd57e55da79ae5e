// The device window on a canvas: the browser's side of the shared face. It draws the core's
// draw list at the zoom the room allows, the face and keys from their pictures at the nearest
// whole zoom; hands pointer events to the core in device pixels, moves the canvas when the
// core asks, and shows the cursor and hint the core names (a finger held on a key shows its
// hint too). Which element takes a press, the capture until release, the drag and the looks
// are the core's, as on the desktop. A finger also reaches a key in a larger area around its
// picture. Wherever the device is dragged, enough of it stays on the page to take hold of;
// a rotation, or a double tap on the empty page, brings it back to the middle.
import { Pictures } from './Pictures.js';
import { room, onRoomChange } from './Viewport.js';

// A finger held this long on the face opens the menu, unless it moved first.
const LONG_PRESS_MS = 550;
const LONG_PRESS_SLOP_PX = 10;
// The smallest area a finger can hit surely, in CSS pixels; the keys' areas are the core's.
const TOUCH_TARGET_PX = 44;
// What stays on the page of a device dragged off it, each way, in CSS pixels: a grip for two
// fingers (or the whole device, where it is smaller).
const GRIP_PX = 96;
// Two taps on the empty page this close in time (ms) and place (CSS px) are a double tap.
const DOUBLE_TAP_MS = 400;
const DOUBLE_TAP_PX = 30;
// Room left between the device and the menu button, in CSS pixels.
const BUTTON_GAP_PX = 4;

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
    this.zoom = 1; // screen pixels per device pixel
    this.drawZoom = 1; // canvas pixels per device pixel: the shown zoom, or the next whole one
    this.pictureZoom = 1; // the zoom the face and keys are drawn from
    this.scale = 1; // CSS pixels per device pixel
    this.left = 0;
    this.top = 0;
    this.moved = false; // dragged since PLAY placed it
    this.timers = new Map(); // pointerId -> long-press timer
    this.starts = new Map(); // pointerId -> where a touch began
    this.menuPresses = new Set(); // pointerIds whose long press opened the menu
    this.hintTimers = new Map(); // pointerId -> the timer of a finger's hint
    this.landscape = null; // how the room was held at the last fit
    this.lastTap = null; // the last tap on the empty page: {time, x, y}
    this.listen();
  }

  paint() {
    const core = this.core;
    const ctx = this.ctx;
    const lcd = this.lcdCtx;
    const z = this.drawZoom;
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
      if (!picture) return;
      const w = at(r.left + r.width) - at(r.left);
      const h = at(r.top + r.height) - at(r.top);
      ctx.imageSmoothingEnabled = picture.width !== w || picture.height !== h;
      ctx.imageSmoothingQuality = 'high';
      ctx.drawImage(picture, at(r.left), at(r.top), w, h);
      ctx.imageSmoothingEnabled = false;
    };
    for (const { element: index, rect: r } of core.drawList()) {
      if (!this.elements[index]?.hasPicture) continue;
      if (Pictures.drawnAtEveryZoom(this.elements[index])) colour(index, r);
      else this.pictures.drawSeeThrough(lcd, index, r.left, r.top);
    }
    // The keys lie under the LCD's glass: the segments go over them.
    ctx.imageSmoothingEnabled = false;
    ctx.globalCompositeOperation = 'darken';
    ctx.drawImage(this.lcd, 0, 0, this.canvas.width, this.canvas.height);
    ctx.globalCompositeOperation = 'source-over';
  }

  // The zoom the core takes for the room on the screen, the canvas at that many screen pixels,
  // and the device kept on the screen: centred until it is dragged, then moved back in if it
  // sticks out; centred again when the screen is turned. A zoom between two whole ones is drawn
  // at the next whole zoom and scaled down by the browser: every stroke of the LCD then has the
  // same width, where drawing each device pixel on one or two screen pixels would not.
  fit() {
    const dpr = window.devicePixelRatio || 1;
    const space = room();
    const { zoom, area } = this.placeClearOfButton(space, dpr);
    this.area = area;
    const width = Math.round(this.width * zoom);
    const height = Math.round(this.height * zoom);
    this.zoom = zoom;
    this.drawZoom = Math.max(1, Math.ceil(zoom - 1e-9));
    this.scale = width / dpr / this.width;
    this.pictureZoom = this.core.pictureZoom(this.drawZoom);
    this.core.placeTouchAreas(TOUCH_TARGET_PX / this.scale);
    // Set before the canvas counts in the layout, so that it never widens the page.
    this.canvas.style.width = `${width / dpr}px`;
    this.canvas.style.height = `${height / dpr}px`;
    this.canvas.classList.toggle('scaled', this.drawZoom !== zoom);
    const canvasWidth = this.width * this.drawZoom;
    const canvasHeight = this.height * this.drawZoom;
    if (this.canvas.width !== canvasWidth || this.canvas.height !== canvasHeight) {
      this.canvas.width = canvasWidth;
      this.canvas.height = canvasHeight;
      this.ctx.imageSmoothingEnabled = false;
    }
    this.paint();
    // A zoom whose pictures are not in yet is drawn from those of another until they come.
    if (!this.pictures.has(this.pictureZoom)) {
      const wanted = this.pictureZoom;
      this.pictures.take(wanted).then(
        () => {
          if (this.pictureZoom === wanted) this.paint();
        },
        () => {},
      );
    }
    const landscape = space.width > space.height;
    if (this.landscape !== null && landscape !== this.landscape) this.moved = false;
    this.landscape = landscape;
    if (!this.moved) {
      this.centre();
    } else {
      const w = width / dpr;
      const h = height / dpr;
      this.moveTo(
        Math.min(Math.max(this.left, Math.min(0, space.width - w)), Math.max(0, space.width - w)),
        Math.min(Math.max(this.top, Math.min(0, space.height - h)), Math.max(0, space.height - h)),
      );
    }
  }

  // The core's zoom for the room and the area the device is centred in: the whole room, or,
  // where the device centred there would lie under the menu button, the room below the button
  // or the room left of it, whichever shows the device larger.
  placeClearOfButton(space, dpr) {
    const zoomOf = (w, h) => this.core.shownZoom(Math.max(1, w) * dpr, Math.max(1, h) * dpr);
    const whole = { left: 0, top: 0, width: space.width, height: space.height };
    const zoom = zoomOf(space.width, space.height);
    const button = document.getElementById('MenuButton');
    if (!button || getComputedStyle(button).display === 'none') return { zoom, area: whole };
    const b = button.getBoundingClientRect();
    const w = Math.round(this.width * zoom) / dpr;
    const h = Math.round(this.height * zoom) / dpr;
    const { x: left, y: top } = this.core.centred(
      { width: Math.floor(space.width), height: Math.floor(space.height) },
      { width: Math.round(w), height: Math.round(h) },
    );
    if (left + w + BUTTON_GAP_PX <= b.left || top >= b.bottom + BUTTON_GAP_PX) return { zoom, area: whole };
    const band = b.bottom + BUTTON_GAP_PX;
    const below = { left: 0, top: band, width: space.width, height: space.height - band };
    const beside = { left: 0, top: 0, width: b.left - BUTTON_GAP_PX, height: space.height };
    const zoomBelow = zoomOf(below.width, below.height);
    const zoomBeside = zoomOf(beside.width, beside.height);
    return zoomBelow >= zoomBeside ? { zoom: zoomBelow, area: below } : { zoom: zoomBeside, area: beside };
  }

  // Back to the middle of the page, as PLAY placed it.
  recentre() {
    if (this.canvas.hidden) return;
    this.moved = false;
    this.fit();
  }

  // In the middle of the area fit() chose: the room, less the menu button's corner.
  centre() {
    const area = this.area;
    const w = Math.round(this.width * this.scale);
    const h = Math.round(this.height * this.scale);
    const at = this.core.centred(
      { width: Math.floor(area.width), height: Math.floor(area.height) },
      { width: w, height: h },
    );
    this.moveTo(area.left + at.x, area.top + at.y);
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

  // The core's drag, in device pixels, held where a grip of the device stays on the page.
  moveBy(dx, dy) {
    const space = room();
    const w = this.width * this.scale;
    const h = this.height * this.scale;
    const keepW = Math.min(w, GRIP_PX);
    const keepH = Math.min(h, GRIP_PX);
    const within = (v, least, most) => Math.min(Math.max(v, least), Math.max(least, most));
    this.moveTo(
      within(this.left + dx * this.scale, keepW - w, space.width - keepW),
      within(this.top + dy * this.scale, keepH - h, space.height - keepH),
    );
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
    onRoomChange(() => {
      if (!c.hidden) this.fit();
    });
    // A double tap (or click) on the page around the device, not on a window or the menu.
    const onEmptyPage = (e) => [document.documentElement, document.body, this.canvas.parentElement].includes(e.target);
    document.addEventListener('dblclick', (e) => {
      if (onEmptyPage(e)) this.recentre();
    });
    document.addEventListener('pointerup', (e) => {
      if (e.pointerType === 'mouse' || !onEmptyPage(e)) {
        this.lastTap = null;
        return;
      }
      const last = this.lastTap;
      const now = e.timeStamp;
      if (
        last &&
        now - last.time <= DOUBLE_TAP_MS &&
        Math.hypot(e.clientX - last.x, e.clientY - last.y) <= DOUBLE_TAP_PX
      ) {
        this.lastTap = null;
        this.recentre();
        return;
      }
      this.lastTap = { time: now, x: e.clientX, y: e.clientY };
    });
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
    // The hint of what is under the finger, asked before the press takes it.
    const hint = touch ? this.core.lookAt(p.x, p.y).hint : '';
    if (!this.core.pointerDown(e.pointerId, p.x, p.y, e.button, e.buttons, touch)) return;
    capturePointer(this.canvas, e.pointerId);
    if (hint) this.armHint(e, hint);
    if (this.core.longPressOpensMenu(e.pointerId)) {
      this.starts.set(e.pointerId, { x: e.clientX, y: e.clientY });
      this.timers.set(
        e.pointerId,
        setTimeout(() => {
          this.timers.delete(e.pointerId);
          this.menuAt = { x: e.clientX, y: e.clientY };
          this.menuPresses.add(e.pointerId);
          this.core.longPressed(e.pointerId);
        }, LONG_PRESS_MS),
      );
    }
    this.hooks.afterInput();
  }

  pointerMove(e) {
    const start = this.starts.get(e.pointerId);
    if (start && Math.hypot(e.clientX - start.x, e.clientY - start.y) > LONG_PRESS_SLOP_PX) {
      this.stopLongPress(e.pointerId);
      this.stopHint(e.pointerId);
    }
    const p = this.canvasPoint(e);
    if (!this.core.pointerMove(e.pointerId, p.x, p.y, e.buttons)) this.showLook(e, p);
  }

  pointerUp(e, cancelled) {
    this.stopLongPress(e.pointerId);
    this.stopHint(e.pointerId);
    const p = this.canvasPoint(e);
    this.menuAt = { x: e.clientX, y: e.clientY };
    const touch = e.pointerType !== 'mouse';
    this.core.pointerUp(e.pointerId, p.x, p.y, e.button, e.buttons, touch, cancelled);
    if (this.menuPresses.delete(e.pointerId) && !cancelled) swallowClick(e);
    this.hooks.afterInput();
    this.showLook(e, p);
  }

  // A finger held still on a key shows what the mouse's hint would say, at the foot of the page,
  // without taking the key from under it (TIME keeps showing the alarm while held).
  armHint(e, hint) {
    const pointerId = e.pointerId;
    this.starts.set(pointerId, { x: e.clientX, y: e.clientY });
    this.hintTimers.set(
      pointerId,
      setTimeout(() => {
        this.hintTimers.delete(pointerId);
        this.hooks.hint?.(hint);
      }, LONG_PRESS_MS),
    );
  }

  stopHint(pointerId) {
    clearTimeout(this.hintTimers.get(pointerId));
    this.hintTimers.delete(pointerId);
  }

  stopLongPress(pointerId) {
    const timer = this.timers.get(pointerId);
    if (timer !== undefined) clearTimeout(timer);
    this.timers.delete(pointerId);
    this.starts.delete(pointerId);
  }

  showLook(e, p) {
    if (e.pointerType !== 'mouse') return;
    const { cursor, hint } = this.core.lookAt(p.x, p.y);
    this.canvas.classList.toggle('hand', cursor === this.core.Cursor.Hand);
    this.canvas.classList.toggle('help', cursor === this.core.Cursor.Help);
    if (this.canvas.title !== hint) this.canvas.title = hint;
  }
}

// The finger that opened the menu by its long press is lifted over the menu: the click that
// its lifting makes is not a choice of the item under it. That click comes at once and where
// the finger left; any other (the player's next tap, where the lift made no click at all) goes
// through.
const LIFT_CLICK_MS = 100;
const LIFT_CLICK_PX = 10;
function swallowClick(lift) {
  const { timeStamp, clientX, clientY } = lift;
  const swallow = (e) => {
    document.removeEventListener('click', swallow, { capture: true });
    const far = Math.hypot(e.clientX - clientX, e.clientY - clientY) > LIFT_CLICK_PX;
    if (far || e.timeStamp - timeStamp > LIFT_CLICK_MS) return;
    e.stopPropagation();
    e.preventDefault();
  };
  document.addEventListener('click', swallow, { capture: true });
  setTimeout(() => document.removeEventListener('click', swallow, { capture: true }), 300);
}

function capturePointer(canvas, pointerId) {
  try {
    canvas.setPointerCapture(pointerId);
  } catch {
    // The pointer is already gone; its release will not come to us either.
  }
}
