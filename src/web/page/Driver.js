// The page's one timer for the device's timers, armed as the core's wake-up driver asks
// (webHost.armWake); when it goes off the core runs what is due. Between events the page does no
// work at all.

export class Driver {
  // afterEvents() runs after each wake, to show what the timers changed.
  constructor(core, afterEvents) {
    this.core = core;
    this.afterEvents = afterEvents;
    this.timer = null;
  }

  // ms from now, or < 0 for no wake.
  arm(ms) {
    this.disarm();
    if (ms >= 0) this.timer = setTimeout(() => this.wake(), ms);
  }

  // Also when a hidden tab is shown again: what fell due while the browser held the timer back
  // runs at once.
  wake() {
    this.disarm();
    this.core.wake();
    this.afterEvents();
  }

  stop() {
    this.core.stopWakes();
  }

  disarm() {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
  }
}
