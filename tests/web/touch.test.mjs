// The page on an emulated phone: no keyboard, no mouse, only fingers.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { devices } from 'playwright-core';
import { servedPage, openPage, pointOf, lit, digits, until } from './session.mjs';

const session = servedPage();

// A finger held at a point for ms, moved by (dx, dy) on the way if asked.
async function hold(cdp, p, ms, dx = 0, dy = 0) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y }] });
  if (dx || dy) {
    for (let k = 1; k <= 4; ++k)
      await cdp.send('Input.dispatchTouchEvent', {
        type: 'touchMove',
        touchPoints: [{ x: p.x + (dx * k) / 4, y: p.y + (dy * k) / 4 }],
      });
  }
  await new Promise((r) => setTimeout(r, ms));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

for (const [label, viewport] of [
  ['portrait', null],
  ['landscape', { width: 915, height: 412 }],
]) {
  test(`a phone held ${label}: the zoom that fits, GAME keys, TIME, ACL, long press menu and the drag`, async () => {
    const phone = devices['Pixel 7'];
    const context = await session.browser.newContext({ ...phone, ...(viewport ? { viewport } : {}) });
    await context.addInitScript(() => {
      if (!sessionStorage.getItem('seeded')) {
        localStorage.setItem('HiScoreA', '7');
        sessionStorage.setItem('seeded', '1');
      }
    });
    const page = await openPage(context, session.server.url);
    const cdp = await context.newCDPSession(page);
    await page.tap('#Puls_Play');

    // The device fills what it can of the screen: held sideways at a whole number of device
    // pixels; upright the next whole zoom down would be little more than half the width, so it
    // takes the whole width.
    const fit = await page.evaluate(() => {
      const b = document.getElementById('Form1').getBoundingClientRect();
      return {
        zoom: (b.width * devicePixelRatio) / 611,
        width: b.width,
        right: b.right,
        bottom: b.bottom,
        w: document.documentElement.clientWidth,
        h: document.documentElement.clientHeight,
      };
    });
    const zoom = Math.round(fit.zoom * 100) / 100;
    assert.ok(fit.right <= fit.w + 0.01 && fit.bottom <= fit.h + 0.01, 'inside the screen');
    if (viewport) assert.ok(Number.isInteger(zoom) && zoom >= 3, `landscape zoom ${fit.zoom}`);
    else assert.ok(fit.width >= fit.w - 1, `portrait: ${fit.width} px of ${fit.w}`);

    // The pictured GAME A key starts game A and shows its best score; GAME B moves right.
    await page.touchscreen.tap(...Object.values(await pointOf(page, 'Puls_Left')));
    assert.equal((await lit(page, 'Im_GameA')).Im_GameA, true);
    assert.equal(await digits(page), ' 007');
    await until('the fisherman in the middle', async () => (await lit(page, 'Im_Man2')).Im_Man2);
    await page.touchscreen.tap(...Object.values(await pointOf(page, 'Puls_Right')));
    assert.deepEqual(await lit(page, 'Im_Man2', 'Im_Man3'), { Im_Man2: false, Im_Man3: true });
    await page.touchscreen.tap(...Object.values(await pointOf(page, 'Puls_Left')));
    assert.deepEqual(await lit(page, 'Im_Man2', 'Im_Man3'), { Im_Man2: true, Im_Man3: false });

    // ACL ends the game (all segments again); TIME shows the alarm time while held.
    await page.touchscreen.tap(...Object.values(await pointOf(page, 'Puls_ACL')));
    assert.equal((await lit(page, 'Im_Miss3', 'Im_Fish0')).Im_Miss3, true);
    const time = await pointOf(page, 'Puls_Time');
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [time] });
    assert.equal(await digits(page), '1200');
    assert.deepEqual(await lit(page, 'Im_TimePM', 'Im_GameA'), { Im_TimePM: true, Im_GameA: false });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });

    // A finger dragged across the face moves the device with it, and opens no menu.
    const before0 = await page.locator('#Form1').boundingBox();
    await hold(cdp, await pointOf(page, 'Im_Base', 560, 150), 700, -60, 40);
    const moved = await page.locator('#Form1').boundingBox();
    assert.ok(
      Math.abs(moved.x - before0.x + 60) <= 1 && Math.abs(moved.y - before0.y - 40) <= 1,
      `moved by ${moved.x - before0.x}, ${moved.y - before0.y}`,
    );
    assert.equal(await page.isVisible('#PM_Menu'), false);

    // A long press on the face opens the menu; Reset Hi-Scores clears the stored best.
    await hold(cdp, await pointOf(page, 'Im_Base', 560, 150), 800);
    assert.equal(await page.isVisible('#PM_Menu'), true);
    await page.tap('#PM_8Hiscore');
    assert.equal(await page.isVisible('#PM_Menu'), false);
    assert.equal(await page.evaluate(() => localStorage.getItem('HiScoreA')), '0');
    assert.deepEqual(page.errors, []);
    await context.close();
  });
}
