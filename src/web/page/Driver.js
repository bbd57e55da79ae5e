// Runs the device's timers from the page: one setTimeout for the scheduler's next due
// moment and nothing else. Between events the page does no work at all.

export class Driver {
  constructor(core, afterEvents) {
    this.core = core;
    this.afterEvents = afterEvents;
    this.timer = null;
    this.armedFor = null;
    this.stopped = false;
  }

  // Re-arms for the scheduler's present plan; call after anything that may switch a timer.
  sync() {
    if (this.stopped)
      return;
    const due = this.core._qf_next_due();
    if (due < 0) {
      this.disarm();
      return;
    }
    if (this.timer !== null && this.armedFor === due)
      return;
    this.disarm();
    const wait = Math.max(0, due - this.core._qf_now());
    this.armedFor = due;
    this.timer = setTimeout(() => this.wake(), wait);
  }

  wake() {
    this.timer = null;
    this.armedFor = null;
    // An early wake (the device counts whole milliseconds) fires nothing and re-arms.
    this.core._qf_run_due();
    this.afterEvents();
    this.sync();
  }

  // Runs whatever fell due while the browser held the timer back (a hidden tab).
  catchUp() {
    if (this.stopped)
      return;
    this.disarm();
    this.wake();
  }

  disarm() {
    if (this.timer !== null)
      clearTimeout(this.timer);
    this.timer = null;
    this.armedFor = null;
  }

  stop() {
    this.disarm();
    this.stopped = true;
  }
}
