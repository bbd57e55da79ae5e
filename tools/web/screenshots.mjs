// Pictures of the web page as users see it, for a look by eye:
//   node tools/web/screenshots.mjs OUT_DIR     (after tools/build-web.sh and npm ci in tests/web)
// A 360 x 740 phone upright, an 844 x 390 phone on its side and a 1920 x 1080 desktop: the
// splash, the device in a game (with the menu button on the phones), the menu open, and the
// device dragged to the far corner (what stays on the page of it).
import fs from 'node:fs';
import path from 'node:path';
import { launch, serve, site } from '../../tests/web/session.mjs';

const out = path.resolve(process.argv[2] || 'shots');
fs.mkdirSync(out, { recursive: true });
const SCREENS = [
  [
    'phone-360x740-portrait',
    { viewport: { width: 360, height: 740 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  ],
  [
    'phone-844x390-landscape',
    { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  ],
  ['desktop-1920x1080', { viewport: { width: 1920, height: 1080 } }],
];

// The face's point (560, 150) taken by a finger or the mouse to the page's bottom right corner
// and on past it.
async function dragToCorner(page, touch) {
  const box = await page.locator('#Form1').boundingBox();
  const from = { x: box.x + (560 * box.width) / 611, y: box.y + (150 * box.width) / 611 };
  const to = { x: page.viewportSize().width + 200, y: page.viewportSize().height + 200 };
  const at = (k) => ({ x: from.x + ((to.x - from.x) * k) / 8, y: from.y + ((to.y - from.y) * k) / 8 });
  if (touch) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [from] });
    for (let k = 1; k <= 8; ++k)
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [at(k)] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  } else {
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    for (let k = 1; k <= 8; ++k) await page.mouse.move(at(k).x, at(k).y);
    await page.mouse.up();
  }
}

const server = await serve(site);
const browser = await launch();
for (const [name, options] of SCREENS) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  const touch = Boolean(options.hasTouch);
  const press = (selector) => (touch ? page.tap(selector) : page.click(selector));
  await page.goto(server.url);
  await page.waitForSelector('#Puls_Play:not([disabled])');
  await page.screenshot({ path: path.join(out, `${name}-splash.png`) });
  await press('#Puls_Play');
  await page.keyboard.press('ArrowLeft');
  await page.waitForFunction(() => document.getElementById('Reading').textContent === 'Shows 0');
  await page.screenshot({ path: path.join(out, `${name}-game.png`) });
  if (touch) await page.tap('#MenuButton');
  else await page.keyboard.press('Shift+F10');
  await page.waitForSelector('#PM_Menu', { state: 'visible' });
  await page.screenshot({ path: path.join(out, `${name}-menu.png`) });
  await page.keyboard.press('Escape');
  await dragToCorner(page, touch);
  await page.screenshot({ path: path.join(out, `${name}-dragged.png`) });
  await context.close();
  console.log(`${name}: ${out}/${name}-{splash,game,menu,dragged}.png`);
}
await browser.close();
await server.close();
