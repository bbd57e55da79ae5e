// The device window on a canvas: the face and every shown element in stacking order, at a
// whole-number zoom of device pixels; pointer presses go to the element under them and keep
// going to it until released, as the desktop window routes its mouse.
import { Kind } from './Pictures.js';

export const VK_LEFT = 37;
export const VK_RIGHT = 39;

const LOOKS = {
  Puls_Time: ['hand', 'Click to view current time (hold to view alarm time)'],
  Puls_ACL: ['hand', 'Click to reset game'],
  Puls_Left: ['help', 'Use left arrow key to start/move left'],
  Puls_Right: ['help', 'Use right arrow key to start/move right'],
  Puls_Alarm: ['help', 'Button disabled'],
};
// A finger held this long on the face opens the menu, unless it moved first.
const LONG_PRESS_MS = 550;
const LONG_PRESS_SLOP_PX = 10;

export class DeviceView {
  // hooks: afterInput() after anything reached the device; openMenu(clientX, clientY);
  // activated() when the device is pressed (it takes the keyboard back).
  constructor(canvas, core, elements, pictures, hooks) {
    this.canvas = canvas;
    this.core = core;
    this.elements = elements;
    this.pictures = pictures;
    this.hooks = hooks;
    this.ctx = canvas.getContext('2d', { alpha: false });
    this.ctx.imageSmoothingEnabled = false;
    this.index = new Map(elements.map((e, i) => [e.name, i]));
    this.glyphs = [...Array(10).keys()].map((d) => this.index.get(`Im_Num${d}`));
    this.width = canvas.width;
    this.height = canvas.height;
    this.scale = 1;            // CSS pixels per device pixel
    this.left = 0;
    this.top = 0;
    this.DragX = 0;            // the pressed point on the face, in its own pixels
    this.DragY = 0;
    this.moved = false;        // dragged since PLAY placed it
    this.gestures = new Map(); // pointerId -> the element that took the press
    this.listen();
  }

  paint() {
    const ctx = this.ctx;
    this.elements.forEach((e, i) => {
      if (e.kind === Kind.Face) {
        ctx.drawImage(this.pictures.of(i), 0, 0);
        return;
      }
      if (!this.core._qf_lit(i))
        return;
      let picture = null;
      if (e.kind === Kind.DigitPlace) {
        const glyph = this.core._qf_glyph(i);
        if (glyph >= 0)
          picture = this.pictures.of(this.glyphs[glyph]);
      } else if (e.kind === Kind.Button || e.kind === Kind.Segment) {
        picture = this.pictures.of(i);
      }
      if (picture)
        ctx.drawImage(picture, e.rect.left, e.rect.top);
    });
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
    const w = this.width * this.scale;
    const h = this.height * this.scale;
    this.moveTo(Math.max(0, Math.floor((window.innerWidth - w) / 2)), Math.max(0, Math.floor((window.innerHeight - h) / 2)));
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

  // The topmost shown element at a device point.
  elementAt(x, y) {
    for (let i = this.elements.length - 1; i >= 0; --i) {
      const r = this.elements[i].rect;
      if (x >= r.left && x < r.left + r.width && y >= r.top && y < r.top + r.height && this.core._qf_lit(i))
        return i;
    }
    return -1;
  }

  devicePoint(e) {
    const box = this.canvas.getBoundingClientRect();
    return { x: Math.floor((e.clientX - box.left) / this.scale), y: Math.floor((e.clientY - box.top) / this.scale) };
  }

  keyDown(vk) { this.core._qf_key_down(vk); this.hooks.afterInput(); }
  keyUp(vk) { this.core._qf_key_up(vk); this.hooks.afterInput(); }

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
    if (this.gestures.has(e.pointerId))
      return;
    const p = this.devicePoint(e);
    const target = this.elementAt(p.x, p.y);
    if (target < 0)
      return;
    const g = { target, touch: e.pointerType !== 'mouse', button: e.button, x0: e.clientX, y0: e.clientY, timer: null };
    this.gestures.set(e.pointerId, g);
    capturePointer(this.canvas, e.pointerId);
    this.deliver(g, 'press', e, p);
    const name = this.elements[target].name;
    if (g.touch && (name === 'Im_Base' || name === 'Im_SchermoTop')) {
      g.timer = setTimeout(() => {
        g.timer = null;
        g.menu = true;
        this.hooks.openMenu(e.clientX, e.clientY);
      }, LONG_PRESS_MS);
    }
    this.hooks.afterInput();
  }

