// Starts the page: the core's module, the pictures and the sounds together, then the device
// (its creation opens the store and the sounds), then the splash's PLAY brings it up.
import { Pictures } from './Pictures.js';
import { Sounds } from './Sounds.js';
import { Store } from './Store.js';
import { Driver } from './Driver.js';
import { DeviceView, VK_LEFT, VK_RIGHT } from './DeviceView.js';
import { Dialogs } from './Dialogs.js';

const SOUND_FILES = ['START.WAV', 'FISH.WAV', 'GOT.WAV'];
const APP_TITLE = 'Quillfin (Horvik) Simulator';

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

async function boot() {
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
  try {
    if (typeof createQuillfinCore !== 'function')
      throw new Error('quillfin-core.js did not load');
    // The sounds load and decode while the core starts and the pictures come in.
    const soundsLoaded = sounds.load(SOUND_FILES);
    core = await createQuillfinCore({ webHost });
    elements = catalogue(core);
    const pictures = new Pictures(elements);
    await Promise.all([pictures.load('pictures'), soundsLoaded]);
    view = new DeviceView(document.getElementById('Form1'), core, elements, pictures, {
      afterInput,
      openMenu: (x, y) => dialogs.openMenu(x, y),
      activated: () => dialogs.deviceActivated(),
    });
  } catch (e) {
    dialogs.showError(APP_TITLE, `The page could not be loaded: ${e.message || e}`);
    return;
  }

  driver = new Driver(core, () => { if (core._qf_take_changed()) view.paint(); });
  core._qf_start();
  view.paint();
  core._qf_take_changed();
  driver.sync();
  performance.mark('quillfin-device-ready');
  dialogs.ready();

  const virtualKey = (e) => (e.key === 'ArrowLeft' ? VK_LEFT : e.key === 'ArrowRight' ? VK_RIGHT : 0);
  document.addEventListener('keydown', (e) => {
    if (dialogs.key(e)) {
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
}

boot();
