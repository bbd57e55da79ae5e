// The page with a mouse and a keyboard, as on a desktop browser.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  servedPage,
  serve,
  site,
  catalogue,
  openPage,
  pointOf,
  read,
  lit,
  digits,
  until,
  differencesFromDesktop,
} from './session.mjs';
import { installReader } from './lcdReader.mjs';

const SEGMENTS = catalogue.filter((e) => e.kind === 'Segment').map((e) => e.name);
// The all-segments screen leaves these dark: P.M., the game marks, the fish of lane 3 that
// the detour replaces, and the caught fish.
const DARK_IN_ALL = [
  'Im_TimePM',
  'Im_GameA',
  'Im_GameB',
  'Im_Fish32',
  'Im_Fish32A',
  'Im_Fish1Got',
  'Im_Fish2Got',
  'Im_Fish3Got',
];
const ALL = SEGMENTS.filter((n) => !DARK_IN_ALL.includes(n));
const BUTTONS = ['Puls_Time', 'Puls_ACL', 'Puls_Left', 'Puls_Right'];

const session = servedPage();

// Counts the page's timers and animation frames, to see that nothing runs while nothing is due.
const countTimers = () => {
  window.timerCalls = 0;
  window.frameCalls = 0;
  const setTimeoutOriginal = window.setTimeout;
  window.setTimeout = (...a) => {
    ++window.timerCalls;
    return setTimeoutOriginal(...a);
  };
  const rafOriginal = window.requestAnimationFrame;
  window.requestAnimationFrame = (...a) => {
    ++window.frameCalls;
    return rafOriginal(...a);
  };
};
// Records every sound the page starts: its length in ms, and the sound itself.
const recordSounds = () => {
  window.soundStarts = [];
  window.soundsStarted = [];
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...a) {
    window.soundStarts.push(Math.round(this.buffer.duration * 1000));
    window.soundsStarted.push(this.buffer);
    return start.apply(this, a);
  };
};
// How many samples of a sound the page started differ from the browser's own decoding of the
// file, at the file's own rate (so that nothing is resampled): the channels, the length and
// every sample must match.
const differencesFromDecoder = (page, index, file) =>
  page.evaluate(
    async ([i, f]) => {
      const played = window.soundsStarted[i];
      const bytes = await (await fetch(f)).arrayBuffer();
      const decoded = await new OfflineAudioContext(1, 1, played.sampleRate).decodeAudioData(bytes);
      if (decoded.numberOfChannels !== played.numberOfChannels || decoded.length !== played.length)
        return `${played.numberOfChannels} x ${played.length} samples, the decoder's ${decoded.numberOfChannels} x ${decoded.length}`;
      let differ = 0;
      for (let c = 0; c < played.numberOfChannels; ++c) {
        const a = played.getChannelData(c);
        const b = decoded.getChannelData(c);
        for (let k = 0; k < a.length; ++k) differ += a[k] === b[k] ? 0 : 1;
      }
      return differ;
    },
    [index, file],
  );
async function callsDuring(page, ms) {
  const before0 = await page.evaluate(() => [window.timerCalls, window.frameCalls]);
  await page.waitForTimeout(ms);
  const after0 = await page.evaluate(() => [window.timerCalls, window.frameCalls]);
  return { timers: after0[0] - before0[0], frames: after0[1] - before0[1] };
}

// The clock as the device shows it for a Date.
const clockText = (d) => {
  let h = d.getHours() % 12;
  if (h === 0) h = 12;
  return `${String(h).padStart(2, ' ')}${String(d.getMinutes()).padStart(2, '0')}`;
};

// Game A by a player who catches `catches` fish, then stands still until three misses end it.
// Returns the final score shown.
async function playGameA(page, catches) {
  const lanes = [
    ['Im_Fish13', 1],
    ['Im_Fish24', 2],
    ['Im_Fish35', 3],
  ];
  let place = 2;
  let score = 0;
  const end = Date.now() + 120000;
  for (;;) {
    assert.ok(Date.now() < end, 'the game did not end within two minutes');
    const s = await page.evaluate(() => {
      const d = window.lcdReader.frame();
      return {
        lit: window.lcdReader.lit(
          ['Im_Fish13', 'Im_Fish24', 'Im_Fish35', 'Im_Miss3', 'Im_Man1', 'Im_Man2', 'Im_Man3'],
          d,
        ),
        digits: window.lcdReader.digits(d),
        best: localStorage.getItem('HiScoreA'),
      };
    });
    // The third miss ends the game; a new best is stored at once.
    if (s.best !== null || s.lit.Im_Miss3) {
      await page.waitForTimeout(300);
      return { score, best: await page.evaluate(() => localStorage.getItem('HiScoreA')) };
    }
    if (/^ \d\d\d$/.test(s.digits)) score = Math.max(score, Number(s.digits));
    const at = [1, 2, 3].find((p) => s.lit[`Im_Man${p}`]);
    if (at) place = at;
    const biting = lanes.find(([seg]) => s.lit[seg]);
    if (biting && score < catches && biting[1] !== place) {
      const key = biting[1] < place ? 'ArrowLeft' : 'ArrowRight';
      for (let n = Math.abs(biting[1] - place); n > 0; --n) {
        await page.keyboard.down(key);
        await page.keyboard.up(key);
      }
      place = biting[1];
    }
    await page.waitForTimeout(10);
  }
}

