// Starts the page: the core's module, the picture sheets and the sounds together, then the
// device (its creation opens the store and the sounds), then the splash's PLAY brings it up.
// A part of the page that does not arrive ends the start with a message and "Try again".
import { Pictures, fetchSheet, sheetUrl, MAX_PICTURE_ZOOM } from './Pictures.js';
import { Sounds } from './Sounds.js';
import { Store } from './Store.js';
import { Driver } from './Driver.js';
import { DeviceView, VK_LEFT, VK_RIGHT } from './DeviceView.js';
import { Dialogs } from './Dialogs.js';
import { room, chooseZoom, pictureZoom } from './Viewport.js';
import { PageActions, notice } from './PageActions.js';
import { Gamepad } from './Gamepad.js';
import { Announcer } from './Announcer.js';

const SOUND_FILES = ['START.WAV', 'FISH.WAV', 'GOT.WAV'];
const DEVICE_WIDTH = 611;
const DEVICE_HEIGHT = 319;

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
      kind: core._qf_element_kind(i),
      rect: { left: rect(0), top: rect(1), width: rect(2), height: rect(3) },
    });
  }
  return list;
}

// The sheets at 1x and at the zoom the screen will show, asked for at once, beside the
// WebAssembly.
function askForSheets() {
  const zoom = pictureZoom(chooseZoom(room(), window.devicePixelRatio || 1, DEVICE_WIDTH, DEVICE_HEIGHT), MAX_PICTURE_ZOOM);
  const sheets = new Map();
  for (const z of new Set([1, zoom])) {
    const sheet = fetchSheet(sheetUrl('pictures', z));
    sheet.catch(() => {});   // reported where it is awaited
    sheets.set(z, sheet);
  }
  return sheets;
}

async function boot() {
  const sheets = askForSheets();
  const sounds = new Sounds('SOUND');
  const store = new Store();
  let view = null;
  let driver = null;
  const held = new Set();

  const afterInput = () => {
    if (view && driver && driver.core._qf_take_changed())
      view.paint();
    if (driver)
      driver.sync();
  };

  const dialogs = new Dialogs({
    play() {
      dialogs.closeSplash();
      view.show();
      performance.mark('quillfin-play');
    },
    resetHiScores() { driver.core._qf_reset_hiscores(); afterInput(); },
  });
  const actions = new PageActions(sounds, dialogs, () => {
    const box = document.getElementById('Form1').getBoundingClientRect();
    return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
  });
  if (sounds.silent)
    notice('This browser cannot play sound: Quillfin plays without it.');

  const webHost = {
    openSound: (channel, path) => sounds.open(channel, path),
    soundError: (channel) => sounds.error(channel),
    playSound: (channel, fromMs) => sounds.play(channel, fromMs),
    stopSound: (channel) => sounds.stop(channel),
    storeCreate: () => store.create(),
    storeRead: (ident) => store.read(ident),
    storeWrite: (ident, text) => store.write(ident, text),
    beep: () => sounds.beep(),
    showErrorBox: (caption, text) => dialogs.showError(caption, text),
    // Queued like the desktop's quit request: the running handler finishes first.
    requestQuit: () => setTimeout(() => { if (driver) driver.stop(); dialogs.end(); }, 0),
  };

  let core;
  let elements;
  let announcer = null;
  try {
    if (typeof createQuillfinCore !== 'function')
      throw new Error('quillfin-core.js did not arrive.');
    // The sounds load and decode while the core starts and the pictures come in.
    const soundsLoaded = sounds.load(SOUND_FILES).then(progressed);
    for (const sheet of sheets.values())
      sheet.then(progressed, () => {});
    core = await createQuillfinCore({
      webHost,
      // The runtime's own reasons are for its developers; the user gets ours.
      print: () => {},
      printErr: () => {},
    }).catch((e) => {
      console.warn('quillfin-core:', e);
      throw new Error('quillfin-core.wasm did not arrive or is damaged.');
    });
    progressed();
    elements = catalogue(core);
    const pictures = new Pictures(elements, 'pictures');
    await Promise.all([pictures.load(sheets), soundsLoaded]);
    view = new DeviceView(document.getElementById('Form1'), core, elements, pictures, {
      afterInput,
      openMenu: (x, y) => dialogs.openMenu(x, y),
      activated: () => dialogs.deviceActivated(),
    });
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
  driver.sync();
  performance.mark('quillfin-device-ready');
  dialogs.ready();

  const virtualKey = (e) => (e.key === 'ArrowLeft' ? VK_LEFT : e.key === 'ArrowRight' ? VK_RIGHT : 0);
  const press = (vk) => {
    if (!dialogs.deviceHasKeys() || held.has(vk))
      return;
    held.add(vk);
    view.keyDown(vk);
  };
  const release = (vk) => {
    if (held.delete(vk))
      view.keyUp(vk);
  };
  new Gamepad((d) => press(d < 0 ? VK_LEFT : VK_RIGHT), (d) => release(d < 0 ? VK_LEFT : VK_RIGHT));

  document.addEventListener('keydown', (e) => {
    if (actions.key(e, dialogs.deviceHasKeys()) || dialogs.key(e)) {
      e.preventDefault();
      return;
    }
    if (!dialogs.deviceHasKeys())
      return;
    const vk = virtualKey(e);
    if (vk || e.key === 'ArrowUp' || e.key === 'ArrowDown' || e.key === ' ')
      e.preventDefault();
    // One move per press: the keyboard's auto-repeat is not a press.
    if (e.repeat)
      return;
    held.add(vk);
    view.keyDown(vk);
  });
  // Every other key reaches the device as 0, so that its release still clears the key latch.
  document.addEventListener('keyup', (e) => {
    const vk = virtualKey(e);
    if (!held.delete(vk))
      return;
    view.keyUp(vk);
  });
  // A key held while the page loses the keyboard would never come up.
  window.addEventListener('blur', () => {
    for (const vk of held)
      view.keyUp(vk);
    held.clear();
  });
  // A hidden tab's timers are slowed by the browser; catch up with what fell due at once.
  document.addEventListener('visibilitychange', () => { if (!document.hidden) driver.catchUp(); });

  // Kept for offline use from now on (not on a page opened from a file).
  if ('serviceWorker' in navigator && window.isSecureContext)
    navigator.serviceWorker.register('sw.js').catch(() => {});
}

boot();
