// The page as phone and desktop users handle it: the device cannot be lost off the page, the
// browser keeps its own keys, the menu has a button where no right button exists, targets are
// large enough for a finger, and what the page says goes away again.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { servedPage, serve, site, openPage, pointOf, until } from './session.mjs';
import { centredOnPage } from './placement.mjs';

const session = servedPage();

const PORTRAIT = { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
const SMALL_PORTRAIT = { viewport: { width: 360, height: 740 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const SMALL_LANDSCAPE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// What must stay on the page of a device dragged off it, each way, in CSS pixels.
const GRIP = 96;

async function playing(options) {
  const context = await session.browser.newContext(options);
  const page = await openPage(context, session.server.url);
  if (options.hasTouch) await page.tap('#Puls_Play');
  else await page.click('#Puls_Play');
  await page.waitForSelector('#Form1:not([hidden])');
  return { context, page };
}

const deviceBox = (page) => page.locator('#Form1').boundingBox();

// How much of the device lies on the page, each way.
async function onPage(page) {
  const b = await deviceBox(page);
  const v = page.viewportSize();
  return {
    box: b,
    w: Math.min(b.x + b.width, v.width) - Math.max(b.x, 0),
    h: Math.min(b.y + b.height, v.height) - Math.max(b.y, 0),
  };
}

function assertGrip(seen, what) {
  const keepW = Math.min(GRIP, seen.box.width);
  const keepH = Math.min(GRIP, seen.box.height);
  assert.ok(
    seen.w >= keepW - 1 && seen.h >= keepH - 1,
    `${what}: ${seen.w.toFixed(1)} x ${seen.h.toFixed(1)} px left on the page (device at ${seen.box.x}, ${seen.box.y})`,
  );
}

function assertCentred(box, viewport, what) {
  assert.ok(
    Math.abs(box.x + box.width / 2 - viewport.width / 2) <= 1 &&
      Math.abs(box.y + box.height / 2 - viewport.height / 2) <= 1,
    `${what}: the device is at ${box.x}, ${box.y} (${box.width} x ${box.height}) in ${viewport.width} x ${viewport.height}`,
  );
}

// A finger put down at p and taken by (dx, dy) in steps, then lifted.
async function swipe(cdp, p, dx, dy, steps = 8) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y }] });
  for (let k = 1; k <= steps; ++k)
    await cdp.send('Input.dispatchTouchEvent', {
      type: 'touchMove',
      touchPoints: [{ x: p.x + (dx * k) / steps, y: p.y + (dy * k) / steps }],
    });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function tapAt(cdp, x, y) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

