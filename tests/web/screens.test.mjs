// The page on phones of three widths, held either way, and turned: the device and every key on
// the screen, the page never panned, the windows inside what is seen, and a finger answered
// around each small key.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { servedPage, openPage, pointOf, catalogue, lit, read } from './session.mjs';
import { centredOnPage } from './placement.mjs';

const session = servedPage();
const KEYS = ['Puls_Time', 'Puls_ACL', 'Puls_Left', 'Puls_Right'];
const rects = Object.fromEntries(catalogue.map((e) => [e.name, e.rect]));

// Phones as their makers size them: CSS width x height and device pixel ratio.
const PHONES = [
  { width: 360, height: 740, dpr: 4 },
  { width: 390, height: 844, dpr: 3 },
  { width: 412, height: 839, dpr: 2.625 },
];

async function deviceBox(page) {
  return page.evaluate(() => {
    const b = document.getElementById('Form1').getBoundingClientRect();
    const c = document.getElementById('Form1');
    return {
      left: b.left,
      top: b.top,
      right: b.right,
      bottom: b.bottom,
      width: b.width,
      height: b.height,
      canvas: [c.width, c.height],
      dpr: devicePixelRatio,
      seen: { width: visualViewport.width, height: visualViewport.height },
      scroll: [scrollX, scrollY, document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight],
    };
  });
}

function assertInside(box, what) {
  const { width, height } = box.seen;
  assert.ok(
    box.left >= -0.01 && box.top >= -0.01 && box.right <= width + 0.01 && box.bottom <= height + 0.01,
    `${what}: the device at ${box.left},${box.top}..${box.right},${box.bottom} on a ${width} x ${height} screen`,
  );
  // Drawn at a whole zoom: one canvas pixel to a screen pixel where that is the zoom shown, else
  // the next whole zoom up, which the browser scales down.
  const drawn = box.canvas[0] / 611;
  const shown = (box.width * box.dpr) / 611;
  assert.ok(
    Number.isInteger(drawn) && drawn >= shown - 0.001 && drawn - shown < 1,
    `${what}: canvas ${box.canvas[0]} shown ${box.width * box.dpr} wide`,
  );
  assert.deepEqual(box.scroll.slice(0, 2), [0, 0], `${what}: the page is not panned`);
  assert.ok(
    box.scroll[2] <= width + 0.5 && box.scroll[3] <= height + 0.5,
    `${what}: the page is no larger than the screen`,
  );
}

// The keys' touch areas as the page's module places them, each at least `least` device pixels
// each way: a second instance of the module beside the page's own.
async function touchAreas(page, least) {
  return page.evaluate(async (size) => {
    const core = await createQuillfinCore({ print: () => {}, printErr: () => {} });
    const elements = core.catalogue();
    return core.placeTouchAreas(size).map(({ element, rect }) => ({ name: elements[element].name, rect }));
  }, least);
}

// Touches a page point with one finger and lets go after check() has looked.
async function touch(cdp, p, check) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y }] });
  try {
    return await check();
  } finally {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }
}

