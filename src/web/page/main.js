// Starts the page: the core's module, the picture sheets and the sounds together, then the
// device (its creation opens the store and the sounds), then the splash's PLAY brings it up.
// The keys go to the core as the browser names them; the core's one key rule does the rest.
// A part of the page that does not arrive ends the start with a message and "Try again".
import { Pictures, SEE_THROUGH_SHEET, fetchSheet, sheetUrl } from './Pictures.js';
import { Sounds } from './Sounds.js';
import { Store } from './Store.js';
import { Driver } from './Driver.js';
import { DeviceView } from './DeviceView.js';
import { Dialogs } from './Dialogs.js';
import { PageActions, notice } from './PageActions.js';
import { Gamepad } from './Gamepad.js';
import { Announcer } from './Announcer.js';
import { startCore } from './Core.js';

const SOUND_FILES = ['START.WAV', 'FISH.WAV', 'GOT.WAV'];

function loadFailed(why) {
  window.quillfinLoadFailed(why);
}

// One step of the progress sign under PLAY.
function progressed() {
  const bar = document.getElementById('LoadProgress');
  bar.value = Math.min(bar.max, bar.value + 1);
}

function catalogue(core) {
  const list = [];
  for (let i = 0; i < core._qf_element_count(); ++i) {
    const rect = (w) => core._qf_element_rect(i, w);
    list.push({
      name: core.UTF8ToString(core._qf_element_name(i)),
      hasPicture: core._qf_element_has_picture(i) === 1,
      seeThrough: core._qf_element_see_through(i) === 1,
      rect: { left: rect(0), top: rect(1), width: rect(2), height: rect(3) },
    });
  }
  return list;
}

// The browser's keys that must not also scroll the page or open its help.
const PAGE_KEYS = new Set(['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', ' ', 'F1', 'F2', 'F3', 'F4', 'F10', 'ContextMenu']);
const modifiers = (e) => (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0);

// The see-through pictures' sheet and the face and keys at the zoom the screen will show (as
// the page's head worked it out), asked for at once, beside the WebAssembly.
function askForSheets() {
  const zoom = Number(document.documentElement.dataset.pictureZoom) || 1;
  const seeThrough = fetchSheet(SEE_THROUGH_SHEET);
  const zoomed = new Map([[zoom, fetchSheet(sheetUrl(zoom))]]);
  for (const sheet of [seeThrough, ...zoomed.values()])
    sheet.catch(() => {});   // reported where it is awaited
  return { seeThrough, zoomed };
}

