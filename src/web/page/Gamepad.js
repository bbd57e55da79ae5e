// Game controllers, read once a frame while one is connected, and forwarded raw to the core:
// the left stick's x axis and the buttons of the standard mapping that count. What they press,
// where, and the stick's thresholds are the core's rule, the desktop program's own.

// The standard mapping's buttons, as the core numbers them: d-pad left and right, X, Y, A, Start.
const BUTTONS = [[14, 1], [15, 2], [2, 4], [3, 8], [0, 16], [9, 32]];

export class Gamepad {
  // forward.pad(index, stickX, buttons) for each controller, forward.gone(index) for one pulled
  // out, then forward.done() once a frame's controllers are all in.
  constructor(forward) {
    this.forward = forward;
    this.known = new Set();
    this.frame = null;
    window.addEventListener('gamepadconnected', () => this.start());
    window.addEventListener('gamepaddisconnected', () => this.poll());
    if (this.pads().length)
      this.start();
  }

  pads() {
    if (typeof navigator.getGamepads !== 'function')
      return [];
    try {
      return [...navigator.getGamepads()].filter(Boolean);
    } catch {
      return [];   // not allowed in this document
    }
  }

  start() {
    if (this.frame === null)
      this.frame = requestAnimationFrame(() => this.poll());
  }

  poll() {
    this.frame = null;
    const pads = this.pads();
    const now = new Set();
    for (const pad of pads) {
      now.add(pad.index);
      const x = Math.max(-32768, Math.min(32767, Math.round((pad.axes?.[0] ?? 0) * 32767)));
      let bits = 0;
      for (const [button, bit] of BUTTONS)
        bits |= pad.buttons?.[button]?.pressed ? bit : 0;
      this.forward.pad(pad.index, x, bits);
    }
    for (const index of this.known)
      if (!now.has(index))
        this.forward.gone(index);
    this.known = now;
    this.forward.done();
    if (pads.length)
      this.frame = requestAnimationFrame(() => this.poll());
  }
}
