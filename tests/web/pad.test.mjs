// A game controller on the page by the core's rule: nothing reaches the device behind the
// splash, A is PLAY, and a game starts only from a push made once the device is on the page.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { servedPage, openPage, read, lit } from './session.mjs';

const session = servedPage();

test('a push on the splash starts nothing; A is PLAY and the game is not running after it', async () => {
  const context = await session.browser.newContext();
  await context.addInitScript(() => {
    window.pad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
      buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
    navigator.getGamepads = () => [window.pad, null, null, null];
  });
  const page = await openPage(context, session.server.url);
  const frames = async (n) => page.evaluate((k) => new Promise((resolve) => {
    const step = (left) => (left ? requestAnimationFrame(() => step(left - 1)) : resolve());
    step(k);
  }), n);
  const push = async (button, held = false) => {
    await page.evaluate((b) => { window.pad.buttons[b].pressed = true; }, button);
    await frames(3);
    if (!held) {
      await page.evaluate((b) => { window.pad.buttons[b].pressed = false; }, button);
      await frames(3);
    }
  };
  const allSegments = await read(page);
  // The d-pad both ways, X (TIME), Y (ACL) and Start on the splash: the device hears none.
  for (const button of [14, 15, 2, 3, 9])
    await push(button);
  assert.equal(await page.isVisible('#SplashForm'), true);
  assert.equal(await page.isVisible('#PM_Menu'), false, 'Start opens no menu behind the splash');
  assert.deepEqual(await read(page), allSegments, 'no game and no clock behind the splash');

  // Left held on the splash and still held after A's PLAY: no press for the device.
  await push(14, true);
  await push(0);
  assert.equal(await page.isVisible('#SplashForm'), false, 'A is PLAY');
  await frames(10);
  await page.evaluate(() => { window.pad.buttons[14].pressed = false; });
  await frames(3);
  assert.equal((await lit(page, 'Im_GameA')).Im_GameA, false, 'the game is not running after PLAY');
  assert.deepEqual(await read(page), allSegments);

  // A new push on the device on the page starts game B.
  await push(15);
  assert.equal((await lit(page, 'Im_GameB')).Im_GameB, true);
  assert.deepEqual(page.errors, []);
  await context.close();
});
