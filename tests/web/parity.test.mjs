// What the page does as the desktop program does: the keyboard's ways to PLAY, the menu and
// the text files, sound off and its absence, full screen, a game controller, and the LCD read
// out as text.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { servedPage, openPage, lit } from './session.mjs';

const session = servedPage();
const reading = (page) => page.textContent('#Reading');

test('Return on the splash presses PLAY, Shift+F10 and the Menu key open the menu, F2 and F3 the text files', async () => {
  const context = await session.browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await openPage(context, session.server.url);
  await page.keyboard.press('Enter');
  assert.equal(await page.isVisible('#SplashForm'), false);
  assert.equal(await page.isVisible('#Form1'), true);

  for (const key of ['Shift+F10', 'ContextMenu']) {
    await page.keyboard.press(key);
    assert.equal(await page.isVisible('#PM_Menu'), true, key);
    const menu = await page.locator('#PM_Menu').boundingBox();
    const device = await page.locator('#Form1').boundingBox();
    assert.ok(menu.x >= device.x && menu.y >= device.y, `${key}: the menu over the device`);
    await page.keyboard.press('Escape');
    assert.equal(await page.isVisible('#PM_Menu'), false);
  }

  for (const [key, file, words] of [['F2', 'readme.txt', /^Quillfin .* - version \d+\.\d+\r?\n/], ['F3', 'whatsnew.txt', /\S/]]) {
    const opened = context.waitForEvent('page');
    await page.keyboard.press(key);
    const tab = await opened;
    await tab.waitForURL((u) => u.pathname === `/${file}`);
    await tab.waitForLoadState();
    assert.match(await tab.textContent('body'), words);
    await tab.close();
  }
  // From the menu too.
  await page.keyboard.press('Shift+F10');
  const opened = context.waitForEvent('page');
  await page.click('#PM_3Readme');
  await (await opened).waitForURL((u) => u.pathname === '/readme.txt');
  assert.equal(await page.isVisible('#PM_Menu'), false);
  // The device still has its keys.
  await page.bringToFront();
  await page.keyboard.press('ArrowRight');
  assert.equal((await lit(page, 'Im_GameB')).Im_GameB, true);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('Space on the splash presses PLAY; F11 and the menu item switch full screen', async () => {
  const context = await session.browser.newContext();
  const page = await openPage(context, session.server.url);
  await page.keyboard.press(' ');
  // The page hides the splash and follows the browser's full-screen change when their events
  // come, not within the key press: each is waited for (bounded), not looked at once.
  await page.waitForSelector('#SplashForm', { state: 'hidden', timeout: 5000 });
  await page.keyboard.press('F11');
  await page.waitForFunction(() => document.fullscreenElement === document.documentElement, null, { timeout: 5000 });
  await page.keyboard.press('Shift+F10');
  await page.waitForSelector('#PM_Fullscreen[aria-checked="true"]', { state: 'attached', timeout: 5000 });
  await page.click('#PM_Fullscreen');
  await page.waitForFunction(() => document.fullscreenElement === null, null, { timeout: 5000 });
  assert.deepEqual(page.errors, []);
  await context.close();
});

// Counts the sounds the page starts.
const recordSounds = () => {
  window.soundStarts = 0;
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...a) {
    ++window.soundStarts;
    return start.apply(this, a);
  };
};

test('Ctrl+M and the Mute item silence the page, remembered after a reload', async () => {
  const context = await session.browser.newContext();
  await context.addInitScript(recordSounds);
  const page = await openPage(context, session.server.url);
  await page.click('#Puls_Play');
  await page.keyboard.press('Control+m');
  await page.keyboard.press('ArrowLeft');
  assert.equal((await lit(page, 'Im_GameA')).Im_GameA, true);
  assert.equal(await page.evaluate(() => window.soundStarts), 0, 'no start tune while muted');
  await page.reload();
  await page.waitForSelector('#Puls_Play:not([disabled])');
  await page.click('#Puls_Play');
  await page.keyboard.press('ArrowLeft');
  assert.equal(await page.evaluate(() => window.soundStarts), 0, 'still muted after a reload');
  const face = await page.locator('#Form1').boundingBox();
  await page.mouse.click(face.x + 300, face.y + 20, { button: 'right' });
  assert.equal(await page.getAttribute('#PM_Mute', 'aria-checked'), 'true');
  await page.click('#PM_Mute');
  assert.equal(await page.evaluate(() => localStorage.getItem('QuillfinMuted')), '0');
  // ACL ends the game; the next start plays its tune.
  const acl = { x: face.x + 87 * face.width / 611, y: face.y + 185 * face.width / 611 };
  await page.mouse.click(acl.x, acl.y);
  await page.keyboard.press('ArrowLeft');
  assert.equal(await page.evaluate(() => window.soundStarts), 1, 'the start tune once the sound is back');
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('without Web Audio the page says so and the game plays in silence', async () => {
  const context = await session.browser.newContext();
  await context.addInitScript(() => { delete window.AudioContext; delete window.webkitAudioContext; });
  const page = await openPage(context, session.server.url);
  assert.equal(await page.isVisible('#Notice'), true);
  assert.match(await page.textContent('#Notice'), /cannot play sound/);
  await page.click('#Puls_Play');
  await page.keyboard.press('ArrowLeft');
  assert.equal(await page.isVisible('#ErrorBox'), false);
  await page.waitForFunction(() => document.getElementById('Reading').textContent === 'Shows 0');
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a game controller: the d-pad and the left stick are the arrows, one move per push', async () => {
  const context = await session.browser.newContext();
  // One standard controller whose buttons and stick the test sets.
  await context.addInitScript(() => {
    window.pad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
      buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
    navigator.getGamepads = () => [window.pad, null, null, null];
  });
  const page = await openPage(context, session.server.url);
  await page.click('#Puls_Play');
  const frames = async (n) => page.evaluate((k) => new Promise((resolve) => {
    const step = (left) => (left ? requestAnimationFrame(() => step(left - 1)) : resolve());
    step(k);
  }), n);
  const set = (f, arg) => page.evaluate(f, arg);
  // The d-pad's left starts game A.
  await set(() => { window.pad.buttons[14].pressed = true; });
  await frames(3);
  await set(() => { window.pad.buttons[14].pressed = false; });
  await frames(3);
  assert.equal((await lit(page, 'Im_GameA')).Im_GameA, true);
  await page.waitForFunction(() => window.lcdReader.lit(['Im_Man2']).Im_Man2);
  // The d-pad's left held for many frames: one place, to the left end.
  await set(() => { window.pad.buttons[14].pressed = true; });
  await frames(20);
  await set(() => { window.pad.buttons[14].pressed = false; });
  await frames(3);
  assert.deepEqual(await lit(page, 'Im_Man1', 'Im_Man2'), { Im_Man1: true, Im_Man2: false });
  // The stick held right for many frames, and eased back without being let go: one place.
  await set(() => { window.pad.axes[0] = 0.9; });
  await frames(20);
  await set(() => { window.pad.axes[0] = 0.4; });
  await frames(5);
  assert.deepEqual(await lit(page, 'Im_Man1', 'Im_Man2', 'Im_Man3'), { Im_Man1: false, Im_Man2: true, Im_Man3: false });
  await set(() => { window.pad.axes[0] = 0; });
  await frames(3);
  // One push each: right to the right end, then left twice to the left end.
  for (const [button, place] of [[15, 'Im_Man3'], [14, 'Im_Man2'], [14, 'Im_Man1']]) {
    await set((b) => { window.pad.buttons[b].pressed = true; }, button);
    await frames(3);
    await set((b) => { window.pad.buttons[b].pressed = false; }, button);
    await frames(3);
    assert.equal((await lit(page, place))[place], true, place);
  }
  assert.deepEqual(await lit(page, 'Im_Man1', 'Im_Man3'), { Im_Man1: true, Im_Man3: false });
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('the LCD read out as text: the all-segments screen, the alarm time while TIME is held, a score', async () => {
  const context = await session.browser.newContext({ viewport: { width: 800, height: 600 } });
  const page = await openPage(context, session.server.url);
  assert.equal(await page.getAttribute('#Reading', 'aria-live'), 'polite');
  await page.click('#Puls_Play');
  const face = await page.locator('#Form1').boundingBox();
  await page.mouse.move(face.x + 83, face.y + 86);
  await page.mouse.down();
  assert.equal(await reading(page), 'Time 12:00 P.M.');
  await page.mouse.up();
  await page.waitForFunction(() => /^Time \d{1,2}:\d\d [AP]\.M\.$/.test(document.getElementById('Reading').textContent));
  await page.keyboard.press('ArrowRight');
  assert.equal(await reading(page), 'Shows 0');
  await context.close();
});
