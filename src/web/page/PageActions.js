// What the page adds around the device: the sound switched off (a menu item and, through the
// core's key rule, Ctrl+M; whether it is on, and what is remembered, is the core's sound switch)
// and full screen (a menu item and F11). The menu's own items and the other keys are the core's.

function byId(id) { return document.getElementById(id); }

// A short line at the foot of the page, for what the user should know but need not answer.
export function notice(text) {
  const el = byId('Notice');
  el.textContent = text;
  el.hidden = false;
}

export class PageActions {
  // sounds: the page's Sounds; dialogs: the page's Dialogs.
  constructor(sounds, dialogs) {
    this.sounds = sounds;
    this.dialogs = dialogs;
    this.toggle = () => {};   // the core's switch, once it has loaded
    // The browser's own menu would cover the page's, from the Menu key or a long press.
    document.addEventListener('contextmenu', (e) => { if (!e.target.closest?.('a')) e.preventDefault(); });
    document.addEventListener('fullscreenchange', () => {
      byId('PM_Fullscreen')?.setAttribute('aria-checked', String(Boolean(document.fullscreenElement)));
    });
  }

  // The page's two items, after the core's menu is in the page: checked items, each with its
  // key, in a group of their own after the documents.
  addMenuItems(menu) {
    const item = (id, caption, key, checked, action) => {
      const button = document.createElement('button');
      button.id = id;
      button.type = 'button';
      button.setAttribute('role', 'menuitemcheckbox');
      button.setAttribute('aria-checked', String(checked));
      const label = document.createElement('span');
      label.textContent = caption;
      const kbd = document.createElement('kbd');
      kbd.textContent = key;
      button.append(label, kbd);
      button.addEventListener('click', () => { this.dialogs.closeMenu(); action(); });
      return button;
    };
    const mute = item('PM_Mute', 'Mute', 'Ctrl+M', this.sounds.muted, () => this.toggleMute());
    const fullscreen = item('PM_Fullscreen', 'Full screen', 'F11', Boolean(document.fullscreenElement),
      () => this.toggleFullscreen());
    fullscreen.disabled = !document.fullscreenEnabled;
    const documents = menu.querySelector('#PM_4Whatsnew');
    const after = documents ? documents.nextElementSibling : null;
    menu.insertBefore(document.createElement('hr'), after);
    menu.insertBefore(mute, after);
    menu.insertBefore(fullscreen, after);
  }

  toggleMute() { this.toggle(); }

  // The sound output muted or not, as the core's switch says.
  setMuted(muted) {
    this.sounds.setMuted(muted);
    byId('PM_Mute')?.setAttribute('aria-checked', String(muted));
  }

  toggleFullscreen() {
    if (document.fullscreenElement)
      document.exitFullscreen().catch(() => {});
    else if (document.fullscreenEnabled)
      document.documentElement.requestFullscreen().catch(() => notice('The browser did not allow full screen.'));
  }

  // The page's own keys, which the desktop window has not; true when the key was one of them.
  key(e) {
    if (e.key !== 'F11' || e.ctrlKey || e.altKey || e.shiftKey || e.metaKey)
      return false;
    if (!e.repeat)
      this.toggleFullscreen();
    return true;
  }
}