  pointerMove(e) {
    const g = this.gestures.get(e.pointerId);
    if (!g) {
      this.showLook(e);
      return;
    }
    if (g.menu)
      return;
    if (g.timer !== null && Math.hypot(e.clientX - g.x0, e.clientY - g.y0) > LONG_PRESS_SLOP_PX) {
      clearTimeout(g.timer);
      g.timer = null;
    }
    this.deliver(g, 'move', e, this.devicePoint(e));
  }

  pointerUp(e, cancelled) {
    const g = this.gestures.get(e.pointerId);
    if (g) {
      this.gestures.delete(e.pointerId);
      if (g.timer !== null)
        clearTimeout(g.timer);
      // A cancelled touch still lets go of what it held, or a key would stay down.
      if (!g.menu)
        this.deliver(g, 'release', e, this.devicePoint(e));
      this.hooks.afterInput();
    }
    if (!cancelled && e.pointerType === 'mouse' && e.button === 2)
      this.hooks.openMenu(e.clientX, e.clientY);
    this.showLook(e);
  }

  deliver(g, phase, e, p) {
    const el = this.elements[g.target];
    const x = p.x - el.rect.left;
    const y = p.y - el.rect.top;
    // A finger is the left button.
    const button = g.touch ? 0 : (phase === 'move' ? g.button : e.button);
    const core = this.core;
    switch (el.name) {
    case 'Im_Base':
    case 'Im_SchermoTop':
      if (phase === 'press')
        this.Im_BaseMouseDown(x, y);
      else if (phase === 'move')
        this.Im_BaseMouseMove(e.buttons, x, y);
      break;
    case 'Puls_Time':
      if (phase === 'press') core._qf_time_down(button);
      else if (phase === 'release') core._qf_time_up(button);
      break;
    case 'Puls_ACL':
      if (phase === 'press') core._qf_acl_down(button);
      else if (phase === 'release') core._qf_acl_up(button);
      break;
    case 'Puls_Left':
    case 'Puls_Right':
      // Without a keyboard the pictured GAME keys are the arrow keys.
      if (g.touch && phase !== 'move') {
        const vk = el.name === 'Puls_Left' ? VK_LEFT : VK_RIGHT;
        if (phase === 'press') core._qf_key_down(vk);
        else core._qf_key_up(vk);
      }
      break;
    default:
      break;
    }
  }

  Im_BaseMouseDown(x, y) {
    this.DragX = x;
    this.DragY = y;
  }

  // Only with the left button held. Top first, then left, as the window moves: the pressed
  // point stays under the pointer.
  Im_BaseMouseMove(buttons, x, y) {
    if (!(buttons & 1))
      return;
    this.moveTo(this.left, this.top + (y - this.DragY) * this.scale);
    this.moveTo(this.left + (x - this.DragX) * this.scale, this.top);
    this.moved = true;
  }

  showLook(e) {
    if (e.pointerType !== 'mouse')
      return;
    const p = this.devicePoint(e);
    const i = this.elementAt(p.x, p.y);
    const look = i >= 0 ? LOOKS[this.elements[i].name] : undefined;
    this.canvas.classList.toggle('hand', look?.[0] === 'hand');
    this.canvas.classList.toggle('help', look?.[0] === 'help');
    const hint = look ? look[1] : '';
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
