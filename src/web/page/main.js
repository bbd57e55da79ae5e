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
// The page's own readme (touch, keys, installing, offline) stands in for the desktop program's.
const PAGE_DOCUMENTS = { 'readme.txt': 'readme.html' };
// Where a game left mid-way (the page hidden, closed or reloaded) waits for the next page, as
// the core's save state in text; empty when there is none.
const SAVED_GAME = 'QuillfinSavedGame';

function loadFailed(why) {
  window.quillfinLoadFailed(why);
}

// One step of the progress sign under PLAY.
function progressed() {
  const bar = document.getElementById('LoadProgress');
  bar.value = Math.min(bar.max, bar.value + 1);
}

// The browser's keys that must not also scroll the page or open its help.
const PAGE_KEYS = new Set([
  'ArrowLeft',
  'ArrowRight',
  'ArrowUp',
  'ArrowDown',
  ' ',
  'F1',
  'F2',
  'F3',
  'F4',
  'F10',
  'ContextMenu',
]);
// Of the keys with Ctrl, the page takes only its own (Ctrl+M, mute): zoom, reload, find, print
// and the rest stay the browser's.
const PAGE_CTRL_KEYS = new Set(['m', 'M']);
const modifiers = (e) => ({ shift: e.shiftKey, control: e.ctrlKey, alt: e.altKey, meta: e.metaKey });

