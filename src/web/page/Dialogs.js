// The page's small windows over the device: the splash with PLAY, the about window, the
// pop-up menu, the error box and the notice that the program has ended. Their words, the
// menu's items and where the windows go are the core's (see useCore); this file is the DOM.
// They are kept inside what the user sees of the page.
import { room } from './Viewport.js';

function byId(id) {
  return document.getElementById(id);
}

function clampInto(el, left, top) {
  const w = el.offsetWidth;
  const h = el.offsetHeight;
  const space = room();
  el.style.left = `${Math.max(0, Math.min(left, space.width - w))}px`;
  el.style.top = `${Math.max(0, Math.min(top, space.height - h))}px`;
}

export class Dialogs {
  // actions: play(), menuItem(name), keysTaken()
  constructor(actions) {
    this.actions = actions;
    this.splash = byId('SplashForm');
    this.about = byId('AboutForm');
    this.menu = byId('PM_Menu');
    this.errorBox = byId('ErrorBox');
    this.ended = byId('Ended');
    this.errors = [];
    this.endPending = false;
    this.aboutFocused = false;

    byId('Puls_Play').addEventListener('click', () => this.actions.play());
    byId('AboutClose').addEventListener('click', () => this.closeAbout());
    this.about.addEventListener('pointerdown', () => {
      this.aboutFocused = true;
    });
    this.dragByCaption(this.about);
    document.addEventListener(
      'pointerdown',
      (e) => {
        if (!this.menu.hidden && !this.menu.contains(e.target)) this.closeMenu();
      },
      true,
    );
    byId('ErrorOk').addEventListener('click', () => this.nextError());
    byId('StartAgain').addEventListener('click', () => window.location.reload());
  }

  // Until the core has loaded, the splash is placed by the same rule written here; afterwards
  // every window is placed by the core's.
  centre(el) {
    const w = el.offsetWidth;
    const h = el.offsetHeight;
    const space = room();
    const areaW = Math.floor(space.width);
    const areaH = Math.floor(space.height);
    const at = this.core
      ? this.core.centred({ width: areaW, height: areaH }, { width: w, height: h })
      : { x: Math.max(0, Math.floor((areaW - w) / 2)), y: Math.max(0, Math.floor((areaH - h) / 2)) };
    el.style.left = `${at.x}px`;
    el.style.top = `${at.y}px`;
  }

  // The core's texts and menu, once it has loaded: the about lines and the menu's items, each
  // named as the desktop's, with its caption, its shortcut and whether it can be chosen.
  useCore(core) {
    this.core = core;
    const client = this.about.querySelector('.client');
    core.texts().aboutLines.forEach(({ question, answer }, i) => {
      const line = document.createElement('div');
      line.className = 'line';
      line.style.top = `${104 + 24 * i}px`;
      const q = document.createElement('span');
      q.textContent = question;
      const a = document.createElement('b');
      a.textContent = answer;
      line.append(q, a);
      client.append(line);
    });
    this.menu.replaceChildren();
    for (const { name, caption, shortcut: key, enabled, isDefault } of core.menuItems()) {
      if (!caption) {
        const hr = document.createElement('hr');
        hr.id = name;
        this.menu.append(hr);
        continue;
      }
      const item = document.createElement('button');
      item.id = name;
      item.type = 'button';
      item.setAttribute('role', 'menuitem');
      item.disabled = !enabled;
      item.classList.toggle('default', isDefault);
      const label = document.createElement('span');
      label.textContent = caption.replace('&', '');
      item.append(label);
      if (key) {
        const kbd = document.createElement('kbd');
        kbd.textContent = key;
        item.append(kbd);
      }
      item.addEventListener('click', () => {
        this.closeMenu();
        this.actions.menuItem(name);
      });
      this.menu.append(item);
    }
  }

  ready() {
    const play = byId('Puls_Play');
    play.disabled = false;
    byId('LoadProgress').hidden = true;
  }

  splashUp() {
    return !this.splash.hidden;
  }

  closeSplash() {
    this.splash.hidden = true;
    // The menu button comes with the device (where the page shows it at all).
    document.body.classList.add('playing');
  }

