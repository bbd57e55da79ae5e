// Game controllers, read once a frame while one is connected, and forwarded raw to the core:
// the left stick's x axis and the buttons of the standard mapping that count. What they press,
// where, and the stick's thresholds are the core's rule, the desktop program's own.

// The standard mapping's buttons that count, by the names the core's controller state has.
const BUTTONS = [
  [14, 'dpadLeft'],
  [15, 'dpadRight'],
  [2, 'x'],
  [3, 'y'],
  [0, 'a'],
  [9, 'start'],
];

export class Gamepad {
  // forward.pad(index, {stickX, dpadLeft, dpadRight, x, y, a, start}) for each controller,
  // forward.gone(index) for one pulled out, then forward.done() once a frame's controllers are
  // all in.
  constructor(forward) {
    this.forward = forward;
    this.known = new Set();
    this.frame = null;
    window.addEventListener('gamepadconnected', () => this.start());
    window.addEventListener('gamepaddisconnected', () => this.poll());
    if (this.pads().length) this.start();
  }

  pads() {
    if (typeof navigator.getGamepads !== 'function') return [];
    try {
      return [...navigator.getGamepads()].filter(Boolean);
    } catch {
      return []; // not allowed in this document
    }
  }

  start() {
    if (this.frame === null) this.frame = requestAnimationFrame(() => this.poll());
  }

  poll() {
    this.frame = null;
    const pads = this.pads();
    const now = new Set();
    for (const pad of pads) {
      now.add(pad.index);
      const state = { stickX: Math.max(-32768, Math.min(32767, Math.round((pad.axes?.[0] ?? 0) * 32767))) };
      for (const [button, name] of BUTTONS) state[name] = Boolean(pad.buttons?.[button]?.pressed);
      this.forward.pad(pad.index, state);
    }
    for (const index of this.known) if (!now.has(index)) this.forward.gone(index);
    this.known = now;
    this.forward.done();
    if (pads.length) this.frame = requestAnimationFrame(() => this.poll());
  }
}
