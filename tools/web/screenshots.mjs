// Pictures of the web page as users see it, for a look by eye:
//   node tools/web/screenshots.mjs OUT_DIR     (after tools/build-web.sh and npm ci in tests/web)
// A 360 px phone upright (splash, then the device), a 915 px phone on its side and a
// 1920 x 1080 desktop, each after PLAY with the menu open on the phone.
import fs from 'node:fs';
import path from 'node:path';
import { launch, serve, site } from '../../tests/web/session.mjs';

const out = path.resolve(process.argv[2] || 'shots');
fs.mkdirSync(out, { recursive: true });
const SCREENS = [
  ['phone-360-portrait', { viewport: { width: 360, height: 740 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true }],
  ['phone-915-landscape', { viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true }],
  ['desktop-1920x1080', { viewport: { width: 1920, height: 1080 } }],
];
const server = await serve(site);
const browser = await launch();
for (const [name, options] of SCREENS) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForSelector('#Puls_Play:not([disabled])');
  await page.screenshot({ path: path.join(out, `${name}-splash.png`) });
  await page.click('#Puls_Play');
  await page.keyboard.press('ArrowLeft');
  await page.waitForTimeout(1500);
  await page.screenshot({ path: path.join(out, `${name}-game.png`) });
  await page.keyboard.press('Shift+F10');
  await page.screenshot({ path: path.join(out, `${name}-menu.png`) });
  await context.close();
  console.log(`${name}: ${out}/${name}-{splash,game,menu}.png`);
}
await browser.close();
await server.close();
