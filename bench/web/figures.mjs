// Figures of the web page in the system's headless Chromium, each measured here (the desktop program's come from tools/perf/):
//   node bench/web/figures.mjs [runs]      (after tools/build-web.sh and npm ci in tests/web)
// page weight (gzipped), time to the first frame, CPU in clock mode and while playing, and
// the lateness of the device's timer wake-ups over 60 s. A measurement, not a test: figures
// mean something only on a quiet machine.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launch, serve, site } from '../../tests/web/session.mjs';

const runs = Number(process.argv[2] || 10);
const median = (a) => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };
const pct = (a, p) => { const s = [...a].sort((x, y) => x - y); return s[Math.min(s.length - 1, Math.floor(s.length * p))]; };
const ms = (v) => `${v.toFixed(1)} ms`;

// Every timer the page sets, with when it was asked for and when it ran.
const recordTimers = () => {
  window.wakes = [];
  const original = window.setTimeout;
  window.setTimeout = (fn, delay = 0, ...rest) => {
    const asked = performance.now();
    return original(() => { window.wakes.push([delay, performance.now() - asked - delay]); fn(...rest); }, delay);
  };
};

// The browser's processes: every descendant of this node process, which launched it (the
// browser, its zygotes, renderers and helpers), found through each thread's children.
function browserProcesses() {
  const children = (pid) => {
    let tasks = [];
    try { tasks = fs.readdirSync(`/proc/${pid}/task`); } catch { return []; }
    return tasks.flatMap((t) => {
      try {
        return fs.readFileSync(`/proc/${pid}/task/${t}/children`, 'utf8').trim().split(/\s+/).filter(Boolean).map(Number);
      } catch { return []; }
    });
  };
  const found = [];
  const stack = children(process.pid);
  while (stack.length) {
    const pid = stack.pop();
    found.push(pid);
    stack.push(...children(pid));
  }
  return found;
}

// CPU time of each of the browser's processes, in ms, by pid (utime + stime, which keep the
// time of the process's threads that ended).
function browserCpuByPid() {
  const tick = 1000 / 100;  // USER_HZ
  const cpu = new Map();
  for (const pid of browserProcesses()) {
    try {
      const f = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      cpu.set(pid, (Number(f[11]) + Number(f[12])) * tick);
    } catch { /* gone */ }
  }
  return cpu;
}

// Paired pid by pid: a process born in between counts from zero, one that ended in between
// is left out (and counted), so the share never goes below zero.
function cpuBetween(before, after) {
  let total = 0;
  for (const [pid, ms] of after) total += ms - (before.get(pid) ?? 0);
  const ended = [...before.keys()].filter((pid) => !after.has(pid)).length;
  return { ms: total, processes: after.size, ended };
}

async function cpuShare(page, seconds) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const metric = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const m0 = await metric();
  const c0 = browserCpuByPid();
  const t0 = Date.now();
  await page.waitForTimeout(seconds * 1000);
  const m1 = await metric();
  const c1 = browserCpuByPid();
  const wall = Date.now() - t0;
  const whole = cpuBetween(c0, c1);
  if (whole.processes === 0) throw new Error('none of the browser\'s processes found under this node process');
  return {
    renderer: (100 * (m1.TaskDuration - m0.TaskDuration) * 1000) / wall,
    browser: (100 * whole.ms) / wall,
    processes: whole.processes,
    ended: whole.ended,
  };
}

