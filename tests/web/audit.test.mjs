// The built page as the browser's own auditors see it: Lighthouse on a phone and on a desktop
// (accessibility and best practices in full, performance at least 99), and axe on each of the
// page's states (splash, device, menu, about window) on both, with no violation. The scores are
// printed. Both run in the system's Chromium, against the page served from 127.0.0.1.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';
import * as chromeLauncher from 'chrome-launcher';
import { servedPage, openPage } from './session.mjs';

const session = servedPage();
const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const LEAST = { accessibility: 100, 'best-practices': 100, performance: 99 };
const RUNS = 3;

for (const [formFactor, config] of [
  ['mobile', undefined],
  ['desktop', desktopConfig],
]) {
  test(`Lighthouse, ${formFactor}: accessibility 100, best practices 100, performance at least 99`, async () => {
    const chrome = await chromeLauncher.launch({
      chromePath: process.env.CHROMIUM || '/usr/bin/chromium',
      chromeFlags: [
        '--headless=new',
        '--no-sandbox',
        '--disable-gpu',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
        '--no-first-run',
      ],
    });
    try {
      // The median of three runs, as Lighthouse advises for its timings, which vary from run to
      // run with what else the machine does; accessibility and best practices do not.
      const runs = [];
      for (let k = 0; k < RUNS; ++k) {
        const result = await lighthouse(
          session.server.url,
          {
            port: chrome.port,
            output: 'json',
            logLevel: 'error',
            onlyCategories: Object.keys(LEAST),
          },
          config,
        );
        runs.push(result.lhr);
      }
      const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
      const scores = Object.fromEntries(
        Object.keys(LEAST).map((c) => [c, median(runs.map((r) => Math.round(r.categories[c].score * 100)))]),
      );
      console.log(
        `Lighthouse ${formFactor}: ${Object.entries(scores)
          .map(([c, s]) => `${c} ${s}`)
          .join(', ')}` +
          ` (median of ${RUNS}; performance ${runs.map((r) => Math.round(r.categories.performance.score * 100)).join(', ')})`,
      );
      // What cost points, so that a failure says where to look.
      const lost = runs.flatMap(({ categories, audits }) =>
        Object.keys(LEAST).flatMap((c) =>
          categories[c].auditRefs
            .filter((r) => r.weight > 0 && audits[r.id].score !== null && audits[r.id].score < 1)
            .map((r) => `${c}/${r.id} ${audits[r.id].score} ${audits[r.id].displayValue || ''}`),
        ),
      );
      for (const [c, least] of Object.entries(LEAST))
        assert.ok(scores[c] >= least, `${c} ${scores[c]} < ${least}: ${[...new Set(lost)].join('; ')}`);
    } finally {
      await chrome.kill();
    }
  });
}

const SCREENS = [
  ['desktop 1280 x 720', { viewport: { width: 1280, height: 720 } }],
  ['phone 360 x 740', { viewport: { width: 360, height: 740 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true }],
];

for (const [label, options] of SCREENS) {
  test(`axe, ${label}: no violation on the splash, the device, the menu, the about window or the readme`, async () => {
    const context = await session.browser.newContext(options);
    const page = await openPage(context, session.server.url);
    const check = async (state) => {
      await page.evaluate(axeSource);
      const found = await page.evaluate(async () =>
        (await window.axe.run(document)).violations.map(
          (v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`,
        ),
      );
      assert.deepEqual(found, [], `axe on ${state}`);
    };
    await check('the splash');
    if (options.hasTouch) await page.tap('#Puls_Play');
    else await page.click('#Puls_Play');
    await page.waitForSelector('#Form1:not([hidden])');
    await check('the device');
    if (options.hasTouch) await page.tap('#MenuButton');
    else await page.keyboard.press('Shift+F10');
    await page.waitForSelector('#PM_Menu', { state: 'visible' });
    await check('the menu');
    await page.keyboard.press('F1');
    if (await page.isVisible('#PM_Menu')) await page.click('#PM_1About');
    await page.waitForSelector('#AboutForm', { state: 'visible' });
    await check('the about window');
    await page.goto(`${session.server.url}readme.html`);
    await check('the readme');
    console.log(`axe ${label}: no violations`);
    await context.close();
  });
}