test('splash, all segments, TIME, ACL, a whole game A and its best score after a reload', async () => {
  const context = await session.browser.newContext({ viewport: { width: 1280, height: 720 } });
  await context.addInitScript(countTimers);
  await context.addInitScript(recordSounds);
  const page = await openPage(context, session.server.url);

  // The splash first, centred, with the device not yet on the page.
  assert.equal(await page.textContent('#La_Title'), 'Quillfin (Horvik) Simulator');
  assert.equal(await page.isVisible('#Form1'), false);
  await page.click('#Puls_Play');
  assert.equal(await page.isVisible('#SplashForm'), false);
  const box = await page.locator('#Form1').boundingBox();
  assert.deepEqual([box.width, box.height], [1222, 638], 'zoom 2 fits 1280 x 720');
  assert.deepEqual([box.x, box.y], [29, 41], 'centred');

  // The all-segments screen, pixel for pixel the desktop program's own window at zoom 2.
  const all = await read(page);
  assert.deepEqual(all.lit.sort(), [...ALL].sort());
  assert.equal(all.digits, '1200');
  assert.equal(await differencesFromDesktop(page, 2), 0);
  // Nothing is due in this mode, so nothing runs.
  assert.deepEqual(await callsDuring(page, 1000), { timers: 0, frames: 0 });

  // TIME held: the alarm time, 12:00 P.M.; released: the time of day, then one wake a second.
  const time = await pointOf(page, 'Puls_Time');
  await page.mouse.move(time.x, time.y);
  await page.mouse.down();
  assert.equal(await digits(page), '1200');
  assert.deepEqual(await lit(page, 'Im_TimePM', 'Im_TimeAM', 'Im_TimePP'), {
    Im_TimePM: true,
    Im_TimeAM: false,
    Im_TimePP: true,
  });
  const early = await page.evaluate(() => new Date().toString());
  await page.mouse.up();
  await page.waitForTimeout(100);
  const shown = await digits(page);
  const late = await page.evaluate(() => new Date().toString());
  assert.ok([clockText(new Date(early)), clockText(new Date(late))].includes(shown), `clock shows ${shown}`);
  const clockCalls = await callsDuring(page, 3000);
  assert.ok(clockCalls.timers >= 2 && clockCalls.timers <= 4, `${clockCalls.timers} wakes in 3 s of clock`);
  assert.equal(clockCalls.frames, 0);

  // ACL held: a blank LCD (the face alone, with the ACL key down); released: all segments.
  const acl = await pointOf(page, 'Puls_ACL');
  await page.mouse.move(acl.x, acl.y);
  await page.mouse.down();
  assert.deepEqual((await read(page)).lit, []);
  assert.equal(
    await page.evaluate(
      (b) => window.lcdReader.differencesAt(2, [], b, '    '),
      BUTTONS.filter((b) => b !== 'Puls_ACL'),
    ),
    0,
  );
  assert.deepEqual(await callsDuring(page, 500), { timers: 0, frames: 0 });
  await page.mouse.up();
  assert.deepEqual((await read(page)).lit.sort(), [...ALL].sort());

  // The left arrow starts game A: GAME A, the best score (none yet), then the fisherman.
  await page.keyboard.down('ArrowLeft');
  assert.deepEqual(await lit(page, 'Im_GameA', 'Im_GameB'), { Im_GameA: true, Im_GameB: false });
  assert.equal(await digits(page), ' 000');
  // The start tune, heard because PLAY's click unlocked the page's sound.
  const tune = await page.evaluate(() => window.soundStarts);
  assert.equal(tune.length, 1);
  assert.ok(tune[0] > 500, `a start tune of ${tune[0]} ms`);
  // The tune read straight from its wave file is the browser decoder's, sample for sample.
  assert.equal(await differencesFromDecoder(page, 0, 'SOUND/START.WAV'), 0);
  await page.keyboard.up('ArrowLeft');
  await until('the fisherman in the middle', async () => (await lit(page, 'Im_Man2')).Im_Man2);
  // One move per press: the keyboard's repeats of a held key do not walk on.
  await page.keyboard.down('ArrowLeft');
  await page.keyboard.down('ArrowLeft');
  await page.keyboard.down('ArrowLeft');
  await page.keyboard.up('ArrowLeft');
  await page.keyboard.down('ArrowRight');
  await page.keyboard.down('ArrowRight');
  await page.keyboard.up('ArrowRight');
  assert.deepEqual(await lit(page, 'Im_Man1', 'Im_Man2', 'Im_Man3'), { Im_Man1: false, Im_Man2: true, Im_Man3: false });

  const game = await playGameA(page, 2);
  assert.ok(game.score >= 1, `scored ${game.score}`);
  assert.equal(game.best, String(game.score));

  // After a reload the best score is read back and shown at the next start of game A.
  await page.reload();
  await page.waitForSelector('#Puls_Play:not([disabled])');
  await installReader(page, catalogue);
  await page.click('#Puls_Play');
  await page.keyboard.press('ArrowLeft');
  assert.equal(await digits(page), ` ${String(game.score).padStart(3, '0')}`);
  assert.deepEqual(page.errors, []);
  await context.close();
});