test('a finger cannot drag the device off the page; turning the phone and a double tap on the page bring it back', async () => {
  const { context, page } = await playing(PORTRAIT);
  const cdp = await context.newCDPSession(page);
  // From the face's far corner to the page's opposite corner, and on past it.
  const from = await pointOf(page, 'Im_Base', 600, 310);
  await swipe(cdp, from, -from.x - 200, -from.y - 200);
  assertGrip(await onPage(page), 'dragged to the top left corner');
  const corner = await pointOf(page, 'Im_Base', 600, 310);
  await swipe(cdp, corner, 412 - corner.x + 300, 915 - corner.y + 300);
  assertGrip(await onPage(page), 'dragged to the bottom right corner');

  // Turned on its side: centred in the new room, not just pulled in.
  await page.setViewportSize({ width: 915, height: 412 });
  await until('the device centred after the turn', async () => centredOnPage(page, await deviceBox(page), 1));

  // A 200 px swipe to the left pushes it no further than its grip.
  const left = await pointOf(page, 'Im_Base', 560, 150);
  for (let k = 0; k < 6; ++k) await swipe(cdp, await pointOf(page, 'Im_Base', 560, 150), -200, 0);
  assertGrip(await onPage(page), 'swiped left six times');
  assert.ok(left.x > 0);

  // A double tap on the empty page puts it back in the middle; one tap does not.
  await page.setViewportSize({ width: 412, height: 915 });
  await until('the device centred upright', async () => {
    const b = await deviceBox(page);
    return Math.abs(b.width - 412) <= 1 && (await centredOnPage(page, b, 2));
  });
  await swipe(cdp, await pointOf(page, 'Im_Base', 560, 150), 0, 250);
  const moved = await deviceBox(page);
  assert.ok(moved.y > 500, `dragged down to ${moved.y}`);
  const empty = { x: 206, y: 40 };
  await tapAt(cdp, empty.x, empty.y);
  assert.deepEqual(await deviceBox(page), moved, 'one tap moves nothing');
  await new Promise((r) => setTimeout(r, 450));
  await tapAt(cdp, empty.x, empty.y);
  await tapAt(cdp, empty.x, empty.y);
  await until('centred by the double tap', async () => centredOnPage(page, await deviceBox(page), 2));
  assert.equal(await page.evaluate(() => window.visualViewport.scale), 1, 'a double tap does not zoom the page');
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a mouse drag past the window edge leaves a grip on the page; the menu item centres it again', async () => {
  const { context, page } = await playing({ viewport: { width: 1280, height: 720 } });
  const from = await pointOf(page, 'Im_Base', 560, 150);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (let k = 1; k <= 10; ++k) await page.mouse.move(from.x + 130 * k, from.y + 90 * k);
  await page.mouse.up();
  assertGrip(await onPage(page), 'dragged past the bottom right edge');
  // A double click on the page around it brings it back.
  await page.mouse.dblclick(20, 20);
  await until('centred by the double click', async () => {
    const b = await deviceBox(page);
    return Math.abs(b.x + b.width / 2 - 640) <= 1 && Math.abs(b.y + b.height / 2 - 360) <= 1;
  });
  // And so does the menu's item, after another drag.
  const again = await pointOf(page, 'Im_Base', 560, 150);
  await page.mouse.move(again.x, again.y);
  await page.mouse.down();
  await page.mouse.move(again.x - 300, again.y - 200, { steps: 5 });
  await page.mouse.up();
  await page.keyboard.press('Shift+F10');
  await page.click('#PM_Centre');
  assertCentred(await deviceBox(page), page.viewportSize(), 'after Centre the device');
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("Ctrl shortcuts the page does not use reach the browser; Ctrl+M is the page's", async () => {
  const { context, page } = await playing({ viewport: { width: 1280, height: 720 } });
  await page.evaluate(() => {
    window.cancelled = {};
    window.addEventListener('keydown', (e) => {
      window.cancelled[e.key] = e.defaultPrevented;
    });
  });
  const browserKeys = [
    ['Control+Equal', '='],
    ['Control+Minus', '-'],
    ['Control+0', '0'],
    ['Control+f', 'f'],
    ['Control+d', 'd'],
    ['Control+l', 'l'],
    ['Control+Shift+Equal', '+'],
  ];
  for (const [chord] of browserKeys) await page.keyboard.press(chord);
  const cancelled = await page.evaluate(() => window.cancelled);
  for (const [chord, key] of browserKeys) assert.equal(cancelled[key], false, `${chord} was kept from the browser`);
  // The page's own keys are still its own.
  await page.keyboard.press('Control+m');
  assert.equal((await page.evaluate(() => window.cancelled)).m, true);
  assert.equal(await page.getAttribute('#PM_Mute', 'aria-checked'), 'true');
  await page.keyboard.press('ArrowLeft');
  assert.equal((await page.evaluate(() => window.cancelled)).ArrowLeft, true);
  assert.deepEqual(page.errors, []);
  await context.close();
});

// Sideways at 740 x 360 the device fills the height and would reach into the button's corner.
const TIGHT_LANDSCAPE = { viewport: { width: 740, height: 360 }, deviceScaleFactor: 4, isMobile: true, hasTouch: true };

for (const [label, options] of [
  ['upright 360 x 740', SMALL_PORTRAIT],
  ['sideways 844 x 390', SMALL_LANDSCAPE],
  ['sideways 740 x 360', TIGHT_LANDSCAPE],
]) {
  test(`a phone held ${label}: a labelled menu button clear of the device, and targets for a finger`, async () => {
    const context = await session.browser.newContext(options);
    const page = await openPage(context, session.server.url);
    assert.equal(await page.isVisible('#MenuButton'), false, 'no menu button over the splash');
    for (const id of ['#La_Http', '#La_Email', '#Puls_Play']) {
      const b = await page.locator(id).boundingBox();
      assert.ok(b.width >= 44 && b.height >= 44, `${id} is ${b.width} x ${b.height}`);
    }
    await page.tap('#Puls_Play');
    await page.waitForSelector('#MenuButton', { state: 'visible' });
    const button = await page.locator('#MenuButton').boundingBox();
    const device = await deviceBox(page);
    assert.ok(button.width >= 44 && button.height >= 44, `the button is ${button.width} x ${button.height}`);
    const overlaps =
      button.x < device.x + device.width &&
      device.x < button.x + button.width &&
      button.y < device.y + device.height &&
      device.y < button.y + button.height;
    assert.ok(!overlaps, `the button ${JSON.stringify(button)} covers the device ${JSON.stringify(device)}`);
    assert.equal(await page.getByRole('button', { name: 'Menu' }).count(), 1);
    assert.match(await page.innerText('#MenuButton'), /Menu/);

    await page.tap('#MenuButton');
    assert.equal(await page.isVisible('#PM_Menu'), true);
    assert.equal(await page.getAttribute('#MenuButton', 'aria-expanded'), 'true');
    const rows = await page.$$eval('#PM_Menu button', (items) =>
      items.map((b) => [b.id, b.getBoundingClientRect().height]),
    );
    for (const [id, height] of rows) assert.ok(height >= 44, `${id} is ${height} px high`);
    // The menu reaches what the long press did: the about window.
    await page.tap('#PM_1About');
    assert.equal(await page.isVisible('#AboutForm'), true);
    assert.equal(await page.isVisible('#PM_Menu'), false);
    assert.deepEqual(page.errors, []);
    await context.close();
  });
}

test('with a mouse the menu button stays away and the splash keeps its look', async () => {
  const { context, page } = await playing({ viewport: { width: 1280, height: 720 } });
  assert.equal(await page.isVisible('#MenuButton'), false);
  await context.close();
});

test('a finger held on a key tells what the key does, and the notice goes away', async () => {
  const { context, page } = await playing(PORTRAIT);
  const cdp = await context.newCDPSession(page);
  const time = await pointOf(page, 'Puls_Time');
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [time] });
  await page.waitForSelector('#Notice', { state: 'visible', timeout: 5000 });
  assert.match(await page.textContent('#Notice'), /hold to view alarm time/);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForSelector('#Notice', { state: 'hidden', timeout: 15000 });
  // A quick tap shows no hint.
  await tapAt(cdp, time.x, time.y);
  await new Promise((r) => setTimeout(r, 700));
  assert.equal(await page.isVisible('#Notice'), false);
  await context.close();
});

