// What the page adds around the device: the sound switched off (a menu item and, through the
// core's key rule, Ctrl+M; whether it is on, and what is remembered, is the core's sound switch),
// full screen (a menu item and F11) and bringing the device back to the middle (a menu item).
// The menu's own items and the other keys are the core's.

function byId(id) {
  return document.getElementById(id);
}

// How long a notice stays, in ms: long enough to read two lines, short enough not to sit on
// the device for the rest of the visit.
export const NOTICE_MS = 8000;
let noticeTimer = 0;

// A short line at the foot of the page, for what the user should know but need not answer. It
// goes by itself, or at a tap on it.
export function notice(text) {
  const el = byId('Notice');
  el.textContent = text;
  el.hidden = false;
  clearTimeout(noticeTimer);
  noticeTimer = setTimeout(() => {
    el.hidden = true;
  }, NOTICE_MS);
  el.onclick = () => {
    clearTimeout(noticeTimer);
    el.hidden = true;
  };
}

export class PageActions {
  // sounds: the page's Sounds; dialogs: the page's Dialogs; centre(): the device back in the
  // middle of the page.
  constructor(sounds, dialogs, centre) {
    this.sounds = sounds;
    this.dialogs = dialogs;
    this.toggle = () => {}; // the core's switch, once it has loaded
    this.centre = centre;
    // The browser's own menu would cover the page's, from the Menu key or a long press.
    document.addEventListener('contextmenu', (e) => {
      if (!e.target.closest?.('a')) e.preventDefault();
    });
    document.addEventListener('fullscreenchange', () => {
      byId('PM_Fullscreen')?.setAttribute('aria-checked', String(Boolean(document.fullscreenElement)));
    });
  }

  // The page's items, after the core's menu is in the page, in a group of their own after the
  // documents: two checked items, each with its key, and the device back to the middle.
  addMenuItems(menu) {
    const item = (id, caption, key, checked, action) => {
      const button = document.createElement('button');
      button.id = id;
      button.type = 'button';
      button.setAttribute('role', checked === null ? 'menuitem' : 'menuitemcheckbox');
      if (checked !== null) button.setAttribute('aria-checked', String(checked));
      const label = document.createElement('span');
      label.textContent = caption;
      button.append(label);
      if (key) {
        const kbd = document.createElement('kbd');
        kbd.textContent = key;
        button.append(kbd);
      }
      button.addEventListener('click', () => {
        this.dialogs.closeMenu();
        action();
      });
      return button;
    };
    const mute = item('PM_Mute', 'Mute', 'Ctrl+M', this.sounds.muted, () => this.toggleMute());
    const fullscreen = item('PM_Fullscreen', 'Full screen', 'F11', Boolean(document.fullscreenElement), () =>
      this.toggleFullscreen(),
    );
    fullscreen.disabled = !document.fullscreenEnabled;
    const centre = item('PM_Centre', 'Centre the device', '', null, () => this.centre());
    const documents = menu.querySelector('#PM_4Whatsnew');
    const after = documents ? documents.nextElementSibling : null;
    menu.insertBefore(document.createElement('hr'), after);
    menu.insertBefore(mute, after);
    menu.insertBefore(fullscreen, after);
    menu.insertBefore(centre, after);
  }

  toggleMute() {
    this.toggle();
  }

  // The sound output muted or not, as the core's switch says.
  setMuted(muted) {
    this.sounds.setMuted(muted);
    byId('PM_Mute')?.setAttribute('aria-checked', String(muted));
  }

  toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (document.fullscreenEnabled)
      document.documentElement.requestFullscreen().catch(() => notice('The browser did not allow full screen.'));
  }

  // The page's own keys, which the desktop window has not; true when the key was one of them.
  key(e) {
    if (e.key !== 'F11' || e.ctrlKey || e.altKey || e.shiftKey || e.metaKey) return false;
    if (!e.repeat) this.toggleFullscreen();
    return true;
  }
}
