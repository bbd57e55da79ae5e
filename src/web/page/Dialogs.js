// The page's small windows over the device: the splash with PLAY, the about window, the
// pop-up menu, the error box and the notice that the program has ended. They are kept inside
// what the user sees of the page.
import { room } from './Viewport.js';

function byId(id) { return document.getElementById(id); }

function clampInto(el, left, top) {
  const w = el.offsetWidth;
  const h = el.offsetHeight;
  const space = room();
  el.style.left = `${Math.max(0, Math.min(left, space.width - w))}px`;
  el.style.top = `${Math.max(0, Math.min(top, space.height - h))}px`;
}

export class Dialogs {
  // actions: play(), about(), resetHiScores(), focusChanged()
  constructor(actions) {
    this.actions = actions;
    this.splash = byId('SplashForm');
    this.about = byId('AboutForm');
    this.menu = byId('PM_Menu');
    this.errorBox = byId('ErrorBox');
    this.ended = byId('Ended');
    this.errors = [];
    this.endPending = false;
    this.aboutPlaced = false;
    this.aboutFocused = false;

    byId('Puls_Play').addEventListener('click', () => this.actions.play());
    byId('AboutClose').addEventListener('click', () => this.closeAbout());
    this.about.addEventListener('pointerdown', () => { this.aboutFocused = true; });
    this.dragByCaption(this.about);
    byId('PM_1About').addEventListener('click', () => { this.closeMenu(); this.showAbout(); });
    byId('PM_8Hiscore').addEventListener('click', () => { this.closeMenu(); this.actions.resetHiScores(); });
    document.addEventListener('pointerdown', (e) => {
      if (!this.menu.hidden && !this.menu.contains(e.target))
        this.closeMenu();
    }, true);
    byId('ErrorOk').addEventListener('click', () => this.nextError());
    byId('StartAgain').addEventListener('click', () => window.location.reload());
  }

  centre(el) {
    const space = room();
    el.style.left = `${Math.max(0, Math.floor((space.width - el.offsetWidth) / 2))}px`;
    el.style.top = `${Math.max(0, Math.floor((space.height - el.offsetHeight) / 2))}px`;
  }

  ready() {
    const play = byId('Puls_Play');
    play.disabled = false;
    byId('LoadProgress').hidden = true;
  }

  splashUp() { return !this.splash.hidden; }

  closeSplash() { this.splash.hidden = true; }

  // Shows the about window, in front; it takes the keyboard until the device is pressed.
  showAbout() {
    this.about.hidden = false;
    if (!this.aboutPlaced) {
      this.about.style.left = '0px';
      this.about.style.top = '0px';
      this.aboutPlaced = true;
    }
    this.about.style.zIndex = '5';
    this.aboutFocused = true;
    byId('AboutClose').focus();
  }

  closeAbout() {
    this.about.hidden = true;
    this.aboutFocused = false;
  }

  deviceActivated() { this.aboutFocused = false; }

  openMenu(x, y) {
    this.menu.hidden = false;
    clampInto(this.menu, x, y);
    byId('PM_1About').focus();
  }

  closeMenu() { this.menu.hidden = true; }

  // Whether the device window has the keyboard.
  deviceHasKeys() {
    return this.splash.hidden && this.menu.hidden && this.errorBox.hidden && !this.aboutFocused && this.ended.hidden;
  }

  // Handles the keys of the page's own windows; true when the key was theirs.
  key(e) {
    if (!this.errorBox.hidden) {
      if (e.key === 'Enter' || e.key === 'Escape' || e.key === ' ') this.nextError();
      return true;
    }
    if (!this.menu.hidden) {
      if (e.key === 'Escape') this.closeMenu();
      else if (e.key === 'ArrowDown' || e.key === 'ArrowUp') this.moveMenuFocus(e.key === 'ArrowDown' ? 1 : -1);
      else if (e.key === 'F1') { this.closeMenu(); this.showAbout(); }
      else return false;
      return true;
    }
    if (this.aboutFocused && !this.about.hidden) {
      if (e.key === 'Escape') { this.closeAbout(); return true; }
      return false;
    }
    // PLAY is the splash's one button: Return and Space press it wherever the focus is, but
    // on one of its links, which they open.
    if (!this.splash.hidden && (e.key === 'Enter' || e.key === ' ') && !e.target.closest?.('a')) {
      if (!byId('Puls_Play').disabled)
        this.actions.play();
      return true;
    }
    if (this.splash.hidden && e.key === 'F1') {
      this.showAbout();
      return true;
    }
    return false;
  }

  moveMenuFocus(step) {
    const items = [...this.menu.querySelectorAll('button')];
    const at = items.indexOf(document.activeElement);
    items[(at + step + items.length) % items.length].focus();
  }

  // A modal box; the boxes queue up, and each waits for its OK.
  showError(caption, text) {
    this.errors.push({ caption, text });
    if (this.errorBox.hidden)
      this.nextError(true);
  }

  nextError(first = false) {
    if (!first)
      this.errors.shift();
    const next = this.errors[0];
    if (!next) {
      this.errorBox.hidden = true;
      if (this.endPending)
        this.showEnded();
      return;
    }
    byId('ErrorCaption').textContent = next.caption;
    byId('ErrorText').textContent = next.text;
    this.errorBox.hidden = false;
    this.centre(this.errorBox);
    byId('ErrorOk').focus();
  }

  // The program ends once every box on the screen has been closed.
  end() {
    this.endPending = true;
    if (this.errorBox.hidden)
      this.showEnded();
  }

  showEnded() {
    for (const el of [this.splash, this.about, this.menu])
      el.hidden = true;
    document.getElementById('Form1').hidden = true;
    this.ended.hidden = false;
  }

  dragByCaption(win) {
    const caption = win.querySelector('.caption');
    let from = null;
    caption.addEventListener('pointerdown', (e) => {
      if (e.button !== 0 || e.target.closest('button'))
        return;
      from = { x: e.clientX - win.offsetLeft, y: e.clientY - win.offsetTop };
      caption.setPointerCapture(e.pointerId);
    });
    caption.addEventListener('pointermove', (e) => {
      if (from)
        clampInto(win, e.clientX - from.x, e.clientY - from.y);
    });
    caption.addEventListener('pointerup', () => { from = null; });
  }
}