// The see-through pictures' sheet and the face and keys at the zoom the screen will show (as
// the page's head worked it out), asked for at once, beside the WebAssembly.
function askForSheets() {
  const zoom = Number(document.documentElement.dataset.pictureZoom) || 1;
  const seeThrough = fetchSheet(SEE_THROUGH_SHEET);
  const zoomed = new Map([[zoom, fetchSheet(sheetUrl(zoom))]]);
  for (const sheet of [seeThrough, ...zoomed.values()]) sheet.catch(() => {}); // reported where it is awaited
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
    if (view && driver && core.takeChanged()) view.paint();
  };

  // The program ends once every box on the screen has been closed.
  const end = () => {
    if (driver) driver.stop();
    dialogs.end();
  };

  const dialogs = new Dialogs({
    play() {
      dialogs.closeSplash();
      view.show();
      showPlay(core.paused(), core.volume());
      performance.mark('quillfin-play');
    },
    menuItem(name) {
      runMenuItem(name);
    },
    // A key still down when another window takes the keyboard would never come up.
    keysTaken() {
      if (core && deviceHasKeys) core.focusLost();
      deviceHasKeys = false;
      afterInput();
    },
  });
  const actions = new PageActions(sounds, dialogs, () => view?.recentre());
  if (sounds.silent) notice('This browser cannot play sound: Quillfin plays without it.');
  // A browser that keeps no data for the page (blocked, private, full) still plays: the best
  // scores last until the page is closed, and the page says so once, in words, instead of the
  // desktop's box about a registry value.
  const kept = new Map();
  let toldNotKept = false;
  const notKept = () => {
    if (toldNotKept) return;
    toldNotKept = true;
    notice('This browser keeps no data for this page: the best scores last only until it is closed.');
  };
  if (!store.storage) notKept();
  const storedNames = () => {
    const names = [];
    for (let i = 0; i < store.count(); ++i) {
      const name = store.name(i);
      if (name !== null) names.push(name);
    }
    for (const name of kept.keys()) if (!names.includes(name)) names.push(name);
    return names;
  };

  // What each item does in the browser; which key chooses which item is the core's.
  let documents = new Map(); // item name -> the document it opens ('' none), the core's
  const runMenuItem = (name) => {
    const opens = documents.get(name);
    if (name === 'PM_1About') dialogs.showAbout();
    else if (opens) window.open(PAGE_DOCUMENTS[opens] || opens, '_blank', 'noopener');
    else if (name === 'PM_8Hiscore') core.resetHiScores();
    else if (name === 'PM_10Exit') setTimeout(end, 0);
    afterInput();
  };

  // A paused game (the core's rule): the face dimmed, a label in the band below the LCD; the
  // volume step (0 to 4) scales the sounds.
  let pausedLabel = null;
  const showPlay = (paused, volume) => {
    sounds.setVolume(volume / 4);
    if (!view) return;
    view.canvas.classList.toggle('paused', paused);
    if (paused && !pausedLabel) {
      pausedLabel = document.createElement('div');
      pausedLabel.id = 'Paused';
      pausedLabel.textContent = 'PAUSED \u2013 P to go on';
      document.body.append(pausedLabel);
    }
    if (pausedLabel) {
      // A game brought back paused waits behind the splash: its label comes with the device.
      pausedLabel.hidden = !paused || dialogs.splashUp();
      const box = view.canvas.getBoundingClientRect();
      const lcdRect = elements.find((e) => e.name === 'Im_SchermoTop').rect;
      const lcdBottom = (lcdRect.top + lcdRect.height) / 319;
      pausedLabel.style.left = `${box.left + box.width / 2}px`;
      pausedLabel.style.top = `${box.top + (box.height * (lcdBottom + 1)) / 2}px`;
    }
    const item = document.getElementById('PM_Pause');
    if (item) item.firstChild.textContent = paused ? 'Resume' : 'Pause';
  };

  // The menu's pause, beside the page's own items; greyed but in a game.
  const addPauseItem = (menu) => {
    const button = document.createElement('button');
    button.id = 'PM_Pause';
    button.type = 'button';
    button.setAttribute('role', 'menuitem');
    const label = document.createElement('span');
    label.textContent = 'Pause';
    const kbd = document.createElement('kbd');
    kbd.textContent = 'P';
    button.append(label, kbd);
    button.addEventListener('click', () => {
      dialogs.closeMenu();
      core.togglePause();
      afterInput();
    });
    menu.insertBefore(button, menu.querySelector('#PM_Mute'));
    // The volume a step up or down, as Ctrl+Up and Ctrl+Down; the core keeps it.
    for (const [id, caption, key, step] of [
      ['PM_Louder', 'Louder', 'Ctrl+Up', 1],
      ['PM_Quieter', 'Quieter', 'Ctrl+Down', -1],
    ]) {
      const item = document.createElement('button');
      item.id = id;
      item.type = 'button';
      item.setAttribute('role', 'menuitem');
      const text = document.createElement('span');
      text.textContent = caption;
      const shortcut = document.createElement('kbd');
      shortcut.textContent = key;
      item.append(text, shortcut);
      item.addEventListener('click', () => {
        dialogs.closeMenu();
        core.stepVolume(step);
        afterInput();
      });
      menu.insertBefore(item, menu.querySelector('#PM_Mute'));
    }
    new MutationObserver(() => {
      if (!menu.hidden) button.disabled = !core.paused() && !core.gameInProgress();
    }).observe(menu, { attributes: true, attributeFilter: ['hidden'] });
  };

  const webHost = {
    openSound: (channel, path) => sounds.open(channel, path),
    soundError: (channel) => sounds.error(channel),
    playSound: (channel, fromMs) => sounds.play(channel, fromMs),
    stopSound: (channel) => sounds.stop(channel),
    // The browser's storage, or this visit's memory where the browser keeps nothing: the names
    // of both, and a value in memory before the one the browser may still hold.
    store: {
      count: () => storedNames().length,
      name: (i) => storedNames()[i] ?? null,
      get: (name) => (kept.has(name) ? kept.get(name) : store.get(name)),
      set: (name, text) => {
        if (store.set(name, text)) {
          kept.delete(name);
          return true;
        }
        kept.set(name, text);
        notKept();
        return true;
      },
      remove: (name) => {
        kept.delete(name);
        store.remove(name);
      },
    },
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
      if (sounds.silent) return false;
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
    if (typeof createQuillfinCore !== 'function') throw new Error('quillfin-core.js did not arrive.');
    // The sounds load and decode while the core starts and the pictures come in.
    const soundsLoaded = sounds.load(SOUND_FILES).then(() => {
      performance.mark('quillfin-sounds');
      progressed();
    });
    for (const sheet of [sheets.seeThrough, ...sheets.zoomed.values()]) sheet.then(progressed, () => {});
    core = await startCore().catch((e) => {
      console.warn('quillfin-core:', e);
      throw new Error('quillfin-core.wasm did not arrive or is damaged.');
    });
    performance.mark('quillfin-core');
    sounds.check = (buffer) => core.waveRefused(new Uint8Array(buffer));
    progressed();
    elements = core.catalogue();
    documents = new Map(core.menuItems().map((item) => [item.name, item.document]));
    const pictures = new Pictures(elements);
    await Promise.all([
      pictures.load(sheets.seeThrough, sheets.zoomed).then(() => performance.mark('quillfin-pictures')),
      soundsLoaded,
    ]);
    view = new DeviceView(document.getElementById('Form1'), core, elements, pictures, {
      afterInput,
      activated: () => dialogs.deviceActivated(),
      hint: (text) => notice(text),
    });
    dialogs.useCore(core);
    actions.toggle = () => {
      core.toggleMute();
      afterInput();
    };
    actions.addMenuItems(document.getElementById('PM_Menu'));
    addPauseItem(document.getElementById('PM_Menu'));
    dialogs.useMenuButton(document.getElementById('MenuButton'));
    announcer = new Announcer(document.getElementById('Reading'), core, elements);
  } catch (e) {
    loadFailed(e?.message || String(e));
    return;
  }
  const paint = view.paint.bind(view);
  view.paint = () => {
    paint();
    announcer.update();
  };

  driver = new Driver(core, () => {
    if (core.takeChanged()) view.paint();
  });
  core.start(webHost);
  // A game the last page left mid-way comes back paused; it is kept again when this page goes.
  const saved = store.get(SAVED_GAME);
  if (saved) {
    store.set(SAVED_GAME, '');
    core.resumeSavedGame(saved);
  }
  view.paint();
  core.takeChanged();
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
  // device's; the core carries out the device's own.
  const padPlace = () => {
    if (!document.getElementById('PM_Menu').hidden) return core.PadPlace.Menu;
    if (dialogs.splashUp()) return core.PadPlace.Splash;
    return withKeys() ? core.PadPlace.Device : core.PadPlace.Nowhere;
  };
  new Gamepad({
    pad: (index, state) => core.pad(index, state),
    gone: (index) => core.padGone(index),
    done: () => {
      const { PadAction, PadPlace } = core;
      for (const { action, pressed, place } of core.padEdges(padPlace())) {
        if (!pressed) continue; // the page's windows take presses only
        if (place === PadPlace.Splash && action === PadAction.Play) document.getElementById('Puls_Play').click();
        else if (place === PadPlace.Menu && (action === PadAction.Left || action === PadAction.Right))
          dialogs.moveMenuFocus(action === PadAction.Left ? -1 : 1);
        else if (place === PadPlace.Menu && action === PadAction.Play)
          document.activeElement?.closest('#PM_Menu button')?.click();
        else if (place === PadPlace.Menu && action === PadAction.Menu) dialogs.closeMenu();
      }
      afterInput();
    },
  });

  document.addEventListener('keydown', (e) => {
    if (actions.key(e) || dialogs.key(e)) {
      e.preventDefault();
      return;
    }
    if (!withKeys()) return;
    if (e.ctrlKey ? PAGE_CTRL_KEYS.has(e.key) && !e.altKey && !e.metaKey : PAGE_KEYS.has(e.key)) e.preventDefault();
    // Auto-repeated presses reach the device too: the held arrow keeps its key down.
    core.keyDown(e.key, modifiers(e), e.repeat);
    afterInput();
  });
  // Every other key reaches the device too, so that its release still clears the key latch.
  document.addEventListener('keyup', (e) => {
    if (!withKeys()) return;
    core.keyUp(e.key, false);
    afterInput();
  });
  // A key held while the page loses the keyboard would never come up.
  window.addEventListener('blur', () => {
    core.focusLost();
    afterInput();
  });
  // A hidden tab's timers are slowed by the browser; catch up with what fell due at once.
  // Hidden, a game in progress pauses and is kept for a reload or the next visit; closing or
  // reloading the page hides it first, and pagehide is the last word where it does not.
  const leave = () => {
    store.set(SAVED_GAME, core.pageHidden());
    afterInput();
  };
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) leave();
    else driver.wake();
  });
  window.addEventListener('pagehide', leave);

  // Kept for offline use from now on (not on a page opened from a file).
  if ('serviceWorker' in navigator && window.isSecureContext)
    navigator.serviceWorker.register('sw.js').then(offerUpdates, () => {});
}

// A new version waits beside the one running until the user asks for it: taking over a page in
// the middle of a game would mix two versions' files. Reload hands over and starts the new one.
function offerUpdates(registration) {
  const offer = () => {
    if (!registration.waiting || !navigator.serviceWorker.controller) return;
    const bar = document.getElementById('UpdateReady');
    bar.hidden = false;
    document.getElementById('UpdateReload').onclick = () => {
      navigator.serviceWorker.addEventListener('controllerchange', () => window.location.reload(), { once: true });
      registration.waiting?.postMessage('take-over');
    };
  };
  offer();
  registration.addEventListener('updatefound', () => {
    const worker = registration.installing;
    worker?.addEventListener('statechange', () => {
      if (worker.state === 'installed') offer();
    });
  });
}

boot();
