// Starts the system's Chromium headless (no browser is downloaded) against the built page
// served on 127.0.0.1, and finds the device's elements on the screen.
import path from 'node:path';
import { before, after, afterEach } from 'node:test';
import fs from 'node:fs';
import { chromium } from 'playwright-core';
import { serve as serveFiles } from './serve.mjs';
import { readCatalogue, repoRoot } from './catalogue.mjs';
import { installReader } from './lcdReader.mjs';

export const site = path.resolve(process.env.QUILLFIN_WEB_DIR || path.join(repoRoot, 'build-web'));
// The desktop program's pictures of its device window (tools/web/desktop-shots.sh).
export const desktopShots = path.resolve(process.env.QUILLFIN_DESKTOP_SHOTS || path.join(repoRoot, 'build/desktop-shots'));
export const catalogue = readCatalogue();
const rects = Object.fromEntries(catalogue.map((e) => [e.name, e.rect]));

export async function launch() {
  if (!fs.existsSync(path.join(site, 'index.html')))
    throw new Error(`no page at ${site}: build it with tools/build-web.sh`);
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    chromiumSandbox: false,
    args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run',
      // Every new window (each test's browser context) otherwise loads the browser's own
      // address-bar pop-up, a web page of its own that no one sees here, in the background:
      // hundreds of ms of both cores while the page under test loads.
      '--disable-features=WebUIOmniboxPopup,WebUIOmniboxFullPopup,WebUIOmniboxAimPopup,PreloadTopChromeWebUI'],
  });
}

// Every server a test file starts, so that a test that throws half way still has its server
// closed (a listening server keeps node, and with it the whole test command, waiting).
const servers = new Set();
export async function serve(root, options) {
  const server = await serveFiles(root, options);
  const close = server.close;
  server.close = () => {
    servers.delete(server);
    return close();
  };
  servers.add(server);
  return server;
}
const closeServers = () => Promise.all([...servers].map((s) => s.close()));

// The page served and the browser started before a file's tests, both stopped after them.
// After each test its browser contexts and its own servers are closed, whether it passed or
// threw, so that a failed test leaves no page running beside the next one.
// The returned object's browser and server are there once the tests run.
export function servedPage() {
  const held = { browser: undefined, server: undefined };
  before(async () => {
    held.server = await serve(site);
    held.browser = await launch();
  });
  afterEach(async () => {
    await Promise.all((held.browser?.contexts() ?? []).map((c) => c.close()));
    await Promise.all([...servers].filter((s) => s !== held.server).map((s) => s.close()));
  });
  after(async () => {
    await held.browser?.close();
    await closeServers();
  });
  return held;
}

// Opens the page, records its script errors and waits until PLAY can be pressed.
export async function openPage(context, url) {
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') page.errors.push(m.text()); });
  await page.goto(url);
  await page.waitForSelector('#Puls_Play:not([disabled])', { timeout: 20000 });
  await installReader(page, catalogue);
  return page;
}

// The page point (CSS pixels) over a device point, or the middle of an element.
export async function pointOf(page, name, dx = null, dy = null) {
  const r = rects[name];
  const box = await page.evaluate(() => {
    const b = document.getElementById('Form1').getBoundingClientRect();
    return { left: b.left, top: b.top, scale: b.width / 611 };
  });
  const x = r.left + (dx ?? r.width / 2);
  const y = r.top + (dy ?? r.height / 2);
  return { x: box.left + x * box.scale, y: box.top + y * box.scale };
}

// The desktop program's device window at a zoom, as a PNG file's bytes in base64.
export function desktopShot(zoom) {
  const file = path.join(desktopShots, `device@${zoom}x.png`);
  if (!fs.existsSync(file))
    throw new Error(`no picture of the desktop program at ${file}: take it with tools/web/desktop-shots.sh (see dev.sh web_tests)`);
  return fs.readFileSync(file).toString('base64');
}

// How many canvas pixels differ from the desktop program's window at the canvas's zoom.
export const differencesFromDesktop = (page, zoom) =>
  page.evaluate(([z, png]) => window.lcdReader.differencesFrom(z, png), [zoom, desktopShot(zoom)]);

export const read = (page) => page.evaluate(() => window.lcdReader.read());
export const lit = async (page, ...names) => page.evaluate((n) => window.lcdReader.lit(n), names);
export const digits = (page) => page.evaluate(() => window.lcdReader.digits());

// Polls fn until it returns something truthy.
export async function until(what, fn, timeoutMs = 5000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const v = await fn();
    if (v)
      return v;
    if (Date.now() > end)
      throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 20));
  }
}
