// What the page adds around the device, by menu item and by key as on the desktop: the two
// text files in a new tab (F2, F3), the sound switched off (Ctrl+M, remembered), full screen
// (F11), and the menu from the keyboard (Shift+F10, the Menu key).

const MUTE_KEY = 'QuillfinMuted';

function byId(id) { return document.getElementById(id); }

// A short line at the foot of the page, for what the user should know but need not answer.
export function notice(text) {
  const el = byId('Notice');
  el.textContent = text;
  el.hidden = false;
}

export class PageActions {
  // sounds: the page's Sounds; dialogs: the page's Dialogs; menuAt(): where the keyboard's menu
  // opens, {x, y} in page pixels.
  constructor(sounds, dialogs, menuAt) {
    this.sounds = sounds;
    this.dialogs = dialogs;
    this.menuAt = menuAt;
    this.setMuted(this.remembered());
    const item = (id, action) => byId(id).addEventListener('click', () => { dialogs.closeMenu(); action(); });
    item('PM_3Readme', () => this.openText('readme.txt'));
    item('PM_4Whatsnew', () => this.openText('whatsnew.txt'));
    item('PM_Mute', () => this.setMuted(!this.sounds.muted, true));
    item('PM_Fullscreen', () => this.toggleFullscreen());
    // The browser's own menu would cover the page's, from the Menu key or a long press.
    document.addEventListener('contextmenu', (e) => { if (!e.target.closest?.('a')) e.preventDefault(); });
    const fullscreen = byId('PM_Fullscreen');
    if (!document.fullscreenEnabled)
      fullscreen.disabled = true;
    document.addEventListener('fullscreenchange', () => {
      fullscreen.setAttribute('aria-checked', String(Boolean(document.fullscreenElement)));
    });
  }

  remembered() {
    try {
      return window.localStorage.getItem(MUTE_KEY) === '1';
    } catch {
      return false;
    }
  }

  setMuted(muted, remember = false) {
    this.sounds.setMuted(muted);
    byId('PM_Mute').setAttribute('aria-checked', String(muted));
    if (!remember)
      return;
    try {
      window.localStorage.setItem(MUTE_KEY, muted ? '1' : '0');
    } catch {
      // Storage switched off: muted for this visit only.
    }
  }

  openText(file) { window.open(file, '_blank', 'noopener'); }

  toggleFullscreen() {
    if (document.fullscreenElement)
      document.exitFullscreen().catch(() => {});
    else if (document.fullscreenEnabled)
      document.documentElement.requestFullscreen().catch(() => notice('The browser did not allow full screen.'));
  }

  // The page's own keys; true when the key was one of them. deviceHasKeys: whether the device
  // window has the keyboard (the menu's shortcuts work only there, as on the desktop).
  key(e, deviceHasKeys) {
    if (e.repeat)
      return e.key === 'F11' || ((e.ctrlKey || e.metaKey) && e.key.toLowerCase() === 'm');
    if ((e.ctrlKey || e.metaKey) && !e.altKey && e.key.toLowerCase() === 'm') {
      this.setMuted(!this.sounds.muted, true);
      return true;
    }
    if (e.key === 'F11' && !e.ctrlKey && !e.altKey) {
      this.toggleFullscreen();
      return true;
    }
    if (!deviceHasKeys)
      return false;
    if (e.key === 'ContextMenu' || (e.key === 'F10' && e.shiftKey)) {
      const at = this.menuAt();
      this.dialogs.openMenu(at.x, at.y);
      return true;
    }
    if ((e.key === 'F2' || e.key === 'F3') && !e.shiftKey && !e.ctrlKey && !e.altKey) {
      this.openText(e.key === 'F2' ? 'readme.txt' : 'whatsnew.txt');
      return true;
    }
    return false;
  }
}