test('two fingers zoom the page', async () => {
  const { context, page } = await playing(PORTRAIT);
  const cdp = await context.newCDPSession(page);
  // Two fingers spread apart on the page above the device.
  const fingers = (d) => [
    { x: 206 - d, y: 150, id: 1 },
    { x: 206 + d, y: 150, id: 2 },
  ];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(20) });
  for (let d = 30; d <= 150; d += 10)
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(d) });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await until('the page zoomed', async () => (await page.evaluate(() => window.visualViewport.scale)) > 1.5);
  await context.close();
});

test('portrait phones draw at a whole zoom and let the browser scale it, so strokes keep one width', async () => {
  const { context, page } = await playing(PORTRAIT);
  const shown = await page.evaluate(() => {
    const c = document.getElementById('Form1');
    return {
      canvas: c.width,
      css: c.getBoundingClientRect().width,
      dpr: devicePixelRatio,
      scaled: c.classList.contains('scaled'),
    };
  });
  const zoom = shown.canvas / 611;
  assert.ok(Number.isInteger(zoom), `the canvas is ${shown.canvas} px wide: zoom ${zoom}`);
  assert.ok(shown.css * shown.dpr < shown.canvas, 'shown smaller than drawn');
  assert.ok(Math.abs(shown.css - 412) <= 1, `the device is ${shown.css} px wide on a 412 px screen`);
  assert.equal(shown.scaled, true);
  // Every lit segment is its picture blown up by the whole zoom, pixel for pixel, and the face
  // and keys their pictures at that zoom.
  const differences = await page.evaluate(async (z) => {
    const r = window.lcdReader.read();
    return (
      r.lit.length > 0 &&
      window.lcdReader.differencesAt(z, r.lit, ['Puls_Time', 'Puls_ACL', 'Puls_Left', 'Puls_Right'], r.digits)
    );
  }, zoom);
  assert.equal(differences, 0);
  await context.close();
});