async function boot() {
  performance.mark('quillfin-boot');
  const sheets = askForSheets();
  const sounds = new Sounds('SOUND');
  const store = new Store();
  let view = null;
  let driver = null;
  let core = null;
  let deviceHasKeys = false;

  const afterInput = () => {
    if (view && driver && core._qf_take_changed())
      view.paint();
  };

  // The program ends once every box on the screen has been closed.
  const end = () => { if (driver) driver.stop(); dialogs.end(); };

  const dialogs = new Dialogs({
    play() {
      dialogs.closeSplash();
      view.show();
      performance.mark('quillfin-play');
    },
    menuItem(name) { runMenuItem(name); },
    // A key still down when another window takes the keyboard would never come up.
    keysTaken() {
      if (core && deviceHasKeys)
        core._qf_focus_lost();
      deviceHasKeys = false;
      afterInput();
    },
  });
  const actions = new PageActions(sounds, dialogs);
  if (sounds.silent)
    notice('This browser cannot play sound: Quillfin plays without it.');

  // What each item does in the browser; which key chooses which item is the core's.
  const runMenuItem = (name) => {
    const opens = core.ccall('qf_menu_document', 'string', ['string'], [name]);
    if (name === 'PM_1About')
      dialogs.showAbout();
    else if (opens)
      window.open(opens, '_blank', 'noopener');
    else if (name === 'PM_8Hiscore')
      core._qf_reset_hiscores();
    else if (name === 'PM_10Exit')
      setTimeout(end, 0);
    afterInput();
  };

  // A paused game (the core's rule): the face dimmed, a label in the band below the LCD; the
  // volume step (0 to 4) scales the sounds.
  let pausedLabel = null;
  const showPlay = (paused, volume) => {
    sounds.setVolume(volume / 4);
    if (!view)
      return;
    view.canvas.classList.toggle('paused', paused);
    if (paused && !pausedLabel) {
      pausedLabel = document.createElement('div');
      pausedLabel.id = 'Paused';
      pausedLabel.textContent = 'PAUSED \u2013 P to go on';
      document.body.append(pausedLabel);
    }
    if (pausedLabel) {
      pausedLabel.hidden = !paused;
      const box = view.canvas.getBoundingClientRect();
      const lcdRect = elements.find((e) => e.name === 'Im_SchermoTop').rect;
      const lcdBottom = (lcdRect.top + lcdRect.height) / 319;
      pausedLabel.style.left = `${box.left + box.width / 2}px`;
      pausedLabel.style.top = `${box.top + box.height * (lcdBottom + 1) / 2}px`;
    }
    const item = document.getElementById('PM_Pause');
    if (item)
      item.firstChild.textContent = paused ? 'Resume' : 'Pause';
  };

  // The menu's pause, beside the page's own items; greyed but in a game.
  const addPauseItem = (menu) => {
    const button = document.createElement('button');
    button.id = 'PM_Pause';
    button.type = 'button';
    const label = document.createElement('span');
    label.textContent = 'Pause';
    const kbd = document.createElement('kbd');
    kbd.textContent = 'P';
    button.append(label, kbd);
    button.addEventListener('click', () => { dialogs.closeMenu(); core._qf_toggle_pause(); afterInput(); });
    menu.insertBefore(button, menu.querySelector('#PM_Mute'));
    // The volume a step up or down, as Ctrl+Up and Ctrl+Down; the core keeps it.
    for (const [id, caption, key, step] of [['PM_Louder', 'Louder', 'Ctrl+Up', 1], ['PM_Quieter', 'Quieter', 'Ctrl+Down', -1]]) {
      const item = document.createElement('button');
      item.id = id;
      item.type = 'button';
      const text = document.createElement('span');
      text.textContent = caption;
      const shortcut = document.createElement('kbd');
      shortcut.textContent = key;
      item.append(text, shortcut);
      item.addEventListener('click', () => {
        dialogs.closeMenu();
        core._qf_set_volume(Math.max(0, Math.min(4, core._qf_volume() + step)));
        afterInput();
      });
      menu.insertBefore(item, menu.querySelector('#PM_Mute'));
    }
    new MutationObserver(() => {
      if (!menu.hidden)
        button.disabled = !core._qf_paused() && !core._qf_game_in_progress();
    }).observe(menu, { attributes: true, attributeFilter: ['hidden'] });
  };

  const webHost = {
    openSound: (channel, path) => sounds.open(channel, path),
    soundError: (channel) => sounds.error(channel),
    playSound: (channel, fromMs) => sounds.play(channel, fromMs),
    stopSound: (channel) => sounds.stop(channel),
    storeCount: () => store.count(),
    storeName: (i) => store.name(i),
    storeGet: (name) => store.get(name),
    storeSet: (name, text) => store.set(name, text),
    storeRemove: (name) => store.remove(name),
    beep: () => sounds.beep(),
    showErrorBox: (caption, text) => dialogs.showError(caption, text),
    // Queued like the desktop's quit request: the running handler finishes first.
    requestQuit: () => setTimeout(end, 0),
    moveBy: (dx, dy) => view.moveBy(dx, dy),
    openMenu: (atPointer) => {
      const box = view.canvas.getBoundingClientRect();
      const at = atPointer && view.menuAt ? view.menuAt : { x: box.left + box.width / 2, y: box.top + box.height / 2 };
      dialogs.openMenu(at.x, at.y);
    },
    menuCommand: (name) => runMenuItem(name),
    soundMuted: () => sounds.muted,
    setMuted: (muted) => actions.setMuted(muted),
    // Where the page has no sound output, the sound cannot come on: the switch keeps it off.
    unmute: () => {
      if (sounds.silent)
        return false;
      actions.setMuted(false);
      return true;
    },
    soundStaysOff: (note) => notice(note),
    armWake: (ms) => driver.arm(ms),
    playChanged: (paused, volume) => showPlay(paused, volume),
  };

  let elements;
  let announcer = null;
  try {
    if (typeof createQuillfinCore !== 'function')
      throw new Error('quillfin-core.js did not arrive.');
    // The sounds load and decode while the core starts and the pictures come in.
    const soundsLoaded = sounds.load(SOUND_FILES).then(() => { performance.mark('quillfin-sounds'); progressed(); });
    for (const sheet of [sheets.seeThrough, ...sheets.zoomed.values()])
      sheet.then(progressed, () => {});
    core = await startCore(webHost).catch((e) => {
      console.warn('quillfin-core:', e);
      throw new Error('quillfin-core.wasm did not arrive or is damaged.');
    });
    performance.mark('quillfin-core');
    sounds.check = (buffer) => {
      const bytes = new Uint8Array(buffer);
      const at = core._malloc(Math.max(1, bytes.length));
      core.HEAPU8.set(bytes, at);
      const refused = core.UTF8ToString(core._qf_wave_check(at, bytes.length));
      core._free(at);
      return refused;
    };
    progressed();
    elements = catalogue(core);
    const pictures = new Pictures(elements);
    await Promise.all([pictures.load(sheets.seeThrough, sheets.zoomed).then(() => performance.mark('quillfin-pictures')), soundsLoaded]);
    view = new DeviceView(document.getElementById('Form1'), core, elements, pictures, {
      afterInput,
      activated: () => dialogs.deviceActivated(),
    });
    dialogs.useCore(core);
    actions.toggle = () => { core._qf_toggle_mute(); afterInput(); };
    actions.addMenuItems(document.getElementById('PM_Menu'));
    addPauseItem(document.getElementById('PM_Menu'));
    announcer = new Announcer(document.getElementById('Reading'), core, elements);
  } catch (e) {
    loadFailed(e?.message || String(e));
    return;
  }
  const paint = view.paint.bind(view);
  view.paint = () => { paint(); announcer.update(); };

  driver = new Driver(core, () => { if (core._qf_take_changed()) view.paint(); });
  core._qf_start();
  view.paint();
  core._qf_take_changed();
  performance.mark('quillfin-device-ready');
  dialogs.ready();
  // The sound output opens once PLAY can be pressed, not before.
  setTimeout(() => sounds.wake(), 0);

  const withKeys = () => {
    deviceHasKeys = dialogs.deviceHasKeys();
    return deviceHasKeys;
  };
  // Controllers by the core's rule: the page says where a press may go (the splash's PLAY,
  // the device only while it has the keys, the open menu) and carries out what is not the
  // device's. Places: 0 nowhere, 1 the splash, 2 the device, 3 the menu.
  const padPlace = () => {
    const menu = document.getElementById('PM_Menu');
    if (!menu.hidden)
      return 3;
    if (dialogs.splashUp())
      return 1;
    return withKeys() ? 2 : 0;
  };
  const PAD_LEFT = 0, PAD_RIGHT = 1, PAD_PLAY = 4, PAD_MENU = 5;
  new Gamepad({
    pad: (index, x, bits) => core._qf_pad(index, x, bits),
    gone: (index) => core._qf_pad_gone(index),
    done: () => {
      const count = core._qf_pad_edges(padPlace());
      for (let i = 0; i < count; ++i) {
        const code = core._qf_pad_edge(i);
        if (code < 0)
          continue;   // the page's windows take presses only
        const action = Math.floor(code / 4), place = code % 4;
        if (place === 1 && action === PAD_PLAY)
          document.getElementById('Puls_Play').click();
        else if (place === 3 && (action === PAD_LEFT || action === PAD_RIGHT))
          dialogs.moveMenuFocus(action === PAD_LEFT ? -1 : 1);
        else if (place === 3 && action === PAD_PLAY)
          document.activeElement?.closest('#PM_Menu button')?.click();
        else if (place === 3 && action === PAD_MENU)
          dialogs.closeMenu();
      }
      afterInput();
    },
  });

  document.addEventListener('keydown', (e) => {
    if (actions.key(e) || dialogs.key(e)) {
      e.preventDefault();
      return;
    }
    if (!withKeys())
      return;
    if (PAGE_KEYS.has(e.key) || e.ctrlKey)
      e.preventDefault();
    // Auto-repeated presses reach the device too: the held arrow keeps its key down.
    core.ccall('qf_key_down', null, ['string', 'number', 'number'], [e.key, modifiers(e), e.repeat ? 1 : 0]);
    afterInput();
  });
  // Every other key reaches the device too, so that its release still clears the key latch.
  document.addEventListener('keyup', (e) => {
    if (!withKeys())
      return;
    core.ccall('qf_key_up', null, ['string', 'number'], [e.key, 0]);
    afterInput();
  });
  // A key held while the page loses the keyboard would never come up.
  window.addEventListener('blur', () => {
    core._qf_focus_lost();
    afterInput();
  });
  // A hidden tab's timers are slowed by the browser; catch up with what fell due at once.
  // Hidden, a game pauses and waits for the player (the clock goes on).
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) {
      core._qf_page_hidden();
      afterInput();
    } else {
      driver.wake();
    }
  });

  // Kept for offline use from now on (not on a page opened from a file).
  if ('serviceWorker' in navigator && window.isSecureContext)
    navigator.serviceWorker.register('sw.js').catch(() => {});
}

boot();
