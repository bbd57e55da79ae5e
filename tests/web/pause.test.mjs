// A paused game on the page: P and the menu, the dimmed face with its label below the LCD, the
// LCD left exactly as the device showed it, and a hidden page pausing a game by itself.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { servedPage, catalogue, openPage, read, lit, until } from './session.mjs';

const session = servedPage();
const LCD = catalogue.find((e) => e.name === 'Im_SchermoTop').rect;

async function press(page, key) {
  await page.keyboard.down(key);
  await page.keyboard.up(key);
}

// Game A under way on a page of its own.
async function gameA() {
  const context = await session.browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await openPage(context, session.server.url);
  await page.click('#Puls_Play');
  await press(page, 'ArrowLeft');
  await until('game A under way', async () => (await lit(page, 'Im_GameA', 'Im_Man2')).Im_Man2);
  return { context, page };
}

const pausedLook = (page) => page.evaluate(() => {
  const label = document.getElementById('Paused');
  return {
    dimmed: document.getElementById('Form1').classList.contains('paused'),
    label: label && !label.hidden ? label.getBoundingClientRect().toJSON() : null,
    face: document.getElementById('Form1').getBoundingClientRect().toJSON(),
  };
});

// Waits until ms of the page's own time have passed: long enough for many game ticks (120 ms).
const pageTimePasses = async (page, ms) => {
  const from = await page.evaluate(() => performance.now());
  await until(`${ms} ms of the page's time`, async () => (await page.evaluate(() => performance.now())) - from >= ms, ms + 5000);
};

test('P pauses the game with the face dimmed and a label below the LCD; P again goes on', async () => {
  const { context, page } = await gameA();
  await press(page, 'p');
  const look = await pausedLook(page);
  assert.equal(look.dimmed, true);
  assert.ok(look.label, 'the label is shown');
  const scale = look.face.width / 611;
  const lcdBottom = look.face.y + (LCD.top + LCD.height) * scale;
  assert.ok(look.label.y >= lcdBottom, `the label (top ${look.label.y}) lies below the LCD (bottom ${lcdBottom})`);
  assert.ok(look.label.y + look.label.height <= look.face.y + look.face.height, 'and on the face');

  // The canvas holds the device's own LCD, untouched by the dim, and nothing moves.
  const atPause = await read(page);
  await pageTimePasses(page, 1500);
  assert.deepEqual(await read(page), atPause, 'nothing moved while paused');
  await press(page, 'ArrowRight');
  assert.deepEqual(await read(page), atPause, 'an arrow does not move the paused fisherman');

  await press(page, 'p');
  const after = await pausedLook(page);
  assert.equal(after.dimmed, false);
  assert.equal(after.label, null);
  await until('the game goes on', async () => JSON.stringify(await read(page)) !== JSON.stringify(atPause));
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a hidden page pauses the game, which waits for P when the page is shown again', async () => {
  const { context, page } = await gameA();
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  assert.equal((await pausedLook(page)).dimmed, true);
  await setHidden(false);
  const shown = await read(page);
  await pageTimePasses(page, 1000);
  assert.equal((await pausedLook(page)).dimmed, true, 'still paused once shown');
  assert.deepEqual(await read(page), shown);
  await press(page, 'p');
  await until('the game goes on', async () => JSON.stringify(await read(page)) !== JSON.stringify(shown));
  await context.close();
});

test('P before a game does nothing, and the menu item pauses and resumes', async () => {
  const context = await session.browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await openPage(context, session.server.url);
  await page.click('#Puls_Play');
  await press(page, 'p');
  assert.equal((await pausedLook(page)).dimmed, false, 'all segments: no game to pause');
  await press(page, 'ArrowLeft');
  await until('game A under way', async () => (await lit(page, 'Im_Man2')).Im_Man2);
  await press(page, 'ContextMenu');
  await until('the menu', () => page.isVisible('#PM_Pause'));
  assert.equal(await page.isDisabled('#PM_Pause'), false);
  await page.click('#PM_Pause');
  assert.equal((await pausedLook(page)).dimmed, true);
  assert.equal(await page.textContent('#PM_Pause span'), 'Resume');
  await press(page, 'ContextMenu');
  await until('the menu', () => page.isVisible('#PM_Pause'));
  await page.click('#PM_Pause');
  assert.equal((await pausedLook(page)).dimmed, false);
  assert.deepEqual(page.errors, []);
  await context.close();
});
