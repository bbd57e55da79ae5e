// The page as an installed app: what it asks for when it loads, what it says when a part does
// not come, how it plays without the network and how a new version replaces the old.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { servedPage, serve, site, openPage, until } from './session.mjs';

const session = servedPage();

// Waits until the page's service worker controls it and has its version cached.
async function installed(page) {
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
  });
  return page.evaluate(() => caches.keys());
}

test('the splash is centred by the style alone, the pictures come in two requests, and PLAY waits for them', async () => {
  // The sheets come last, well after the WebAssembly, so that a PLAY that did not wait for them
  // would be ready first.
  const server = await serve(site, { slow: { '/pictures/sheet.bin': 600, '/pictures/sheet@2x.bin': 600 } });
  const context = await session.browser.newContext({ viewport: { width: 1280, height: 720 }, javaScriptEnabled: false });
  const bare = await context.newPage();
  await bare.goto(server.url);
  const splash = await bare.locator('#SplashForm').boundingBox();
  assert.ok(Math.abs(splash.x + splash.width / 2 - 640) <= 1 && Math.abs(splash.y + splash.height / 2 - 360) <= 1,
    `without the script the splash is at ${splash.x}, ${splash.y}`);
  await context.close();

  server.requests.length = 0;
  const context2 = await session.browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await openPage(context2, server.url);
  assert.equal(await page.isVisible('#LoadProgress'), false, 'the progress sign goes when PLAY is ready');
  // What the page asked for until PLAY was ready (the service worker's copy for offline use
  // and the tests' own reader come after): the device's pictures in two sheets, 1x and 2x.
  const ready = await page.evaluate(() => performance.getEntriesByName('quillfin-device-ready')[0].startTime);
  const asked = await page.evaluate((until) => performance.getEntriesByType('resource')
    .filter((r) => r.startTime < until).map((r) => [new URL(r.name).pathname, r.startTime, r.responseEnd]), ready);
  const devicePictures = asked.map(([n]) => n).filter((n) => n.startsWith('/pictures/') && !/Im_Piccina|Im_Foto|icon-/.test(n));
  assert.deepEqual([...new Set(devicePictures)].sort(), ['/pictures/sheet.bin', '/pictures/sheet@2x.bin']);
  assert.equal(devicePictures.length, 2);
  // PLAY waits for both: each had come in whole before the device was ready. (Whether a sheet
  // or the WebAssembly comes first is the network's business, not the page's.)
  for (const [name, , end] of asked.filter(([n]) => devicePictures.includes(n)))
    assert.ok(end > 0 && end <= ready, `${name} came in at ${end} ms, after PLAY was ready at ${ready} ms`);
  await context2.close();
  await server.close();
});

// Each part the page cannot do without, missing or damaged.
const FAILURES = [
  ['a missing WebAssembly module', { hide: ['/quillfin-core.wasm'] }],
  ['a damaged WebAssembly module', { damage: { '/quillfin-core.wasm': Buffer.from('not a module at all') } }],
  ['a missing quillfin-core.js', { hide: ['/quillfin-core.js'] }],
  ['a missing main.js', { hide: ['/main.js'] }],
  ['a damaged main.js', { damage: { '/main.js': Buffer.from('export const half = ') } }],
  ['a missing picture sheet', { hide: ['/pictures/sheet.bin'] }],
  ['a damaged picture sheet', { damage: { '/pictures/sheet.bin': Buffer.from('QFPK\u0004\u0000\u0000\u0000[{}]') } }],
];

for (const [what, fault] of FAILURES) {
  test(`${what}: a plain message and Try again, which loads the page once the part is back`, async () => {
    const hide = [...(fault.hide || [])];
    const damage = { ...(fault.damage || {}) };
    const server = await serve(site, { hide, damage });
    const context = await session.browser.newContext();
    const page = await context.newPage();
    await page.goto(server.url);
    await page.waitForSelector('#LoadFailed:not([hidden])', { timeout: 15000 });
    assert.equal(await page.textContent('#LoadFailedCaption'), 'Quillfin could not be loaded');
    assert.match(await page.textContent('#LoadFailed'), /Check the connection, then try again\./);
    assert.doesNotMatch(await page.innerText('body'), /ASSERTIONS|Aborted|undefined|null/);
    assert.equal(await page.isVisible('#LoadProgress'), false);
    assert.equal(await page.isDisabled('#Puls_Play'), true);
    hide.length = 0;
    for (const k of Object.keys(damage))
      delete damage[k];
    await page.click('#TryAgain');
    await page.waitForSelector('#Puls_Play:not([disabled])', { timeout: 20000 });
    assert.equal(await page.isVisible('#LoadFailed'), false);
    await context.close();
    await server.close();
  });
}

test('installable, plays with the network off after one visit, and a new version replaces the old', async () => {
  // A copy of the page, so that its version can be changed.
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'quillfin-page-'));
  fs.cpSync(site, copy, { recursive: true });
  const server = await serve(copy);
  const context = await session.browser.newContext();
  const page = await openPage(context, server.url);
  const cdp = await context.newCDPSession(page);
  // The tests' browser contexts are incognito, which alone keeps any page from being installed.
  const errors = (await cdp.send('Page.getInstallabilityErrors')).installabilityErrors.map((e) => e.errorId);
  assert.deepEqual(errors.filter((e) => e !== 'in-incognito'), []);
  const manifest = await (await page.request.get(`${server.url}manifest.webmanifest`)).json();
  assert.ok(manifest.icons.some((i) => parseInt(i.sizes, 10) >= 144));
  const first = await installed(page);
  assert.equal(first.length, 1);

  // Offline: the page comes back from the cache and plays.
  await context.setOffline(true);
  await page.reload();
  await page.waitForSelector('#Puls_Play:not([disabled])', { timeout: 20000 });
  await page.click('#Puls_Play');
  await page.keyboard.press('ArrowLeft');
  await page.waitForFunction(() => document.getElementById('Reading').textContent === 'Shows 0');
  assert.equal(await page.isVisible('#LoadFailed'), false);
  await context.setOffline(false);

  // A new version: fetched whole into its own cache, which is then the only one.
  const sw = path.join(copy, 'sw.js');
  fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(/^const VERSION = .*$/m, "const VERSION = 'next';"));
  fs.writeFileSync(path.join(copy, 'whatsnew.txt'), 'the next version\n');
  await page.reload();
  // The browser looks for a new service worker when the page is opened.
  await until('the new version alone in the cache', async () => {
    const keys = await page.evaluate(() => caches.keys());
    return keys.length === 1 && keys[0] === 'quillfin-next';
  }, 20000);
  await page.reload();
  await page.waitForSelector('#Puls_Play:not([disabled])');
  const text = await page.evaluate(async () => (await (await fetch('whatsnew.txt')).text()));
  assert.equal(text, 'the next version\n');
  await context.close();
  await server.close();
  fs.rmSync(copy, { recursive: true, force: true });
});