for (const phone of PHONES) {
  for (const turn of ['portrait', 'landscape']) {
    const viewport =
      turn === 'portrait' ? { width: phone.width, height: phone.height } : { width: phone.height, height: phone.width };
    test(`${phone.width} px phone, ${turn}: device and keys on the screen, 44 px touch areas, windows inside`, async () => {
      const context = await session.browser.newContext({
        viewport,
        deviceScaleFactor: phone.dpr,
        isMobile: true,
        hasTouch: true,
      });
      const page = await openPage(context, session.server.url);
      const cdp = await context.newCDPSession(page);
      // The splash is on the screen before PLAY.
      const splash = await page.locator('#SplashForm').boundingBox();
      assert.ok(
        splash.x >= 0 &&
          splash.y >= 0 &&
          splash.x + splash.width <= viewport.width &&
          splash.y + splash.height <= viewport.height,
      );
      await page.tap('#Puls_Play');
      const box = await deviceBox(page);
      assertInside(box, `${turn} ${phone.width}`);
      // It uses the room it has: the whole width or the whole height, less one zoom step at most.
      assert.ok(
        box.width >= 0.74 * viewport.width || box.height >= 0.74 * viewport.height,
        `device ${box.width} x ${box.height}`,
      );
      for (const k of KEYS) {
        const a = await pointOf(page, k, 0, 0);
        const b = await pointOf(page, k, rects[k].width, rects[k].height);
        assert.ok(a.x >= 0 && a.y >= 0 && b.x <= viewport.width && b.y <= viewport.height, `${k} inside`);
      }

      // The touch areas: 44 CSS px each way at least, on no other key and on no other area.
      const scale = box.width / 611;
      const areas = await touchAreas(page, 44 / scale);
      assert.deepEqual(areas.map((a) => a.name).sort(), [...KEYS].sort());
      for (const a of areas) {
        assert.ok(
          a.rect.width * scale >= 44 - 0.01 && a.rect.height * scale >= 44 - 0.01,
          `${a.name}: ${a.rect.width * scale} x ${a.rect.height * scale} px`,
        );
        for (const other of [
          ...KEYS.filter((k) => k !== a.name).map((k) => ({ name: k, rect: rects[k] })),
          ...areas.filter((o) => o !== a),
        ]) {
          const r = other.rect;
          const apart =
            a.rect.left + a.rect.width <= r.left ||
            r.left + r.width <= a.rect.left ||
            a.rect.top + a.rect.height <= r.top ||
            r.top + r.height <= a.rect.top;
          assert.ok(apart, `${a.name}'s area meets ${other.name}`);
        }
      }
      // A finger in a corner of each area, off the key's picture, works the key.
      const corner = (name, right, bottom) => {
        const r = areas.find((a) => a.name === name).rect;
        return pointOf(
          page,
          'Im_Base',
          right ? r.left + r.width - 1 : r.left + 0.5,
          bottom ? r.top + r.height - 1 : r.top + 0.5,
        );
      };
      assert.deepEqual(
        await touch(cdp, await corner('Puls_ACL', false, true), async () => (await read(page)).lit),
        [],
        'ACL held blanks the LCD',
      );
      assert.equal(
        await touch(cdp, await corner('Puls_Time', true, false), async () => (await lit(page, 'Im_TimePM')).Im_TimePM),
        true,
        'TIME held shows the alarm time',
      );
      await touch(cdp, await corner('Puls_Left', false, true), async () => {});
      assert.equal((await lit(page, 'Im_GameA')).Im_GameA, true, 'GAME A starts game A');
      await touch(cdp, await corner('Puls_ACL', true, false), async () => {});
      await touch(cdp, await corner('Puls_Right', true, true), async () => {});
      assert.equal((await lit(page, 'Im_GameB')).Im_GameB, true, 'GAME B starts game B');

      // The menu from a long press near the far corner, and the about window, stay on the screen.
      const far = await pointOf(page, 'Im_Base', 605, 314);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [far] });
      await page.waitForSelector('#PM_Menu:not([hidden])');
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      // Lifting the finger chooses nothing, even over an item.
      await page.waitForTimeout(50);
      assert.equal(await page.isVisible('#PM_Menu'), true, 'the menu stays open when the finger lifts');
      const menu = await page.locator('#PM_Menu').boundingBox();
      assert.ok(
        menu.x >= 0 &&
          menu.y >= 0 &&
          menu.x + menu.width <= viewport.width + 0.5 &&
          menu.y + menu.height <= viewport.height + 0.5,
        `menu at ${JSON.stringify(menu)}`,
      );
      await page.tap('#PM_1About');
      const about = await page.locator('#AboutForm').boundingBox();
      assert.ok(
        about.x >= 0 &&
          about.x + about.width <= viewport.width + 0.5 &&
          about.y + about.height <= viewport.height + 0.5,
      );
      // Its close button takes a finger 44 px across.
      const close = await page.locator('#AboutClose').boundingBox();
      await page.touchscreen.tap(close.x + close.width + 12, close.y + close.height / 2);
      assert.equal(await page.isVisible('#AboutForm'), false);

      // Turned the other way: the device is on the screen again, centred.
      const turned = { width: viewport.height, height: viewport.width };
      await page.setViewportSize(turned);
      await page.waitForFunction(
        ([w, h]) => {
          const b = document.getElementById('Form1').getBoundingClientRect();
          return b.right <= w + 0.01 && b.bottom <= h + 0.01 && visualViewport.width === w;
        },
        [turned.width, turned.height],
      );
      await page.waitForTimeout(100);
      const after = await deviceBox(page);
      assertInside(after, `turned to ${turned.width} x ${turned.height}`);
      assert.ok(await centredOnPage(page, after), `centred after turning: ${after.left}, ${after.top}`);
      assert.deepEqual(page.errors, []);
      await context.close();
    });
  }
}
