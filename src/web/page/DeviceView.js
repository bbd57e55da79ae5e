// The device window on a canvas: the browser's side of the shared face. It draws the core's
// draw list, hands pointer events to the core in canvas pixels, moves the canvas when the core
// asks, and shows the cursor and hint the core names. Which element takes a press, the capture
// until release, the drag and the looks are the core's, as on the desktop.

const CURSORS = ['', 'hand', 'help'];
// A finger held this long on the face opens the menu, unless it moved first.
const LONG_PRESS_MS = 550;
const LONG_PRESS_SLOP_PX = 10;

export class DeviceView {
  // hooks: afterInput() after anything reached the device; activated() when the device is
  // pressed (it takes the keyboard back).
  constructor(canvas, core, pictures, hooks) {
    this.canvas = canvas;
    this.core = core;
    this.pictures = pictures;
    this.hooks = hooks;
    this.ctx = canvas.getContext('2d', { alpha: false });
    this.ctx.imageSmoothingEnabled = false;
    this.width = canvas.width;
    this.height = canvas.height;
    this.scale = 1;            // CSS pixels per device pixel
    this.left = 0;
    this.top = 0;
    this.moved = false;        // dragged since PLAY placed it
    this.timers = new Map();   // pointerId -> long-press timer
    this.starts = new Map();   // pointerId -> where a touch began
    this.listen();
  }

  paint() {
    const core = this.core;
    const ctx = this.ctx;
    const n = core._qf_draw_list();
    for (let i = 0; i < n; ++i) {
      const picture = this.pictures.of(core._qf_draw_picture(i));
      if (picture)
        ctx.drawImage(picture, core._qf_draw_rect(i, 0), core._qf_draw_rect(i, 1));
    }
  }

  // The largest whole zoom in device pixels that fits the page, at least 1.
  fit() {
    const dpr = window.devicePixelRatio || 1;
    const fits = Math.floor(Math.min(window.innerWidth * dpr / this.width, window.innerHeight * dpr / this.height));
    const zoom = Math.max(1, fits);
    this.scale = zoom / dpr;
    this.canvas.style.width = `${this.width * this.scale}px`;
    this.canvas.style.height = `${this.height * this.scale}px`;
    if (!this.moved)
      this.centre();
  }

  centre() {
    const w = Math.round(this.width * this.scale);
    const h = Math.round(this.height * this.scale);
    const at = (axis) => this.core._qf_centred(window.innerWidth, window.innerHeight, w, h, axis);
    this.moveTo(at(0), at(1));
  }

  show() {
    this.canvas.hidden = false;
    this.moved = false;
    this.fit();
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
    window.addEventListener('resize', () => { if (!c.hidden) this.fit(); });
  }

  pointerDown(e) {
    e.preventDefault();
    this.hooks.activated();
    const p = this.canvasPoint(e);
    const touch = e.pointerType !== 'mouse';
    if (!this.core._qf_pointer_down(e.pointerId, p.x, p.y, e.button, e.buttons, touch ? 1 : 0))
      return;
    capturePointer(this.canvas, e.pointerId);
    if (this.core._qf_long_press_opens_menu(e.pointerId)) {
      this.starts.set(e.pointerId, { x: e.clientX, y: e.clientY });
      this.timers.set(e.pointerId, setTimeout(() => {
        this.timers.delete(e.pointerId);
        this.menuAt = { x: e.clientX, y: e.clientY };
        this.core._qf_long_pressed(e.pointerId);
      }, LONG_PRESS_MS));
    }
    this.hooks.afterInput();
  }

  pointerMove(e) {
    const start = this.starts.get(e.pointerId);
    if (start && Math.hypot(e.clientX - start.x, e.clientY - start.y) > LONG_PRESS_SLOP_PX)
      this.stopLongPress(e.pointerId);
    const p = this.canvasPoint(e);
    if (!this.core._qf_pointer_move(e.pointerId, p.x, p.y, e.buttons))
      this.showLook(e, p);
  }

  pointerUp(e, cancelled) {
    this.stopLongPress(e.pointerId);
    const p = this.canvasPoint(e);
    this.menuAt = { x: e.clientX, y: e.clientY };
    const touch = e.pointerType !== 'mouse';
    this.core._qf_pointer_up(e.pointerId, p.x, p.y, e.button, e.buttons, touch ? 1 : 0, cancelled ? 1 : 0);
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
    const cursor = CURSORS[this.core._qf_cursor_at(p.x, p.y)] || '';
    this.canvas.classList.toggle('hand', cursor === 'hand');
    this.canvas.classList.toggle('help', cursor === 'help');
    const hint = this.core.UTF8ToString(this.core._qf_hint_at(p.x, p.y));
    if (this.canvas.title !== hint)
      this.canvas.title = hint;
  }
}

function capturePointer(canvas, pointerId) {
  try {
    canvas.setPointerCapture(pointerId);
  } catch {
    // The pointer is already gone; its release will not come to us either.
  }
}