const server = await serve(site);
const browser = await launch();
try {
  // Page weight: what a first visit downloads, gzipped as a server would send it.
  {
    const context = await browser.newContext();
    const page = await context.newPage();
    const files = new Set();
    page.on('response', (r) => files.add(new URL(r.url()).pathname));
    await page.goto(server.url);
    await page.waitForSelector('#Puls_Play:not([disabled])');
    await page.waitForLoadState('networkidle');
    let raw = 0;
    let gz = 0;
    const rows = [];
    for (const f of [...files].sort()) {
      const file = path.join(site, f.endsWith('/') ? `${f}index.html` : f);
      const body = fs.readFileSync(file);
      const z = zlib.gzipSync(body, { level: 9 }).length;
      raw += body.length;
      gz += z;
      rows.push(`${f.padEnd(28)} ${String(body.length).padStart(8)} ${String(z).padStart(8)}`);
    }
    console.log(`page weight: ${files.size} files, ${(raw / 1024).toFixed(1)} KB, ${(gz / 1024).toFixed(1)} KB gzipped`);
    for (const r of rows) console.log(`  ${r}`);
    await context.close();
  }

  // Time to the first frame: the splash's first paint and the device drawn and ready (PLAY
  // enabled), from the start of navigation, in a fresh context each run (nothing cached).
  {
    const fcp = [];
    const ready = [];
    for (let i = 0; i < runs; ++i) {
      const context = await browser.newContext();
      const page = await context.newPage();
      await page.goto(server.url);
      await page.waitForSelector('#Puls_Play:not([disabled])');
      const t = await page.evaluate(() => ({
        fcp: performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? NaN,
        ready: performance.getEntriesByName('quillfin-device-ready')[0].startTime,
      }));
      fcp.push(t.fcp);
      ready.push(t.ready);
      await context.close();
    }
    console.log(`first frame over ${runs} runs: splash painted ${ms(median(fcp))} median (max ${ms(Math.max(...fcp))}), ` +
      `device ready ${ms(median(ready))} median (max ${ms(Math.max(...ready))}) ` +
      '(the desktop program\'s start-up: tools/perf/startup.sh)');
  }

  // CPU and timer wake-ups: clock mode, then a game A left to itself (misses, game over,
  // the blink), 60 s in all.
  {
    const context = await browser.newContext();
    await context.addInitScript(recordTimers);
    const page = await context.newPage();
    await page.goto(server.url);
    await page.waitForSelector('#Puls_Play:not([disabled])');
    await page.click('#Puls_Play');
    const time = await page.evaluate(() => {
      const b = document.getElementById('Form1').getBoundingClientRect();
      const s = b.width / 611;
      return { x: b.left + 83 * s, y: b.top + 86 * s };
    });
    await page.mouse.click(time.x, time.y);
    await page.waitForTimeout(500);
    await page.evaluate(() => { window.wakes = []; });
    const clock = await cpuShare(page, 20);
    const clockWakes = await page.evaluate(() => window.wakes.length);
    console.log(`CPU in clock mode (20 s): renderer main thread ${clock.renderer.toFixed(2)} %, whole browser ${clock.browser.toFixed(2)} % of one core ` +
      `(${clock.processes} processes, ${clock.ended} ended meanwhile and not counted), ` +
      `${(clockWakes / 20).toFixed(2)} timer wake-ups/s; desktop target <= 0.5 %, ~1 wake-up/s`);

    await page.evaluate(() => { window.wakes = []; });
    await page.keyboard.press('ArrowLeft');
    const playing = await cpuShare(page, 20);
    console.log(`CPU while playing game A (20 s): renderer main thread ${playing.renderer.toFixed(2)} %, whole browser ${playing.browser.toFixed(2)} % of one core ` +
      `(${playing.processes} processes, ${playing.ended} ended meanwhile and not counted); desktop target <= 2 %`);
    await page.waitForTimeout(40000);
    const wakes = await page.evaluate(() => window.wakes);
    const late = wakes.filter(([delay]) => delay > 0).map(([, l]) => l);
    const mean = late.reduce((a, b) => a + b, 0) / late.length;
    console.log(`timer wake-ups over 60 s of game A, game over and blink: ${late.length}, lateness median ${ms(median(late))}, ` +
      `p95 ${ms(pct(late, 0.95))}, p99 ${ms(pct(late, 0.99))}, max ${ms(Math.max(...late))}, mean ${ms(mean)}; ` +
      'desktop target: median <= 0.5 ms, p99 <= 3 ms');
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
