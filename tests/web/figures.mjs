// The web page's figures: the size of what a browser loads (gzipped and brotli), the time
// from page load to the first frame (also offline), the page's CPU while it waits at the
// main menu and in a line entry (the cursor blinking), the length of the opening's
// 3000-step pauses by the page's clock, the screen's share of phones', tablets', windows'
// and zoomed pages' width and height with the layout shift of their load, full screen at
// 1920 x 1080, and the
// longest main-thread task (from the browser's trace) during a 100,000-key link of design
// steps and one of the theory pages. Prints figures; checks nothing.
// Usage: node figures.mjs   (TC_WEB_DIR: the built page, build-web/ by default)
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

import { launch, serve, setWindowSize } from './browser.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const webDir = process.env.TC_WEB_DIR || path.join(repo, 'build-web');
const siteDir = path.join(webDir, 'site');
const kb = (n) => (n / 1024).toFixed(1) + ' KB';

let raw = 0, gzipped = 0, site = 0, served = 0, servedBr = 0;
const served4 = ['index.html', 'page.js', 'tesla-coil.js', 'tesla-coil.wasm'];
for (const f of fs.readdirSync(siteDir).sort().filter((name) => !/\.(gz|br)$/.test(name))) {
  const body = fs.readFileSync(path.join(siteDir, f));
  const gz = zlib.gzipSync(body, { level: 9 }).length;
  const br = zlib.brotliCompressSync(body, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  console.log(`${f.padEnd(22)} ${kb(body.length).padStart(10)} raw ${kb(gz).padStart(10)} gzipped ${kb(br).padStart(10)} brotli`);
  site += gz;
  if (served4.includes(f)) {
    served += gz;
    servedBr += br;
  }
  if (f.startsWith('tesla-coil')) {
    raw += body.length;
    gzipped += gz;
  }
}
console.log(`.wasm + .js      ${kb(raw).padStart(10)} raw ${kb(gzipped).padStart(10)} gzipped`);
console.log(`the four files a visit loads (${served4.join(', ')}): ${kb(served)} gzipped ` +
            `(${(served / 1000).toFixed(1)} kB), ${kb(servedBr)} brotli`);
console.log(`the whole site folder                ${kb(site).padStart(10)} gzipped (to stay under 150 KB)`);

const server = await serve(siteDir);
const browser = await launch();
try {
  // Page load to first frame: a first visit (a fresh profile each time: nothing cached,
  // the service worker registering), and later visits (the service worker serving).
  const median = (list) => {
    list.sort((a, b) => a - b);
    return `median ${list[list.length >> 1].toFixed(1)} ms (min ${list[0].toFixed(1)}, ` +
           `max ${list[list.length - 1].toFixed(1)}; ${list.length} loads)`;
  };
  const firstFrame = async (p) => {
    await p.goto('about:blank');
    await p.goto(server.url + '#from=menu');
    await p.waitForFunction(() => window.tcPage && tcPage.frames > 0, { timeout: 20000 });
    return p.evaluate(() => tcPage.firstFrameAt);
  };
  const firstVisits = [];
  for (let i = 0; i < 7; i++) {
    const context = await browser.createBrowserContext();
    firstVisits.push(await firstFrame(await context.newPage()));
    await context.close();
  }
  console.log(`page load to first frame, first visit: ${median(firstVisits)}`);
  {
    const context = await browser.createBrowserContext();
    const p = await context.newPage();
    await firstFrame(p);
    await p.evaluate(() => navigator.serviceWorker.ready);
    const later = [];
    for (let i = 0; i < 7; i++) later.push(await firstFrame(p));
    console.log(`page load to first frame, later visits (from the service worker): ${median(later)}`);
    await context.close();
  }

  const page = await browser.newPage();
  await page.goto(server.url + '#from=menu');
  await page.waitForFunction(() => window.tcPage && tcPage.waiting, { timeout: 20000 });
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const metric = async (name) =>
    (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;
  const before = await metric('TaskDuration'), scriptBefore = await metric('ScriptDuration');
  await new Promise((r) => setTimeout(r, 10000));
  const busy = (await metric('TaskDuration')) - before;
  const script = (await metric('ScriptDuration')) - scriptBefore;
  console.log(`waiting at the main menu for 10 s: main thread busy ${(busy * 1000).toFixed(1)} ms ` +
              `(${(busy / 10 * 100).toFixed(3)} % of one core), script ${(script * 1000).toFixed(1)} ms`);
  await page.close();

  const opening = await browser.newPage();
  await opening.goto(server.url);
  await opening.waitForFunction(() => window.tcPage && tcPage.frames >= 2, { timeout: 20000 });
  const credits = await opening.evaluate(() => tcPage.frameTimes[1] - tcPage.frameTimes[0]);
  await opening.focus('#keyboard');
  await opening.keyboard.press('x');  // ends the star field; the title's pause follows
  await opening.waitForFunction(() => tcPage.waiting, { timeout: 20000 });
  const title = await opening.evaluate(() => {
    const t = tcPage.frameTimes;
    return t[t.length - 1] - t[t.length - 2];
  });
  console.log(`3000-step pauses: credits ${credits.toFixed(1)} ms, title ${title.toFixed(1)} ms`);
  await opening.close();

  // A line entry: the cursor blinks, nothing else runs.
  const entry = await browser.newPage();
  await entry.goto(server.url + '#from=menu&keys=r1');
  await entry.waitForFunction(() => window.tcPage && tcPage.waiting && tcPage.queued === 0, { timeout: 20000 });
  const entryCdp = await entry.createCDPSession();
  await entryCdp.send('Performance.enable');
  const entryMetric = async (name) =>
    (await entryCdp.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;
  const b0 = await entryMetric('TaskDuration'), s0 = await entryMetric('ScriptDuration');
  await new Promise((r) => setTimeout(r, 10000));
  const eb = (await entryMetric('TaskDuration')) - b0, es = (await entryMetric('ScriptDuration')) - s0;
  console.log(`waiting in a line entry for 10 s (cursor blinking): main thread busy ${(eb * 1000).toFixed(1)} ms ` +
              `(${(eb / 10 * 100).toFixed(3)} % of one core), script ${(es * 1000).toFixed(1)} ms`);
  await entry.close();

  // The screen's width as a share of the window's (and its height of the window's height),
  // the canvas's pixels per image pixel (1: whole device pixels; more: drawn larger and
  // smoothed down), and the page's layout shift as it loads.
  const share = (p) => p.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return `${(r.width / innerWidth * 100).toFixed(1)} % of the width, ${(r.height / innerHeight * 100).toFixed(1)} % ` +
           `of the height, ${(r.width * devicePixelRatio).toFixed(0)} device px wide, ` +
           (document.getElementById('screen').classList.contains('exact') ? 'whole device pixels'
             : `drawn at ${document.getElementById('canvas').width / 704} and smoothed`) +
           (window.tcShift === undefined ? "" : `; layout shift ${window.tcShift.toFixed(3)}`);
  });
  const watchShift = () => {
    window.tcShift = 0;
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) if (!e.hadRecentInput) window.tcShift += e.value;
    }).observe({ type: 'layout-shift', buffered: true });
  };
  for (const [width, height, ratio] of [[360, 640, 3], [360, 800, 3], [412, 915, 2.625], [390, 844, 3], [280, 653, 3],
                                        [768, 1024, 2], [844, 390, 3], [1280, 900, 1], [1920, 1080, 1]]) {
    const phone = await browser.newPage();
    const mobile = width < 1000;
    await phone.emulate({ viewport: { width, height, deviceScaleFactor: ratio, isMobile: mobile, hasTouch: mobile },
                          userAgent: mobile ? 'Mozilla/5.0 (Linux; Android 14; Phone) Mobile' : undefined });
    await phone.evaluateOnNewDocument(watchShift);
    await phone.goto(server.url + '#from=menu');
    await phone.waitForFunction(() => window.tcPage && tcPage.frames > 0, { timeout: 20000 });
    await new Promise((r) => setTimeout(r, 200));
    console.log(`${width} x ${height} at ${ratio} device px: the screen is ${await share(phone)}`);
    await phone.close();
  }
  // Browser zoom: a 1280 x 900 window at 100 to 400 %, opened zoomed (the window as wide
  // in screen pixels at every zoom).
  for (const zoom of [1, 1.1, 1.25, 1.5, 2, 4]) {
    const z = await browser.newPage();
    await setWindowSize(z, 1280, 900);
    await z.setViewport({ width: Math.round(1280 / zoom), height: Math.round(900 / zoom), deviceScaleFactor: zoom });
    await z.evaluateOnNewDocument(watchShift);
    await z.goto(server.url + '#from=menu');
    await z.waitForFunction(() => window.tcPage && tcPage.frames > 0, { timeout: 20000 });
    console.log(`1280 x 900 at ${Math.round(zoom * 100)} % zoom: the screen is ${await share(z)}`);
    await z.close();
  }
  const desk = await browser.newPage();
  await desk.setViewport({ width: 1920, height: 1080 });
  await desk.goto(server.url + '#from=menu');
  await desk.waitForFunction(() => window.tcPage && tcPage.frames > 0, { timeout: 20000 });
  await desk.click('#fullscreen');
  await desk.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000 });
  await new Promise((r) => setTimeout(r, 200));
  console.log(`1920 x 1080 full screen: the screen is ${await share(desk)}`);
  await desk.close();

  // 100,000 keys in the address: the main thread's tasks (from the browser's trace) from
  // the program's start to its last key, and the longest time the page waited for a turn.
  // The page is watched without a user gesture, as a link opened and left alone.
  let steps = 'r';
  for (let i = 0; i < 6250; i++) steps += '1' + (10000 + i) + '\r60\r\r.25\r' + (i < 6249 ? '\r' : '');
  // The theory and math pages, 9,090 times round (any key for each page, T again at the end).
  const pages = 't' + '         t\r'.repeat(9090) + ' '.repeat(9);
  // A line entry that is full: the rest of the keys beep.
  const full = 't' + ' '.repeat(9 + 99990);
  for (const [what, keys] of [['steps 1 and 2, 6,250 times', steps], ['the theory pages, 9,090 times', pages],
                              ['a full line entry, 99,990 beeps', full]]) {
    const link = await browser.newPage();
    await link.evaluateOnNewDocument(() => {
      window.tcGap = 0;
      // The program's start, in the trace: a mark as the module hands it over.
      let module;
      Object.defineProperty(window, 'Module', { configurable: true, get: () => module, set: (m) => {
        if (m && m.onRuntimeInitialized && !m.tcMarked) {
          const start = m.onRuntimeInitialized;
          m.onRuntimeInitialized = () => { performance.mark('tc-run'); start(); };
          m.tcMarked = true;
        }
        module = m;
      } });
      // Message turns: the longest time between two is the longest the page was kept busy.
      const ch = new MessageChannel();
      let last = performance.now();
      ch.port1.onmessage = () => {
        const now = performance.now();
        if (window.tcPage && tcPage.running && tcPage.queued > 0) tcGap = Math.max(tcGap, now - last);
        last = now;
        if (!window.tcPage || !tcPage.waiting || tcPage.queued > 0 || tcPage.frames === 0) ch.port2.postMessage(0);
      };
      ch.port2.postMessage(0);
    });
    const cdp = await link.createCDPSession();
    const ask = async (expression) =>
      (await cdp.send('Runtime.evaluate', { expression, returnByValue: true, userGesture: false })).result.value;
    await link.tracing.start({ categories: ['toplevel', 'devtools.timeline', 'blink.user_timing'] });
    const t0 = Date.now();
    await link.goto(server.url + '#from=menu&keys=' + encodeURIComponent(keys));
    while (!(await ask('!!(window.tcPage && tcPage.waiting && tcPage.queued === 0)'))) {
      if (Date.now() - t0 > 120000) throw new Error('the link was not done in 120 s');
      await new Promise((r) => setTimeout(r, 50));
    }
    const seconds = (Date.now() - t0) / 1000;
    const r = await ask('({ gap: tcGap, frames: tcPage.frames })');
    const events = JSON.parse(Buffer.from(await link.tracing.stop()).toString()).traceEvents;
    const mark = events.find((e) => e.name === 'tc-run');
    const thread = (e) => e.pid + ':' + e.tid;
    const tasks = events.filter((e) => e.ph === 'X' && e.name === 'ThreadControllerImpl::RunTask' &&
                                       mark && thread(e) === thread(mark) && e.ts + e.dur >= mark.ts);
    let longest = null;
    for (const t of tasks) if (!longest || t.dur > longest.dur) longest = t;
    console.log(`100,000-key link (${what}): ${seconds.toFixed(1)} s, ${r.frames} frames drawn, ` +
                `${tasks.length} main-thread tasks from the program's start, the longest ` +
                `${longest ? (longest.dur / 1000).toFixed(1) + ' ms' : '(not in the trace)'}, ` +
                `longest time between the page's turns ${r.gap.toFixed(1)} ms`);
    await link.close();
  }

  // Offline: the page from the service worker's cache, the server gone.
  const own = await serve(siteDir);
  const off = await browser.newPage();
  await off.goto(own.url + '#from=menu');
  await off.evaluate(() => navigator.serviceWorker.ready);
  await off.reload();
  await off.waitForFunction(() => navigator.serviceWorker.controller && window.tcPage && tcPage.frames > 0, { timeout: 20000 });
  own.close();
  await off.setOfflineMode(true);
  const offline = [];
  for (let i = 0; i < 5; i++) {
    await off.reload();
    await off.waitForFunction(() => window.tcPage && tcPage.frames > 0, { timeout: 20000 });
    offline.push(await off.evaluate(() => tcPage.firstFrameAt));
  }
  console.log(`page load to first frame, offline: ${median(offline)}`);
  await off.close();
} finally {
  await browser.close();
  server.close();
}
