// The browser's local storage for the best scores: names, and their text. Reading a number,
// matching names whatever their letter case and which score beats the stored best are the
// core's rules; this file only reads and writes.

export class Store {
  constructor() {
    try {
      const s = window.localStorage;
      s.getItem('HiScoreA');
      this.storage = s;
    } catch {
      this.storage = null; // storage switched off: the scores start at 0, as on a first run
    }
  }

  count() {
    return this.storage ? this.storage.length : 0;
  }
  name(i) {
    return this.storage ? this.storage.key(i) : null;
  }
  get(name) {
    return this.storage ? this.storage.getItem(name) : null;
  }

  // False when the browser refuses the write (storage off or full).
  set(name, text) {
    if (!this.storage) return false;
    try {
      this.storage.setItem(name, text);
      return true;
    } catch {
      return false;
    }
  }

  // A copy of a value under another letter case, dropped once the value is written.
  remove(name) {
    if (this.storage) {
      try {
        this.storage.removeItem(name);
      } catch {
        // storage switched off since: nothing is left to remove
      }
    }
  }
}
