// A game controller as the arrow keys: the d-pad's left and right and the left stick. A push
// is one press and its release one release, whatever the controller repeats in between: the
// device's one-move-per-press rule holds as with the keyboard. The controllers are read once a
// frame, and only while one is connected.

const DPAD_LEFT = 14;
const DPAD_RIGHT = 15;
// The stick counts as pushed beyond PUSH and as let go inside LET_GO, so that a stick resting
// near the edge does not chatter.
const PUSH = 0.5;
const LET_GO = 0.3;

export class Gamepad {
  // press(direction) and release(direction) with direction -1 (left) or +1 (right).
  constructor(press, release) {
    this.press = press;
    this.release = release;
    this.held = 0; // the direction pushed now: -1, 0 or +1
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

  direction(pad) {
    const pressed = (b) => Boolean(pad.buttons?.[b]?.pressed);
    if (pressed(DPAD_LEFT) !== pressed(DPAD_RIGHT)) return pressed(DPAD_LEFT) ? -1 : 1;
    const x = pad.axes?.[0] ?? 0;
    const beyond = this.held !== 0 && Math.sign(x) === this.held ? LET_GO : PUSH;
    return Math.abs(x) > beyond ? Math.sign(x) : 0;
  }

  poll() {
    this.frame = null;
    const pads = this.pads();
    let now = 0;
    for (const pad of pads) {
      now = this.direction(pad);
      if (now) break;
    }
    if (now !== this.held) {
      if (this.held) this.release(this.held);
      this.held = now;
      if (now) this.press(now);
    }
    if (pads.length) this.frame = requestAnimationFrame(() => this.poll());
  }
}
