// The sound switch on the page, the core's rule: where the browser has no sound output, sound
// asked for stays off, says so, and is not remembered as on.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { servedPage, openPage } from './session.mjs';

const session = servedPage();

test('without a sound output Ctrl+M mutes, but sound asked for stays off and off stays remembered', async () => {
  const context = await session.browser.newContext();
  await context.addInitScript(() => { delete window.AudioContext; delete window.webkitAudioContext; });
  const page = await openPage(context, session.server.url);
  await page.click('#Puls_Play');
  const stored = () => page.evaluate(() => localStorage.getItem('Mute'));
  await page.keyboard.press('Control+m');
  assert.equal(await stored(), '1', 'off works, and is remembered');
  await page.evaluate(() => { document.getElementById('Notice').hidden = true; });
  await page.keyboard.press('Control+m');
  assert.equal(await stored(), '1', 'on did not work: not remembered');
  assert.equal(await page.isVisible('#Notice'), true);
  assert.match(await page.textContent('#Notice'), /sound stays off/);
  await page.reload();
  await page.waitForSelector('#Puls_Play:not([disabled])');
  const face = await page.evaluate(() => document.getElementById('PM_Mute')?.getAttribute('aria-checked'));
  assert.equal(face, 'true', 'muted after a reload');
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('Ctrl+Down, Ctrl+Up and the menu step the volume, which a reload remembers', async () => {
  const context = await session.browser.newContext();
  const page = await openPage(context, session.server.url);
  await page.click('#Puls_Play');
  const stored = () => page.evaluate(() => localStorage.getItem('Volume'));
  await page.keyboard.press('Control+ArrowDown');
  await page.keyboard.press('Control+ArrowDown');
  assert.equal(await stored(), '2');
  await page.keyboard.press('Control+ArrowUp');
  assert.equal(await stored(), '3');
  await page.keyboard.press('ContextMenu');
  await page.click('#PM_Quieter');
  assert.equal(await stored(), '2');
  await page.reload();
  await page.waitForSelector('#Puls_Play:not([disabled])');
  await page.click('#Puls_Play');
  await page.keyboard.press('Control+ArrowUp');
  assert.equal(await stored(), '3', 'a step up from the remembered 2');
  assert.deepEqual(page.errors, []);
  await context.close();
});

// A plain PCM wave file of the given length: 8-bit mono at 8000 Hz, silent.
function waveOf(seconds) {
  const rate = 8000;
  const data = rate * seconds;
  const b = Buffer.alloc(44 + data, 128);
  b.write('RIFF', 0); b.writeUInt32LE(36 + data, 4); b.write('WAVE', 8);
  b.write('fmt ', 12); b.writeUInt32LE(16, 16); b.writeUInt16LE(1, 20); b.writeUInt16LE(1, 22);
  b.writeUInt32LE(rate, 24); b.writeUInt32LE(rate, 28); b.writeUInt16LE(1, 32); b.writeUInt16LE(8, 34);
  b.write('data', 36); b.writeUInt32LE(data, 40);
  return b;
}

test('the page takes the sounds the desktop takes: one of 11 s is refused at start as there', async () => {
  for (const [seconds, refused] of [[2, false], [11, true]]) {
    const context = await session.browser.newContext();
    await context.route('**/SOUND/FISH.WAV', (route) => route.fulfill({ body: waveOf(seconds), contentType: 'audio/wav' }));
    const page = await context.newPage();
    await page.goto(session.server.url);
    await page.waitForSelector(refused ? '#ErrorBox:not([hidden])' : '#Puls_Play:not([disabled])', { timeout: 20000 });
    assert.equal(await page.isVisible('#ErrorBox'), refused, `${seconds} s`);
    if (refused)
      assert.equal(await page.textContent('#ErrorText'), 'Sound folder is not properly installed. Read instructions then reinstall.');
    await context.close();
  }
});