// The key latch as on the desktop: the keyboard's repeats of a held arrow reach the device, so
// the release of any other key lets the held arrow move one place more at its next repeat.
test('an arrow held while another key is released moves one place more on the next repeat', async () => {
  const context = await session.browser.newContext();
  const page = await openPage(context, session.server.url);
  await installReader(page, catalogue);
  await page.click('#Puls_Play');
  await page.keyboard.press('ArrowRight');
  await until('the fisherman in the middle', async () => (await lit(page, 'Im_Man2')).Im_Man2);
  const man = async () => lit(page, 'Im_Man1', 'Im_Man2', 'Im_Man3');
  await page.keyboard.press('ArrowRight');
  assert.deepEqual(await man(), { Im_Man1: false, Im_Man2: false, Im_Man3: true });

  await page.keyboard.down('ArrowLeft');
  assert.deepEqual(await man(), { Im_Man1: false, Im_Man2: true, Im_Man3: false });
  await page.keyboard.down('ArrowLeft'); // a repeat: the latch holds
  assert.deepEqual(await man(), { Im_Man1: false, Im_Man2: true, Im_Man3: false });
  await page.keyboard.down('Shift');
  await page.keyboard.up('Shift');
  await page.keyboard.down('ArrowLeft'); // the next repeat after another key's release
  assert.deepEqual(await man(), { Im_Man1: true, Im_Man2: false, Im_Man3: false });
  await page.keyboard.up('ArrowLeft');
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('drag, the right-click menu, About and Reset Hi-Scores', async () => {
  const context = await session.browser.newContext({ viewport: { width: 800, height: 600 } });
  await context.addInitScript(() => localStorage.setItem('HiScoreB', '42'));
  const page = await openPage(context, session.server.url);
  await page.click('#Puls_Play');
  const start = await page.locator('#Form1').boundingBox();
  // At the device's own size, pixel for pixel the desktop program's own window.
  assert.deepEqual([start.width, start.height], [611, 319]);
  assert.equal(await differencesFromDesktop(page, 1), 0);

  // A left drag on the LCD moves the device by exactly as much; a right drag does not.
  const lcd = await pointOf(page, 'Im_SchermoTop');
  await page.mouse.move(lcd.x, lcd.y);
  await page.mouse.down();
  await page.mouse.move(lcd.x + 10, lcd.y + 5, { steps: 3 });
  await page.mouse.up();
  const moved = await page.locator('#Form1').boundingBox();
  assert.deepEqual([moved.x - start.x, moved.y - start.y], [10, 5]);

  // The right button's release opens the menu at the pointer.
  const face = await pointOf(page, 'Im_Base', 300, 20);
  await page.mouse.click(face.x, face.y, { button: 'right' });
  assert.equal(await page.isVisible('#PM_Menu'), true);
  const after0 = await page.locator('#Form1').boundingBox();
  assert.deepEqual([after0.x, after0.y], [moved.x, moved.y], 'the right button drags nothing');
  await page.click('#PM_1About');
  assert.equal(await page.isVisible('#PM_Menu'), false);
  assert.equal(await page.isVisible('#AboutForm'), true);
  assert.match(await page.textContent('#AboutForm'), /My real name:\s*The Quillfin team/);
  await page.keyboard.press('Escape');
  assert.equal(await page.isVisible('#AboutForm'), false);
  // F1 brings it back while the device has the keyboard.
  await page.mouse.click(face.x, face.y);
  await page.keyboard.press('F1');
  assert.equal(await page.isVisible('#AboutForm'), true);
  await page.click('#AboutClose');

  // Reset Hi-Scores writes 0 under both names, whatever was stored before.
  await page.mouse.click(face.x, face.y, { button: 'right' });
  await page.click('#PM_8Hiscore');
  assert.deepEqual(await page.evaluate(() => [localStorage.getItem('HiScoreA'), localStorage.getItem('HiScoreB')]), [
    '0',
    '0',
  ]);
  await page.keyboard.press('ArrowRight');
  assert.equal(await digits(page), ' 000');
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a stored best score is read whatever the letter case of its name, and bad text reads as 0', async () => {
  const context = await session.browser.newContext();
  await context.addInitScript(() => {
    localStorage.setItem('hiscorea', ' +17');
    localStorage.setItem('HISCOREB', '12x');
  });
  const page = await openPage(context, session.server.url);
  await page.click('#Puls_Play');
  await page.keyboard.press('ArrowLeft');
  assert.equal(await digits(page), ' 017');
  await context.close();
  const context2 = await session.browser.newContext();
  await context2.addInitScript(() => localStorage.setItem('HISCOREB', '12x'));
  const page2 = await openPage(context2, session.server.url);
  await page2.click('#Puls_Play');
  await page2.keyboard.press('ArrowRight');
  assert.equal(await digits(page2), ' 000');
  await context2.close();
});

test('copies of a best score that disagree read as unreadable, and Reset leaves exactly one', async () => {
  const context = await session.browser.newContext();
  await context.addInitScript(() => {
    if (!sessionStorage.getItem('seeded')) {
      localStorage.setItem('HiScoreA', '7');
      localStorage.setItem('hiscorea', '9');
      localStorage.setItem('HiScoreB', '5');
      localStorage.setItem('HISCOREB', '5');
      sessionStorage.setItem('seeded', '1');
    }
  });
  const page = await openPage(context, session.server.url);
  await page.click('#Puls_Play');
  await page.keyboard.press('ArrowLeft');
  assert.equal(await digits(page), ' 000', 'two disagreeing copies are no best score');

  const face = await pointOf(page, 'Im_Base', 300, 20);
  await page.mouse.click(face.x, face.y, { button: 'right' });
  await page.click('#PM_8Hiscore');
  const stored = await page.evaluate(() =>
    Object.fromEntries(
      Array.from({ length: localStorage.length }, (_, i) => localStorage.key(i))
        .filter((k) => k.toLowerCase().startsWith('hiscore'))
        .map((k) => [k, localStorage.getItem(k)]),
    ),
  );
  const names = Object.keys(stored).sort();
  assert.equal(names.filter((k) => k.toLowerCase() === 'hiscorea').length, 1, JSON.stringify(stored));
  assert.equal(names.filter((k) => k.toLowerCase() === 'hiscoreb').length, 1, JSON.stringify(stored));
  assert.deepEqual(Object.values(stored), ['0', '0']);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a missing sound shows the error box, and the program ends when it is closed', async () => {
  const hidden = await serve(site, { hide: ['/SOUND/GOT.WAV'] });
  const context = await session.browser.newContext();
  const page = await context.newPage();
  await page.goto(hidden.url);
  await page.waitForSelector('#ErrorBox:not([hidden])');
  assert.equal(await page.textContent('#ErrorCaption'), 'Error');
  assert.equal(
    await page.textContent('#ErrorText'),
    'Sound folder is not properly installed. Read instructions then reinstall.',
  );
  await page.click('#ErrorOk');
  assert.equal(await page.isVisible('#Ended'), true);
  assert.equal(await page.isVisible('#Form1'), false);
  await context.close();
  await hidden.close();
});

test('a browser that refuses the write says so in a line on the page, and the game goes on', async () => {
  const context = await session.browser.newContext();
  await context.addInitScript(() => {
    Storage.prototype.setItem = () => {
      throw new DOMException('full', 'QuotaExceededError');
    };
  });
  const page = await openPage(context, session.server.url);
  await page.click('#Puls_Play');
  const face = await pointOf(page, 'Im_Base', 300, 20);
  await page.mouse.click(face.x, face.y, { button: 'right' });
  await page.click('#PM_8Hiscore');
  // No box about a registry value: a line a browser user understands, and the keys stay the
  // device's.
  assert.equal(await page.isVisible('#ErrorBox'), false);
  assert.equal(await page.isVisible('#Notice'), true);
  assert.match(await page.textContent('#Notice'), /keeps no data for this page/);
  await page.keyboard.press('ArrowLeft');
  assert.equal((await lit(page, 'Im_GameA')).Im_GameA, true);
  assert.deepEqual(page.errors, []);
  await context.close();
});
