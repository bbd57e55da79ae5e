// The best scores in the browser's local storage, as text values like the desktop store.
// Names match without regard to letter case (the device reads "HiscoreA" and writes
// "HiScoreA"); a value that exists keeps the name it was first written under.

export class Store {
  constructor() { this.storage = null; }

  create() {
    try {
      const s = window.localStorage;
      s.getItem('HiScoreA');
      this.storage = s;
    } catch {
      this.storage = null;   // storage switched off: the scores start at 0, as on a first run
    }
  }

  nameOf(ident) {
    const wanted = ident.toLowerCase();
    for (let i = 0; i < this.storage.length; ++i) {
      const k = this.storage.key(i);
      if (k !== null && k.toLowerCase() === wanted)
        return k;
    }
    return null;
  }

  read(ident) {
    if (!this.storage)
      return null;
    const name = this.nameOf(ident);
    return name === null ? null : this.storage.getItem(name);
  }

  // False when the browser refuses the write (storage off or full).
  write(ident, text) {
    if (!this.storage)
      this.create();
    if (!this.storage)
      return false;
    try {
      this.storage.setItem(this.nameOf(ident) ?? ident, text);
      return true;
    } catch {
      return false;
    }
  }
}
