// The device window on a canvas: the face and every shown element in stacking order, drawn at
// the zoom the room allows with the face and keys drawn at the nearest whole zoom; pointer
// presses go to the element under them and keep going to it until released, as the desktop
// window routes its mouse. A finger also reaches a key in a larger area around its picture.
import { Kind, MAX_PICTURE_ZOOM } from './Pictures.js';
import { room, chooseZoom, pictureZoom, onRoomChange } from './Viewport.js';
import { touchAreas, keyAt } from './TouchAreas.js';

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
// The smallest area a finger can hit surely, in CSS pixels.
const TOUCH_TARGET_PX = 44;
const TOUCH_KEYS = ['Puls_Left', 'Puls_Right', 'Puls_Time', 'Puls_ACL'];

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
    // The lit segments and digits at the device's own size, blown up onto the canvas in one
    // piece, so that every segment is scaled by the same rule at any zoom.
    this.lcd = document.createElement('canvas');
    this.lcd.width = canvas.width;
    this.lcd.height = canvas.height;
    this.lcdCtx = this.lcd.getContext('2d');
    this.index = new Map(elements.map((e, i) => [e.name, i]));
    this.glyphs = [...Array(10).keys()].map((d) => this.index.get(`Im_Num${d}`));
    this.width = canvas.width;
    this.height = canvas.height;
    this.zoom = 1;             // screen pixels per device pixel
    this.pictureZoom = 1;      // the zoom the face and keys are drawn from
    this.scale = 1;            // CSS pixels per device pixel
    this.touchAreas = [];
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
    const lcd = this.lcdCtx;
    const z = this.zoom;
    const at = (v) => Math.round(v * z);
    lcd.clearRect(0, 0, this.width, this.height);
    // The face and keys from their pictures at the nearest whole zoom, smoothed only when
    // that is not the zoom shown; the two-colour pictures pixel by pixel, so that they stay
    // pure black.
    const colour = (i, r) => {
      const picture = this.pictures.at(i, this.pictureZoom) || this.pictures.of(i);
      const w = at(r.left + r.width) - at(r.left);
      const h = at(r.top + r.height) - at(r.top);
      ctx.imageSmoothingEnabled = picture.width !== w || picture.height !== h;
      ctx.imageSmoothingQuality = 'high';
      ctx.drawImage(picture, at(r.left), at(r.top), w, h);
      ctx.imageSmoothingEnabled = false;
    };
    this.elements.forEach((e, i) => {
      if (e.kind === Kind.Face) {
        colour(i, e.rect);
        return;
      }
      if (!this.core._qf_lit(i))
        return;
      let picture = null;
      if (e.kind === Kind.DigitPlace) {
        const glyph = this.core._qf_glyph(i);
        if (glyph >= 0)
          picture = this.pictures.of(this.glyphs[glyph]);
      } else if (e.kind === Kind.Button) {
        colour(i, e.rect);
      } else if (e.kind === Kind.Segment) {
        picture = this.pictures.of(i);
      }
      if (picture)
        lcd.drawImage(picture, e.rect.left, e.rect.top);
    });
    // The keys lie under the LCD's glass: the segments go over them.
    ctx.imageSmoothingEnabled = false;
    ctx.drawImage(this.lcd, 0, 0, this.canvas.width, this.canvas.height);
  }

  // The zoom the room allows (see Viewport.js), the canvas at that many screen pixels, and the
  // device kept on the screen: centred until it is dragged, then moved back in if it sticks out.
  fit() {
    const dpr = window.devicePixelRatio || 1;
    const space = room();
    const zoom = chooseZoom(space, dpr, this.width, this.height);
    const width = Math.round(this.width * zoom);
    const height = Math.round(this.height * zoom);
    this.zoom = zoom;
    this.scale = width / dpr / this.width;
    this.pictureZoom = pictureZoom(zoom, MAX_PICTURE_ZOOM);
    this.touchAreas = touchAreas(this.elements.filter((e) => TOUCH_KEYS.includes(e.name)),
      { left: 0, top: 0, width: this.width, height: this.height }, TOUCH_TARGET_PX / this.scale);
    // Set before the canvas counts in the layout, so that it never widens the page.
    this.canvas.style.width = `${width / dpr}px`;
    this.canvas.style.height = `${height / dpr}px`;
    if (this.canvas.width !== width || this.canvas.height !== height) {
      this.canvas.width = width;
      this.canvas.height = height;
      this.ctx.imageSmoothingEnabled = false;
    }
    this.paint();
    // A zoom whose pictures are not in yet is drawn from the small ones until they come.
    if (!this.pictures.at(this.elements.findIndex((e) => e.kind === Kind.Face), this.pictureZoom)) {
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
    const w = this.width * this.scale;
    const h = this.height * this.scale;
    this.moveTo(Math.max(0, Math.floor((space.width - w) / 2)), Math.max(0, Math.floor((space.height - h) / 2)));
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
    onRoomChange(() => { if (!c.hidden) this.fit(); });
  }

  pointerDown(e) {
    e.preventDefault();
    this.hooks.activated();
    if (this.gestures.has(e.pointerId))
      return;
    const p = this.devicePoint(e);
    let target = this.elementAt(p.x, p.y);
    // A finger near a key, on no other key's picture, is on that key.
    if (e.pointerType !== 'mouse' && !TOUCH_KEYS.includes(this.elements[target]?.name)) {
      const near = keyAt(this.touchAreas, p.x, p.y);
      if (near)
        target = this.index.get(near);
    }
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
      else
        swallowClick();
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
