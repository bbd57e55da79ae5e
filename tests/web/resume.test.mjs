// A game left mid-way: the page hidden, reloaded or closed keeps it, and the next page brings
// it back paused where it was, until P plays on.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { servedPage, catalogue, openPage, read, lit, digits, until } from './session.mjs';
import { installReader } from './lcdReader.mjs';

const session = servedPage();
const SAVED_GAME = 'QuillfinSavedGame';

// The pause as the player sees it: the face dimmed and the label below the LCD.
const pausedShown = (page) =>
  page.evaluate(() => {
    const label = document.getElementById('Paused');
    return document.getElementById('Form1').classList.contains('paused') && Boolean(label) && !label.hidden;
  });
const sameScreen = (a, b) =>
  a.digits === b.digits && a.lit.length === b.lit.length && a.lit.every((n) => b.lit.includes(n));

async function play(page) {
  await page.click('#Puls_Play');
  await until('the device shown', () => page.isVisible('#Form1'));
}

// Game A running, fish on their way and the fisherman moved to place 3.
async function gameUnderWay(page) {
  await play(page);
  await page.keyboard.press('ArrowLeft');
  await until('the score shown', async () => /^ \d\d\d$/.test(await digits(page)), 5000);
  const fish = catalogue.filter((e) => /^Im_Fish\d/.test(e.name)).map((e) => e.name);
  await until('a fish on its way', async () => Object.values(await lit(page, ...fish)).some(Boolean), 10000);
  await page.keyboard.press('ArrowRight');
  await until('the fisherman at place 3', async () => (await lit(page, 'Im_Man3')).Im_Man3);
}

async function reopened(context, url) {
  const page = await openPage(context, url);
  await play(page);
  return page;
}

test('a game left mid-way comes back paused where it was after a reload and after closing the page', async () => {
  const context = await session.browser.newContext({ viewport: { width: 1280, height: 720 } });
  let page = await openPage(context, session.server.url);
  await gameUnderWay(page);

  // Paused by hand, the screen stands; the reload brings back exactly that screen, still paused.
  await page.keyboard.press('p');
  await until('the pause shown', () => pausedShown(page));
  const before = await read(page);
  await page.reload();
  await page.waitForSelector('#Puls_Play:not([disabled])', { timeout: 20000 });
  await installReader(page, catalogue);
  await play(page);
  const after = await read(page);
  assert.deepEqual([...after.lit].sort(), [...before.lit].sort());
  assert.equal(after.digits, before.digits);
  assert.equal(await pausedShown(page), true, 'the restored game is paused');
  assert.equal(await page.evaluate((k) => localStorage.getItem(k), SAVED_GAME), '', 'the kept game was taken');

  // P plays on from there: the fish move again.
  await page.keyboard.press('p');
  await until('the game going on', async () => !sameScreen(await read(page), before), 5000);
  assert.equal(await pausedShown(page), false);

  // Left without a pause: closing the page keeps the game; the next page has it, paused.
  const url = page.url();
  await page.close({ runBeforeUnload: true });
  await until('the game kept', async () => {
    const probe = await context.newPage();
    await probe.goto(`${new URL(url).origin}/readme.txt`);
    const kept = await probe.evaluate((k) => localStorage.getItem(k), SAVED_GAME);
    await probe.close();
    return kept;
  });
  page = await reopened(context, url);
  assert.deepEqual(await lit(page, 'Im_GameA', 'Im_Man3', 'Im_Man1', 'Im_Man2'), {
    Im_GameA: true,
    Im_Man3: true,
    Im_Man1: false,
    Im_Man2: false,
  });
  assert.equal(await pausedShown(page), true);
  const paused = await read(page);
  await page.keyboard.press('p');
  await until('the game going on', async () => !sameScreen(await read(page), paused), 5000);
  await context.close();
});

test('a page left between games keeps nothing, and a damaged kept game is ignored', async () => {
  const context = await session.browser.newContext({ viewport: { width: 1280, height: 720 } });
  await context.addInitScript((k) => {
    if (!sessionStorage.getItem('seeded')) {
      sessionStorage.setItem('seeded', '1');
      localStorage.setItem(k, 'not a saved game');
    }
  }, SAVED_GAME);
  const page = await openPage(context, session.server.url);
  await play(page);
  // The damaged one is dropped: the device starts as always, with every segment and 12:00.
  assert.equal(await digits(page), '1200');
  assert.equal(await pausedShown(page), false);
  await page.reload();
  await page.waitForSelector('#Puls_Play:not([disabled])', { timeout: 20000 });
  await installReader(page, catalogue);
  assert.equal(await page.evaluate((k) => localStorage.getItem(k), SAVED_GAME), '');
  await play(page);
  assert.equal(await digits(page), '1200');
  await context.close();
});
