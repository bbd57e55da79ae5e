// How the web page loads, in the system's headless Chromium on this machine's loopback:
//   node bench/web/load.mjs [runs]     (after tools/build-web.sh and npm ci in tests/web)
// For a first visit (fresh cache) and a second one (warm: the service worker's copy): the
// requests and bytes the server answered, the splash's first paint, and the moment the device
// is ready (PLAY can be pressed), all from the page's own navigation start. Medians of the
// runs; the first-visit requests include what the service worker fetches for offline use.
// Also with the network slowed to a 3G line (1.6 Mbit/s down, 150 ms), fresh, to see the
// splash's first paint beside the device ready when bytes cost time.
import { launch, serve, site } from '../../tests/web/session.mjs';

const runs = Number(process.argv[2] || 5);
const median = (a) => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };

async function visit(page) {
  await page.waitForSelector('#Puls_Play:not([disabled])', { timeout: 60000 });
  return page.evaluate(() => ({
    paint: performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? NaN,
    ready: performance.getEntriesByName('quillfin-device-ready')[0]?.startTime ?? NaN,
  }));
}

const browser = await launch();
const rows = { fresh: [], warm: [], slow: [] };
for (let r = 0; r < runs; ++r) {
  const server = await serve(site);
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  await page.goto(server.url);
  const fresh = await visit(page);
  // The service worker's copy complete, then the second visit.
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
  });
  rows.fresh.push({ ...fresh, requests: server.requests.length, bytes: server.sent.bytes });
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
await browser.close();

console.log(`web page load, ${runs} runs, medians (site: ${site})`);
console.log('visit                     requests   kB sent   splash first paint   device ready   ready / paint');
for (const [name, label] of [['fresh', 'first (fresh cache)'], ['warm', 'second (warm, offline copy)'], ['slow', 'first, 3G line']]) {
  const list = rows[name];
  const m = (k) => median(list.map((x) => x[k]));
  const bytes = Number.isNaN(m('bytes')) ? '        -' : `${(m('bytes') / 1024).toFixed(1).padStart(9)}`;
  console.log(`${label.padEnd(26)}${String(m('requests')).padStart(8)} ${bytes} ${m('paint').toFixed(0).padStart(17)} ms ${m('ready').toFixed(0).padStart(11)} ms ${(m('ready') / m('paint')).toFixed(2).padStart(13)}`);
}