  // The button that opens the menu where no right button does: below itself, in the corner.
  useMenuButton(button) {
    this.menuButton = button;
    button.addEventListener('click', () => {
      if (!this.menu.hidden) {
        this.closeMenu();
        return;
      }
      const box = button.getBoundingClientRect();
      this.openMenu(box.right, box.bottom + 2);
    });
    // Its press must not close the menu before its click toggles it.
    button.addEventListener('pointerdown', (e) => e.stopPropagation(), true);
  }

  // Shows the about window, in front; it takes the keyboard until the device is pressed.
  showAbout() {
    this.about.hidden = false;
    // The core's rule: at the corner the first time, afterwards where it was left.
    const core = this.core;
    const at = core.aboutShown({
      x: parseInt(this.about.style.left, 10) || 0,
      y: parseInt(this.about.style.top, 10) || 0,
    });
    this.about.style.left = `${at.x}px`;
    this.about.style.top = `${at.y}px`;
    this.about.style.zIndex = '5';
    this.aboutFocused = true;
    this.actions.keysTaken();
    byId('AboutClose').focus();
  }

  closeAbout() {
    this.about.hidden = true;
    this.aboutFocused = false;
  }

  deviceActivated() {
    this.aboutFocused = false;
  }

  openMenu(x, y) {
    this.menu.hidden = false;
    this.menuButton?.setAttribute('aria-expanded', 'true');
    clampInto(this.menu, x, y);
    this.menu.querySelector('button:not([disabled])')?.focus();
    this.actions.keysTaken();
  }

  closeMenu() {
    this.menu.hidden = true;
    this.menuButton?.setAttribute('aria-expanded', 'false');
  }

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
      else if (e.key === 'Home' || e.key === 'End') this.menuFocusTo(e.key === 'Home' ? 0 : -1);
      else return false;
      return true;
    }
    if (this.aboutFocused && !this.about.hidden) {
      if (e.key === 'Escape') {
        this.closeAbout();
        return true;
      }
      return false;
    }
    // PLAY is the splash's one button: Return and Space press it wherever the focus is, but
    // on one of its links, which they open (Return by the browser itself, Space here, as a
    // button would take it).
    if (!this.splash.hidden && (e.key === 'Enter' || e.key === ' ')) {
      const link = e.target.closest?.('a');
      if (link) {
        if (e.key !== ' ') return false;
        if (!e.repeat) link.click();
        return true;
      }
      if (!byId('Puls_Play').disabled) this.actions.play();
      return true;
    }
    return false;
  }

  // The first (0) or last (-1) item that can be chosen.
  menuFocusTo(at) {
    const items = [...this.menu.querySelectorAll('button:not([disabled])')];
    items.at(at)?.focus();
  }

  moveMenuFocus(step) {
    const items = [...this.menu.querySelectorAll('button:not([disabled])')];
    const at = items.indexOf(document.activeElement);
    items[(at + step + items.length) % items.length].focus();
  }

  // A modal box; the boxes queue up, and each waits for its OK.
  showError(caption, text) {
    this.errors.push({ caption, text });
    if (this.errorBox.hidden) this.nextError(true);
  }

  nextError(first = false) {
    if (!first) this.errors.shift();
    const next = this.errors[0];
    if (!next) {
      this.errorBox.hidden = true;
      if (this.endPending) this.showEnded();
      return;
    }
    byId('ErrorCaption').textContent = next.caption;
    byId('ErrorText').textContent = next.text;
    this.errorBox.hidden = false;
    this.centre(this.errorBox);
    this.actions.keysTaken();
    byId('ErrorOk').focus();
  }

  // The program ends once every box on the screen has been closed.
  end() {
    this.endPending = true;
    if (this.errorBox.hidden) this.showEnded();
  }

  showEnded() {
    for (const el of [this.splash, this.about, this.menu]) el.hidden = true;
    document.body.classList.remove('playing');
    document.getElementById('Form1').hidden = true;
    this.ended.hidden = false;
  }

  dragByCaption(win) {
    const caption = win.querySelector('.caption');
    let from = null;
    caption.addEventListener('pointerdown', (e) => {
      if (e.button !== 0 || e.target.closest('button')) return;
      from = { x: e.clientX - win.offsetLeft, y: e.clientY - win.offsetTop };
      caption.setPointerCapture(e.pointerId);
    });
    caption.addEventListener('pointermove', (e) => {
      if (from) clampInto(win, e.clientX - from.x, e.clientY - from.y);
    });
    caption.addEventListener('pointerup', () => {
      from = null;
    });
  }
}
