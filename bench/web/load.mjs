// How the web page loads, in the system's headless Chromium on this machine's loopback:
//   node bench/web/load.mjs [runs] [SITE...]   (after tools/build-web.sh and npm ci in tests/web)
// SITE: built page folders to measure in the same run, build-web/ when none (e.g. an older
// build beside the present one). For a first visit (fresh cache) and a second one (warm: the
// service worker's copy, if the page has one): the requests and bytes the server answered
// until PLAY could be pressed, the splash's first paint, and the moment the device is ready,
// all from the page's own navigation start; then what the service worker fetched for offline
// use after that. Medians of the runs. Also with the network slowed to a 3G line
// (1.6 Mbit/s down, 150 ms), fresh, to see the splash's first paint beside the device ready
// when bytes cost time. Last, where the time of a fresh visit goes: when each file the page
// starts from had arrived, and the page's own steps (its marks), from navigation start.
import path from 'node:path';
import { launch, serve, site } from '../../tests/web/session.mjs';

const runs = Number(process.argv[2] || 5);
const sites = process.argv.length > 3 ? process.argv.slice(3).map((s) => path.resolve(s)) : [site];
const median = (a) => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };

async function visit(page) {
  await page.waitForSelector('#Puls_Play:not([disabled])', { timeout: 60000 });
  return page.evaluate(() => {
    const steps = {};
    const nav = performance.getEntriesByType('navigation')[0];
    steps['HTML parsed (DOMContentLoaded)'] = nav?.domContentLoadedEventStart;
    for (const r of performance.getEntriesByType('resource')) {
      const name = new URL(r.name).pathname.slice(1);
      if (/\.(js|wasm|bin|WAV|css)$/.test(name) && !(`${name} in` in steps))
        steps[`${name} in`] = r.responseEnd;
    }
    for (const m of performance.getEntriesByType('mark'))
      steps[`mark ${m.name}`] = m.startTime;
    return {
      paint: performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? NaN,
      ready: performance.getEntriesByName('quillfin-device-ready')[0]?.startTime ?? NaN,
      steps,
    };
  });
}

const browser = await launch();
const results = new Map(sites.map((s) => [s, { fresh: [], offline: [], warm: [], slow: [] }]));
for (let r = 0; r < runs; ++r) {
 for (const folder of sites) {
  const rows = results.get(folder);
  const server = await serve(folder);
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  await page.goto(server.url);
  const fresh = await visit(page);
  rows.fresh.push({ ...fresh, requests: server.requests.length, bytes: server.sent.bytes });
  // The service worker's copy complete (a page without one: nothing to wait for).
  await page.evaluate(async () => {
    if (!(await navigator.serviceWorker.getRegistration()))
      return;
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
  });
  rows.offline.push({ paint: NaN, ready: NaN, requests: server.requests.length - rows.fresh.at(-1).requests,
    bytes: server.sent.bytes - rows.fresh.at(-1).bytes });
  const before = { requests: server.requests.length, bytes: server.sent.bytes };
  await page.reload();
  const warm = await visit(page);
  rows.warm.push({ ...warm, requests: server.requests.length - before.requests, bytes: server.sent.bytes - before.bytes });
  await context.close();

  const slowContext = await browser.newContext({ viewport: { width: 1280, height: 720 }, serviceWorkers: 'block' });
  const slowPage = await slowContext.newPage();
  const cdp = await slowContext.newCDPSession(slowPage);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 });
  const start = server.requests.length;
  await slowPage.goto(server.url);
  const slow = await visit(slowPage);
  rows.slow.push({ ...slow, requests: server.requests.length - start, bytes: NaN });
  await slowContext.close();
  await server.close();
 }
}
await browser.close();

console.log(`web page load, ${runs} runs each, medians, headless Chromium over loopback`);
for (const folder of sites) {
  const rows = results.get(folder);
  console.log(`\n${folder}`);
  console.log('visit                          requests   kB sent   splash first paint   device ready   ready / paint');
  for (const [name, label] of [['fresh', 'first (fresh cache)'], ['offline', '  then the offline copy'], ['warm', 'second (warm)'], ['slow', 'first, 3G line']]) {
    const list = rows[name];
    const m = (k) => median(list.map((x) => x[k]));
    const num = (v, width, unit = '') => (Number.isNaN(v) ? '-'.padStart(width) : `${v.toFixed(0).padStart(width)}${unit}`);
    const bytes = Number.isNaN(m('bytes')) ? '-'.padStart(9) : (m('bytes') / 1024).toFixed(1).padStart(9);
    console.log(`${label.padEnd(31)}${String(m('requests')).padStart(8)} ${bytes} ${num(m('paint'), 17, ' ms')} ${num(m('ready'), 11, ' ms')} ${Number.isNaN(m('ready') / m('paint')) ? '-'.padStart(13) : (m('ready') / m('paint')).toFixed(2).padStart(13)}`);
  }
  console.log('\nfirst visit, step by step (medians, ms from navigation start)');
  const names = [...new Set(rows.fresh.flatMap((x) => Object.keys(x.steps)))];
  const at = (n) => median(rows.fresh.map((x) => x.steps[n] ?? NaN).filter((v) => !Number.isNaN(v)));
  for (const n of names.sort((a, b) => at(a) - at(b)))
    console.log(`  ${n.padEnd(40)}${at(n).toFixed(0).padStart(7)} ms`);
}