test('the splash: Space opens a focused link, its words cannot be selected; Home and End in the menu', async () => {
  const context = await session.browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await openPage(context, session.server.url);
  await page.evaluate(() => {
    window.opened = [];
    for (const a of document.querySelectorAll('#SplashForm a'))
      a.addEventListener('click', (e) => {
        window.opened.push(a.id);
        e.preventDefault();
      });
  });
  await page.focus('#La_Email');
  await page.keyboard.press('Space');
  assert.deepEqual(await page.evaluate(() => window.opened), ['La_Email']);
  assert.equal(await page.isVisible('#SplashForm'), true, 'Space on a link is not PLAY');
  await page.dblclick('#La_Title');
  await page.mouse.move(300, 300);
  const title = await page.locator('#SplashForm').boundingBox();
  await page.mouse.move(title.x + 5, title.y + 25);
  await page.mouse.down();
  await page.mouse.move(title.x + title.width - 5, title.y + title.height - 5, { steps: 4 });
  await page.mouse.up();
  assert.equal(await page.evaluate(() => window.getSelection().toString()), '');

  await page.keyboard.press('Enter');
  await page.waitForSelector('#Form1:not([hidden])');
  await page.keyboard.press('Shift+F10');
  const focused = () => page.evaluate(() => document.activeElement.id);
  await page.keyboard.press('End');
  assert.equal(await focused(), 'PM_10Exit');
  await page.keyboard.press('Home');
  assert.equal(await focused(), 'PM_1About');
  await page.keyboard.press('ArrowUp');
  assert.equal(await focused(), 'PM_10Exit');
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('storage blocked: a plain line on the page, no box about a registry value, and the line goes', async () => {
  const context = await session.browser.newContext({ viewport: { width: 1280, height: 720 } });
  await context.addInitScript(() => {
    Object.defineProperty(window, 'localStorage', {
      get() {
        throw new DOMException('The operation is insecure.', 'SecurityError');
      },
    });
  });
  const page = await openPage(context, session.server.url);
  await page.waitForSelector('#Notice', { state: 'visible' });
  assert.match(await page.textContent('#Notice'), /keeps no data for this page/);
  await page.click('#Puls_Play');
  await page.keyboard.press('Shift+F10');
  await page.click('#PM_8Hiscore');
  assert.equal(await page.isVisible('#ErrorBox'), false);
  assert.doesNotMatch(await page.innerText('body'), /Failed to set data/);
  await page.waitForSelector('#Notice', { state: 'hidden', timeout: 15000 });
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('an uncached load asks for the WebAssembly once and warns of nothing', async () => {
  const server = await serve(site);
  try {
    const context = await session.browser.newContext({ viewport: { width: 1280, height: 720 } });
    const warnings = [];
    context.on('console', (m) => {
      if (m.type() === 'warning' || m.type() === 'error') warnings.push(m.text());
    });
    const page = await openPage(context, server.url);
    await page.click('#Puls_Play');
    // What the page asked for itself, before its service worker makes the copy for offline use.
    await page.evaluate(() => navigator.serviceWorker.ready);
    const own = server.requests.slice(0, server.requests.indexOf('/sw.js'));
    assert.equal(own.filter((r) => r === '/quillfin-core.wasm').length, 1, own.join(' '));
    assert.deepEqual(
      warnings.filter((w) => /preload/i.test(w)),
      [],
    );
    await context.close();
  } finally {
    await server.close();
  }
});

test('the readme for the page: touch, keys, installing and offline, readable on a 360 px phone', async () => {
  const context = await session.browser.newContext(SMALL_PORTRAIT);
  const page = await openPage(context, session.server.url);
  await page.tap('#Puls_Play');
  await page.tap('#MenuButton');
  const [readme] = await Promise.all([context.waitForEvent('page'), page.tap('#PM_3Readme')]);
  await readme.waitForLoadState();
  assert.match(readme.url(), /\/readme\.html$/);
  const seen = await readme.evaluate(() => ({
    wide: document.documentElement.scrollWidth,
    text: document.body.innerText,
    font: parseFloat(getComputedStyle(document.body).fontSize),
  }));
  assert.ok(seen.wide <= 360, `the readme is ${seen.wide} px wide`);
  assert.ok(seen.font >= 16);
  for (const words of [
    /Menu/,
    /long press/,
    /Drag the face with a finger/,
    /Ctrl\+Plus/,
    /Install/,
    /without the network/,
    /A new version is ready/,
  ])
    assert.match(seen.text, words);
  assert.doesNotMatch(seen.text, /right mouse button to open|started from its own folder/i);
  await context.close();
});

test('the manifest names icons of 192 and 512 px and a maskable one, each the size it says', async () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
  const sizeOf = (file) => {
    const png = fs.readFileSync(path.join(site, file));
    return `${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`;
  };
  for (const icon of manifest.icons) assert.equal(sizeOf(icon.src), icon.sizes, icon.src);
  const any = manifest.icons.filter((i) => (i.purpose || 'any').split(' ').includes('any')).map((i) => i.sizes);
  assert.ok(any.includes('192x192') && any.includes('512x512'), any.join(' '));
  const maskable = manifest.icons.filter((i) => (i.purpose || '').split(' ').includes('maskable'));
  assert.equal(maskable.length, 1);
  // A maskable icon fills its square: no see-through corner for a launcher's mask to show.
  const context = await session.browser.newContext();
  const page = await context.newPage();
  await page.goto(`${session.server.url}readme.html`);
  const corners = await page.evaluate(async (src) => {
    const icon = await createImageBitmap(await (await fetch(src)).blob());
    const canvas = new OffscreenCanvas(icon.width, icon.height);
    const ctx = canvas.getContext('2d');
    ctx.drawImage(icon, 0, 0);
    const w = icon.width - 1;
    const h = icon.height - 1;
    return [
      [0, 0],
      [w, 0],
      [0, h],
      [w, h],
    ].map(([x, y]) => ctx.getImageData(x, y, 1, 1).data[3]);
  }, maskable[0].src);
  assert.deepEqual(corners, [255, 255, 255, 255], 'a corner of the maskable icon shows through');
  await context.close();
});
