// The page in a real browser: keys typed as key events (never calls into the program),
// the canvas read back and compared with the native renderer's PNG of the same keys.
// Usage: node --test browser_test.mjs   (TC_SCRIPT_RUNNER: the native tesla-coil-script;
// TC_WEB_DIR: the built page, build-web/ by default)
import assert from 'node:assert/strict';
import { execFileSync, spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

import { canvasPixels, launch, pixelDigest, serve, setWindowSize, settled } from './browser.mjs';
import { readPng } from './png.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const webDir = process.env.TC_WEB_DIR || path.join(repo, 'build-web');
const siteDir = path.join(webDir, 'site');
const runner = process.env.TC_SCRIPT_RUNNER || path.join(repo, 'build', 'tesla-coil-script');
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'tc-web-test-'));

let browser, server;
before(async () => {
  for (const f of ['index.html', 'page.js', 'tesla-coil.js', 'tesla-coil.wasm']) {
    assert.ok(fs.existsSync(path.join(siteDir, f)), `${siteDir}/${f} is missing: run scripts/web.sh --build`);
  }
  assert.ok(fs.existsSync(runner), `${runner} is missing: build the native program first`);
  server = await serve(siteDir);
  browser = await launch();
});
after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

// The native runner's last frame for a key script: its PNG pixels and its rows.
let pngCount = 0;
function native(script, { fromMenu = true } = {}) {
  const dir = path.join(scratch, `png-${++pngCount}`);
  const args = ['--final', '--png', dir];
  if (fromMenu) args.push('--from-menu');
  const out = execFileSync(runner, args, { input: script, encoding: 'utf8' });
  const [file] = fs.readdirSync(dir).filter((f) => f.endsWith('.png'));
  const rows = out.split('\n').slice(1, 26).map((r) => r.replace(/ +$/, ''));
  while (rows.length && rows[rows.length - 1] === '') rows.pop();
  return { image: readPng(fs.readFileSync(path.join(dir, file))), text: rows.join('\n') };
}

// The native runner's frame n (from 1) for a key script from the start.
function nativeFrame(script, n) {
  const dir = path.join(scratch, `png-${++pngCount}`);
  execFileSync(runner, ['--png', dir], { input: script, encoding: 'utf8' });
  const file = path.join(dir, `frame-${String(n).padStart(4, '0')}.png`);
  return { image: readPng(fs.readFileSync(file)) };
}

async function open(hash = '#from=menu') {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.errors = errors;
  await page.setViewport({ width: 900, height: 700 });
  await page.goto(server.url + hash);
  await page.waitForFunction(() => window.tcPage && tcPage.frames > 0, { timeout: 20000 });
  await page.focus('#keyboard');
  return page;
}

// Types keys as a person would: text as key presses, {Name} as that key, {Control+Name}
// with a modifier held.
async function type(page, keys) {
  for (const part of keys.split(/(\{[^}]+\})/).filter(Boolean)) {
    const named = /^\{(.+)\}$/.exec(part);
    if (!named) {
      await page.keyboard.type(part);
      continue;
    }
    const [key, ...modifiers] = named[1].split('+').reverse();
    for (const m of modifiers) await page.keyboard.down(m);
    await page.keyboard.press(key);
    for (const m of modifiers.reverse()) await page.keyboard.up(m);
  }
}

// Waits for the break report. "*Break*" is printed at the cursor like any text: near the
// right edge it goes on in the next row, so the rows are read as one line here.
// Rejects, after `timeout` ms, with where the page stood.
async function breakReported(page, timeout = 20000) {
  try {
    await page.waitForFunction(
      () => tcPage.text.replace(/\n/g, '').includes('*Break*Hit any key to return to system'),
      { timeout });
  } catch (e) {
    const state = await page.evaluate(() => JSON.stringify({
      focus: document.activeElement.id, queued: tcPage.queued, taken: tcPage.taken,
      waiting: tcPage.waiting, exitCode: tcPage.exitCode, lastKeyAt: tcPage.lastKeyAt,
      lastKeys: tcPage.sessionKeys.slice(-40), text: tcPage.text.slice(-200) }));
    throw new Error(`no break report: ${state}`, { cause: e });
  }
}

function expectSamePixels(actual, expected, what) {
  assert.equal(actual.length, expected.rgba.length, `${what}: image size`);
  let differ = 0, first = -1;
  for (let i = 0; i < actual.length; i += 4) {
    if (actual[i] !== expected.rgba[i] || actual[i + 1] !== expected.rgba[i + 1] ||
        actual[i + 2] !== expected.rgba[i + 2] || actual[i + 3] !== expected.rgba[i + 3]) {
      if (first < 0) first = i / 4;
      differ++;
    }
  }
  assert.equal(differ, 0, `${what}: ${differ} pixels differ, the first at x ${first % 704}, y ${Math.floor(first / 704)}`);
}

const screens = [
  { name: 'the main menu', typed: '', script: '' },
  { name: 'a step 2 result (the worked example)', typed: 'r115000{Enter}60{Enter}{Enter}.25{Enter}',
    script: 'r115000\r60\r\r.25\r' },
  { name: 'the step 4 selection screen', typed: 'r115000{Enter}60{Enter}{Enter}.25{Enter}{Enter}4',
    script: 'r115000\r60\r\r.25\r\r4' },
  { name: 'a math page', typed: 't    ', script: 't    ' },
  { name: 'the schematic', typed: 's', script: 's' },
  { name: 'the closing notice', typed: 'e', script: 'e' },
];

for (const s of screens) {
  test(`the canvas shows ${s.name} exactly as the native renderer`, async () => {
    const page = await open();
    await type(page, s.typed);
    await settled(page);
    expectSamePixels(await canvasPixels(page), native(s.script).image, s.name);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}

test('#keys= types a key script after start, and #from=menu skips the opening', async () => {
  const script = 'r115000\r60\r\r.25\r';
  const page = await open('#from=menu&keys=' + encodeURIComponent(script));
  await settled(page);
  expectSamePixels(await canvasPixels(page), native(script).image, 'step 2 from the address');
  await page.close();
  // Keys that do not parse are reported, and the program runs without them.
  const bad = await open('#from=menu&keys=' + encodeURIComponent('r{Nonsense}'));
  await settled(bad);
  assert.match(await bad.$eval('#status', (e) => e.textContent), /keys in the address were not typed/);
  expectSamePixels(await canvasPixels(bad), native('').image, 'the main menu');
  await bad.close();
});

test('the opening: 3000-step pauses last 3 s by the clock; the distributor screen is exact', async () => {
  const page = await open('');
  // The second picture drawn is the distributor screen, shown only for an instant
  // when a key typed during the credits ends the star field at its first poll: kept
  // as it was drawn.
  await page.evaluate(() => {
    const tc = Module.tc, draw = tc.draw;
    tc.draw = (rgba, width, height, text) => {
      draw.call(tc, rgba, width, height, text);
      if (tcPage.frames === 2) window.secondPicture = Array.from(rgba);
    };
  });
  await type(page, 'x');
  await page.waitForFunction(() => tcPage.frames >= 4 && tcPage.waiting, { timeout: 20000 });
  assert.match(await page.evaluate(() => tcPage.text), /T E S L A   C O I L/);
  expectSamePixels(Buffer.from(await page.evaluate(() => window.secondPicture)),
                   nativeFrame('x', 2).image, 'the distributor screen');
  const t = await page.evaluate(() => tcPage.frameTimes);
  const credits = t[1] - t[0], title = t[t.length - 1] - t[t.length - 2];
  console.log(`# credits pause ${credits.toFixed(1)} ms, title pause ${title.toFixed(1)} ms`);
  for (const [what, ms] of [['credits', credits], ['title', title]]) {
    assert.ok(ms > 2850 && ms < 3150, `the ${what} pause lasted ${ms.toFixed(1)} ms, not 3000 ms ± 5 %`);
  }
  await page.close();
});

// Pause holds at once, even behind a key typed before it, which stays typed: here it
// ends the star field at its first poll once the credits have run out.
test('Pause typed after a key holds the credits at once', async () => {
  const page = await open('');
  await type(page, 'x{Pause}');
  // Held: waiting for the key that ends the Pause, with the x still typed.
  await page.waitForFunction(() => tcPage.waiting && tcPage.queued === 1, { timeout: 20000, polling: 20 });
  const heldAt = await page.evaluate(() => performance.now() - tcPage.frameTimes[0]);
  assert.ok(heldAt < 2500, `the Pause was noticed only after ${heldAt.toFixed(0)} ms`);
  expectSamePixels(await canvasPixels(page), nativeFrame('x', 1).image, 'the credits');
  await type(page, 'y');  // ends the Pause, unseen by the program
  await page.waitForFunction(() => tcPage.frames >= 4 && tcPage.waiting, { timeout: 20000 });
  assert.match(await page.evaluate(() => tcPage.text), /T E S L A   C O I L/);
  await page.close();
});

test('Pause and Ctrl-Break are noticed in the middle of a counted pause', async () => {
  const page = await open('');
  await new Promise((r) => setTimeout(r, 300));  // into the credits' 3-second pause
  await type(page, '{Pause}');
  await settled(page);  // held: waiting for the key that ends the Pause
  const heldAt = await page.evaluate(() => performance.now() - tcPage.frameTimes[0]);
  assert.ok(heldAt < 2500, `the Pause was noticed only after ${heldAt.toFixed(0)} ms`);
  assert.match(await page.evaluate(() => tcPage.text), /BROUGHT TO YOU/);
  await type(page, '{Control+Pause}');
  await settled(page);
  const t = await page.evaluate(() => tcPage.frameTimes);
  assert.ok(t[t.length - 1] - t[0] < 2500, 'the break report came only after the pause');
  assert.match(await page.evaluate(() => tcPage.text), /\*Break\*\nHit any key to return to system/);
  await page.close();
});

test('a fault ends with its report, and Run again starts the program afresh', async () => {
  const page = await open();
  await type(page, 'r111E30{Enter}1E-10{Enter}');
  await settled(page);
  const report = await page.evaluate(() => tcPage.text);
  assert.match(report, /Overflow/);
  assert.match(report, /Hit any key to return to system/);
  assert.equal(await page.$eval('#again', (e) => getComputedStyle(e).display), 'none');
  await type(page, 'q');
  await page.waitForFunction(() => tcPage.exitCode !== null, { timeout: 10000 });
  assert.equal(await page.evaluate(() => tcPage.exitCode), 0);
  // The last screen stays.
  assert.match(await page.evaluate(() => tcPage.text), /Overflow/);
  await page.click('#again');
  await page.waitForFunction(() => tcPage.running && tcPage.waiting, { timeout: 10000 });
  await page.focus('#keyboard');
  expectSamePixels(await canvasPixels(page), native('').image, 'the main menu after Run again');
  await type(page, 'e');
  await settled(page);
  expectSamePixels(await canvasPixels(page), native('e').image, 'the closing notice of the second run');
  await page.close();
});

test('Ctrl+Pause is Ctrl-Break: the break report', async () => {
  const page = await open();
  await type(page, 'r1');
  await settled(page);
  await page.keyboard.down('Control');
  await page.keyboard.press('Pause');
  await page.keyboard.up('Control');
  await settled(page);
  assert.match(await page.evaluate(() => tcPage.text), /\*Break\*\nHit any key to return to system/);
  await page.close();
});

// The link stops in a line entry with the cursor in the last but one column of a
// 40-column screen: the report has room for "*B" there.
test('a break report at the right edge goes on in the next row, as in the runner', async () => {
  const script = 'r110000\r6';
  const page = await open('#from=menu&keys=' + encodeURIComponent(script));
  await settled(page);
  await type(page, '{Control+Pause}');
  await breakReported(page, 5000);
  const expected = native(script + '{Break}');
  assert.match(expected.text, /\? 6\*B\nreak\*\nHit any key/);
  assert.deepEqual(await page.evaluate(() => tcPage.text), expected.text);
  expectSamePixels(await canvasPixels(page), expected.image, 'the wrapped break report');
  await page.close();
});

test('é typed, also as a dead key and e, shows the PC glyph in a line entry', async () => {
  const page = await open();
  await type(page, 'r1');
  await settled(page);
  const cdp = await page.createCDPSession();
  const key = (type, k) => cdp.send('Input.dispatchKeyEvent', { type, ...k });
  // é on a keyboard that has it.
  await key('keyDown', { key: 'é', code: 'Digit2', text: 'é', unmodifiedText: 'é' });
  await key('keyUp', { key: 'é', code: 'Digit2' });
  // A dead acute accent, then e: the accent is no key of its own.
  await key('rawKeyDown', { key: 'Dead', code: 'Equal', windowsVirtualKeyCode: 187 });
  await key('keyUp', { key: 'Dead', code: 'Equal', windowsVirtualKeyCode: 187 });
  await key('keyDown', { key: 'é', code: 'KeyE', text: 'é', unmodifiedText: 'é' });
  await key('keyUp', { key: 'e', code: 'KeyE' });
  await settled(page);
  expectSamePixels(await canvasPixels(page), native('r1éé').image, 'é in a line entry');
  await page.close();
});

test('the editing keys of a line entry act as on the PC', async () => {
  const page = await open();
  await type(page, 'r1ab cd ef{Home}{Delete}{End}{ArrowLeft}{Insert}X{Control+ArrowLeft}{Backspace}' +
                   '{Control+ArrowRight}{F1}{Tab}q{Control+End}');
  await settled(page);
  // The half-block cursor shows insert mode is still on.
  expectSamePixels(await canvasPixels(page),
                   native('r1ab cd ef{Home}{Del}{End}{Left}{Ins}X{Ctrl-Left}{BS}{Ctrl-Right}{F1}\tq{Ctrl-End}').image,
                   'an edited line entry');
  await page.close();
});

test('the key bar types Esc, Ins, Del, the arrows and Break; focus stays on the screen', async () => {
  const page = await open();
  await type(page, 'r1abc');
  for (const k of ['left', 'left', 'del', 'ins', 'right']) await page.click(`#keybar [data-key="${k}"]`);
  await type(page, 'Z');
  await settled(page);
  expectSamePixels(await canvasPixels(page), native('r1abc{Left}{Left}{Del}{Ins}{Right}Z').image,
                   'a line entry edited from the key bar');
  await page.click('#keybar [data-key="esc"]');
  await type(page, '7');
  await settled(page);
  assert.match(await page.evaluate(() => tcPage.text), /VOLTAGE \(RMS\) \? 7$/);
  assert.ok(await page.evaluate(() => document.activeElement.id === 'keyboard'));
  await page.click('#keybar [data-key="break"]');
  await settled(page);
  assert.match(await page.evaluate(() => tcPage.text), /\*Break\*/);
  await page.close();
});

// The paste is the browser's own (nothing stops it: Lighthouse counts a stopped paste
// against a page), taken from the field it went into.
test('a paste is typed in order, a line end as Enter', async () => {
  const page = await open();
  await browser.defaultBrowserContext().overridePermissions(server.url.replace(/\/$/, ''),
                                                            ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  await type(page, 'r1');
  await settled(page);
  await page.evaluate(() => {
    addEventListener('paste', (e) => setTimeout(() => { window.pasteStopped = e.defaultPrevented; }), true);
    return navigator.clipboard.writeText('15000\r\n60\n');
  });
  await page.focus('#keyboard');
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyV', { commands: ['paste'] });
  await page.keyboard.up('Control');
  await settled(page);
  assert.deepEqual(await page.evaluate(() => tcPage.text), native('r115000\r60\r').text);
  assert.equal(await page.evaluate(() => window.pasteStopped), false);
  await page.close();
});

test('the screen takes focus when clicked and shows it', async () => {
  const page = await open();
  await page.evaluate(() => document.getElementById('keyboard').blur());
  assert.equal(await page.$eval('#screen', (e) => e.classList.contains('focused')), false);
  await page.keyboard.type('r');  // not for the program: the screen has no focus
  await page.click('#canvas');
  await page.waitForFunction(() => document.getElementById('screen').classList.contains('focused'));
  await type(page, 't');
  await settled(page);
  expectSamePixels(await canvasPixels(page), native('t').image, 'the first theory page');
  await page.close();
});

test('text arriving through the input event, as a phone sends it, is typed in order', async () => {
  const page = await open();
  await type(page, 'r1');
  await settled(page);
  const cdp = await page.createCDPSession();
  await type(page, '1');
  await cdp.send('Input.insertText', { text: '50' });
  await type(page, '0');
  await cdp.send('Input.insertText', { text: '0' });
  await type(page, '{Enter}');
  await settled(page);
  assert.deepEqual(await page.evaluate(() => tcPage.text), native('r115000\r').text);
  await page.close();
});

test('Copy text puts the screen on the clipboard; Save PNG downloads its image', async () => {
  const page = await open();
  await browser.defaultBrowserContext().overridePermissions(server.url.replace(/\/$/, ''),
                                                            ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  await type(page, 'r115000{Enter}60{Enter}{Enter}.25{Enter}');
  await settled(page);
  const expected = native('r115000\r60\r\r.25\r');
  await page.click('#copy');
  await page.waitForFunction(() => /clipboard/.test(document.getElementById('status').textContent));
  assert.ok(await page.evaluate(() => document.activeElement.id === 'keyboard'), 'focus left the screen');
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  assert.equal(copied, expected.text);
  assert.match(copied, /^ +C = {2}\.0106 MICROFARADS$/m);

  const downloads = path.join(scratch, 'downloads');
  fs.mkdirSync(downloads);
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.click('#save');
  const file = path.join(downloads, 'tesla-coil-screen.png');
  for (let i = 0; i < 200 && !fs.existsSync(file); i++) await new Promise((r) => setTimeout(r, 50));
  const saved = readPng(fs.readFileSync(file));
  assert.equal(saved.width, 704);
  expectSamePixels(saved.rgba, expected.image, 'the saved PNG');
  await page.close();
});

// ---- every screen, every way of using the page

async function openAt(hash, prepare) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.errors = errors;
  await prepare(page);
  await page.goto(server.url + hash);
  await page.waitForFunction(() => window.tcPage && tcPage.frames > 0, { timeout: 20000 });
  return page;
}
const canvasBox = (page) => page.$eval('#canvas', (c) => {
  const r = c.getBoundingClientRect();
  return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width,
           viewWidth: innerWidth, viewHeight: innerHeight,
           scrollWidth: document.documentElement.scrollWidth };
});

// How the screen sits in a window: its box, the window's, and the canvas's pixels per image
// pixel (more than 1 where the browser smooths them down to the box).
const screenFit = (page) => page.evaluate(() => {
  const c = document.getElementById('canvas');
  const r = c.getBoundingClientRect();
  return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height,
           viewWidth: innerWidth, viewHeight: innerHeight, ratio: devicePixelRatio,
           scrollWidth: document.documentElement.scrollWidth, backing: c.width / 704,
           exact: document.getElementById('screen').classList.contains('exact') };
});

// Phones, tablets, windows and zoomed pages (a zoomed page is a smaller window of larger
// CSS pixels, as the browser shows it): the screen fills the width (or a landscape phone's
// height) at least 90 %, every image pixel the same size, in whole device pixels where those
// fill 90 % (exact), otherwise drawn larger and smoothed down to the size (sharp).
const windows = [
  // width, height, ratio, mobile, what fills ('width', 'height' or none), exact
  [360, 640, 3, true, 'width', false], [360, 800, 3, true, 'width', false],
  [412, 915, 2.625, true, 'width', false], [390, 844, 3, true, 'width', false],
  [280, 653, 3, true, 'width', false], [768, 1024, 2, true, 'width', true],
  [844, 390, 3, true, 'height', false], [915, 412, 2.625, true, 'height', false],
  [900, 700, 1, false, null, false], [1600, 1200, 1, false, null, true], [2400, 1600, 1, false, null, true],
  [1366, 768, 1.5, false, null, false], [1366, 768, 1, false, null, false],
];

test('phones, tablets and windows: the screen fills 90 % of the width or height, its pixels even; finger-sized keys', async () => {
  for (const [width, height, ratio, mobile, fills, exact] of windows) {
    const what = `${width} x ${height} at ${ratio}`;
    const page = await openAt('#from=menu', (p) => p.emulate({
      viewport: { width, height, deviceScaleFactor: ratio, isMobile: mobile, hasTouch: mobile },
      userAgent: mobile ? 'Mozilla/5.0 (Linux; Android 14; Phone) Mobile' : undefined }));
    await settled(page);
    const box = await screenFit(page);
    const state = `${what}: ${JSON.stringify(box)}`;
    assert.ok(box.left >= 0 && box.right <= width && box.scrollWidth <= width, `wider than the window: ${state}`);
    assert.ok(box.top >= 0 && box.bottom <= height, `taller than the window: ${state}`);
    if (fills === 'width') assert.ok(box.width >= 0.9 * width, `${box.width} px of ${width}: ${state}`);
    if (fills === 'height') assert.ok(box.height >= 0.9 * height, `${box.height} px of ${height}: ${state}`);
    assert.equal(box.exact, exact, `exact pixels: ${state}`);
    if (exact) {
      // Whole device pixels an image pixel, drawn by the browser as they are.
      assert.equal(box.backing, 1, state);
      assert.ok(Number.isInteger(Math.round(box.width * ratio * 1000) / 1000 / 704), state);
    } else {
      // Drawn at the whole number above the size, smoothed down: each image pixel a square
      // of canvas pixels of one colour (canvasPixels checks), as large as its neighbours.
      assert.equal(box.backing, Math.ceil(box.width * ratio / 704 - 1e-6), state);
    }
    expectSamePixels(await canvasPixels(page), native('').image, `the main menu at ${what}`);
    if (mobile && width < 500) {
      // A finger on the screen: it takes the keys, and the buttons are a finger's size.
      await page.touchscreen.tap(width / 2, 100);
      await page.waitForFunction(() => document.activeElement.id === 'keyboard');
      const heights = await page.$$eval('#keybar button, #actions button:not([hidden])',
                                        (bs) => bs.map((b) => b.getBoundingClientRect().height));
      assert.ok(Math.min(...heights) >= 44, `key bar buttons ${Math.min(...heights)} px tall`);
      assert.deepEqual(await page.$eval('#keyboard', (k) => [k.inputMode, k.enterKeyHint]), ['text', 'enter']);
    }
    await page.close();
  }
  const small = await openAt('#from=menu', (p) => p.setViewport({ width: 600, height: 400 }));
  const all = await screenFit(small);
  assert.ok(all.left >= 0 && all.top >= 0 && all.right <= 600 && all.bottom <= 400 && all.scrollWidth <= 600,
            `the screen at ${JSON.stringify(all)} in a 600 x 400 window`);
  await small.close();
});

// Zoom makes CSS pixels larger: the screen, already as large as the window allows with the
// buttons under it, gets larger in device pixels at every step, the buttons moving below
// it; the page never scrolls sideways (at 400 % too). A zoom seen happening: the ratio
// grows, the window's width in device pixels stays.
async function zoomedFit(page, zoom) {
  await page.waitForFunction((z) => Math.abs(devicePixelRatio - z) < 1e-6 && window.tcPage &&
                             Math.abs(tcPage.scale * 704 - document.getElementById('canvas').getBoundingClientRect().width) < 1,
                             {}, zoom);
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(r)));
  const box = await screenFit(page);
  const view = [box.viewWidth, box.viewHeight];
  assert.ok(box.scrollWidth <= view[0] && box.right <= view[0], `at ${zoom * 100} %: ${JSON.stringify(box)}`);
  assert.ok(box.bottom <= view[1], `at ${zoom * 100} % the screen is taller than the window: ${JSON.stringify(box)}`);
  return box.width * zoom;
}
const zoomed = (zoom) => ({ width: Math.round(1280 / zoom), height: Math.round(900 / zoom), deviceScaleFactor: zoom, mobile: false });

test('zooming in makes the screen larger at every step, and the page reflows', async () => {
  const page = await openAt('#from=menu', (p) => p.setViewport({ width: 1280, height: 900 }));
  const cdp = await page.createCDPSession();
  const shown = [];
  for (const zoom of [1, 1.1, 1.25, 1.5, 1.75, 2, 3, 4]) {
    await cdp.send('Emulation.setDeviceMetricsOverride', zoomed(zoom));
    shown.push([zoom, await zoomedFit(page, zoom)]);
    if (zoom === 2) await page.screenshot({ path: path.join(scratch, 'zoom-200.png') });
  }
  const said = shown.map(([z, w]) => `${w.toFixed(0)} at ${Math.round(z * 100)} %`).join(', ');
  console.log(`# 1280 x 900: the screen is ${said} (device pixels wide)`);
  for (const [zoom, width] of shown.slice(1)) assert.ok(width > shown[0][1] * 1.05, `at ${zoom * 100} %: ${said}`);
  await page.close();
});

// A page opened zoomed (the browser keeps a site's zoom): the window's width in screen
// pixels against the page's in CSS pixels tells the zoom. A side panel narrows the page
// as much without a zoom (the pixel ratio says so): there the screen is as in any window.
test('a page opened zoomed in has the larger screen; a side panel is no zoom', async () => {
  const inWindow = async (view) => {
    const page = await openAt('#from=menu', async (p) => {
      const cdp = await setWindowSize(p, 1280, 900);
      await cdp.send('Emulation.setDeviceMetricsOverride', { mobile: false, ...view });
    });
    const width = await zoomedFit(page, view.deviceScaleFactor);
    await page.close();
    return width;
  };
  const plain = await inWindow(zoomed(1));
  for (const zoom of [1.25, 1.5, 2]) {
    const width = await inWindow(zoomed(zoom));
    assert.ok(width > plain * 1.05, `opened at ${zoom * 100} %: ${width} device pixels, ${plain} at 100 %`);
  }
  // Opened zoomed where the window's width says nothing (Firefox: it zooms too), on a
  // screen whose own ratio was seen before: the zoom again, the screen as large as then.
  const seen = await openAt('#from=menu', (p) => p.setViewport({ width: 1366, height: 768 }));
  const cdp = await seen.createCDPSession();
  await cdp.send('Emulation.setDeviceMetricsOverride', { width: 911, height: 512, deviceScaleFactor: 1.5, mobile: false });
  const before = await zoomedFit(seen, 1.5);
  await seen.close();
  const again = await openAt('#from=menu', (p) => p.emulate({ viewport: { width: 911, height: 512, deviceScaleFactor: 1.5 } }));
  const widthAgain = await zoomedFit(again, 1.5);
  await again.close();
  assert.ok(Math.abs(widthAgain - before) < 2, `at 150 % again: ${widthAgain} device pixels, ${before} when the zoom was seen`);
  // A panel of 320 pixels beside the page: the screen as in a window of 960 x 600.
  const panel = await inWindow({ width: 960, height: 600, deviceScaleFactor: 1 });
  const alone = await openAt('#from=menu', (p) => p.setViewport({ width: 960, height: 600 }));
  assert.equal(panel, await zoomedFit(alone, 1));
  await alone.close();
});

test('a change of device pixel ratio alone re-scales the screen', async () => {
  const page = await open();
  await type(page, 'r1');
  await settled(page);
  // (Headless Chromium's emulated ratio sends no media query event: the next screen
  // drawn, a typed digit, is where the page sees it then.)
  const shown = async (ratio) => {
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setDeviceMetricsOverride',
                   { width: 1000, height: 800, deviceScaleFactor: ratio, mobile: false });
    await page.waitForFunction((r) => devicePixelRatio === r && innerWidth === 1000, {}, ratio);
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    await type(page, '1');
    await settled(page);
    const box = await screenFit(page);
    return [box.exact, Math.round(box.width * ratio)];
  };
  // The room is the same at every ratio (here a little over 1.3 CSS pixels an image pixel,
  // as a ratio of 1 shows): whole device pixels where those fill 90 % of it, the room
  // itself, in sharp pixels smoothed down, elsewhere.
  const sharp = await shown(1);
  assert.equal(sharp[0], false);
  const room = sharp[1] / 704;
  const kinds = new Set();
  for (const ratio of [1.5, 1.75, 2, 2.5, 3]) {
    const whole = Math.floor(room * ratio);
    const exact = whole >= 0.9 * room * ratio;
    kinds.add(exact);
    const [wasExact, width] = await shown(ratio);
    assert.equal(wasExact, exact, `at ${ratio}`);
    // (The buttons beside it may round to another height at another ratio.)
    const wanted = exact ? whole * 704 : sharp[1] * ratio;
    assert.ok(Math.abs(width - wanted) <= 0.005 * wanted, `${width} device pixels at ${ratio}, not ${wanted}`);
  }
  assert.equal(kinds.size, 2, 'no ratio of whole device pixels, or none of sharp ones');
  const again = await shown(1);
  assert.ok(!again[0] && Math.abs(again[1] - sharp[1]) <= 1, `back at 1: ${again}, first ${sharp}`);
  await page.close();
});

// 100,000 keys (times `times`): 6,250 runs of steps 1 and 2, each with another voltage,
// the last one shown.
function longScript(times = 1) {
  const runs = 6250 * times;
  let s = 'r';
  for (let i = 0; i < runs; i++) s += '1' + (10000 + i % 6250) + '\r60\r\r.25\r' + (i < runs - 1 ? '\r' : '');
  assert.equal(s.length, 100000 * times);
  return s;
}

// 100,000 keys: the theory and math pages 9,090 times round (any key for each page, T
// again at the selection), busy for seconds.
function theoryScript(times = 1) {
  const s = 't' + '         t\r'.repeat(9090 * times) + ' '.repeat(9);
  assert.equal(s.length, 10 + 99990 * times);
  return s;
}

// Ctrl+Pause pressed while a link is being worked through: the ms from the key to the
// break report on the screen, and how many keys of the link were left when it came.
async function breakInto(script) {
  const page = await open('#from=menu&keys=' + encodeURIComponent(script));
  const left = await page.evaluate(() => tcPage.queued);
  await page.keyboard.down('Control');
  await page.keyboard.press('Pause');
  await page.keyboard.up('Control');
  await breakReported(page).catch((e) => {
    throw new Error(`${left} keys of the link were left when the key came: ${e.message}`, { cause: e });
  });
  const answered = await page.evaluate(() => tcPage.frameTimes[tcPage.frameTimes.length - 1] - tcPage.lastKeyAt);
  await page.close();
  return { left, answered };
}

for (const [what, script] of [['steps 1 and 2 6,250 times', longScript], ['the theory pages 9,090 times round', theoryScript]]) {
  test(`a 100,000-key link (${what}) loses no key and answers Ctrl+Pause at once`, async () => {
    const keys = script();
    const page = await open('#from=menu&keys=' + encodeURIComponent(keys));
    await settled(page, 180000);
    // Every key reached the program, and the last screen is the native runner's.
    assert.equal(await page.evaluate(() => tcPage.taken), keys.length);
    const expected = native(keys);
    assert.deepEqual(await page.evaluate(() => tcPage.text), expected.text);
    expectSamePixels(await canvasPixels(page), expected.image, 'the screen after the link');
    await page.close();
    // The answer's time is the page's: a machine busy with other work can hold the
    // browser back once; a page that does not give way is late every time. The link
    // is four times as long here, so that it is still being typed when the key comes.
    const tries = [];
    for (let i = 0; i < 3; i++) {
      const t = await breakInto(script(4));
      tries.push(t);
      assert.ok(t.left > 1000, `the link was done but ${t.left} keys before the key came: the page did not give way while it ran`);
      if (t.answered <= 100) break;
    }
    console.log(`# ${what}: the break report ${tries.map((t) => t.answered.toFixed(1) + ' ms').join(', ')} ` +
                `after the key (${tries[0].left} keys of the link left)`);
    assert.ok(tries.some((t) => t.answered <= 100),
              `the break report came ${tries.map((t) => t.answered.toFixed(1)).join(', ')} ms after the key`);
  });
}

test('a full line entry that keeps getting keys sounds one tone at a time, not one a key', async () => {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    window.tcTones = 0;
    const make = AudioContext.prototype.createOscillator;
    AudioContext.prototype.createOscillator = function () { tcTones++; return make.call(this); };
  });
  await page.goto(server.url + '#from=menu&keys=t' + '%20'.repeat(9));
  await settled(page);
  await page.click('#canvas');  // the person's first click: from now on the page may sound
  assert.match(await page.evaluate(() => tcPage.text), /\?/);
  // A line entry takes 255 characters: the other 3,000 beep, all queued at once.
  const cdp = await page.createCDPSession();
  const start = await page.evaluate(() => performance.now());
  await cdp.send('Input.insertText', { text: ' '.repeat(3255) });
  await settled(page);
  await new Promise((r) => setTimeout(r, 300));  // the last tone's own task
  const { tones, ms } = await page.evaluate((t) => ({ tones: tcTones, ms: performance.now() - t }), start);
  console.log(`# 3,000 beeps in ${ms.toFixed(0)} ms: ${tones} tones`);
  assert.ok(tones >= 1, 'no tone at all');
  assert.ok(tones <= 1 + ms / 120, `${tones} tones in ${ms.toFixed(0)} ms: one a beep, not one at a time`);
  await page.close();
});

test('keyboard only: Ctrl+. leaves the running program, a click brings it back; Tab moves on after the end', async () => {
  const page = await open();
  await type(page, 'r1');
  await settled(page);
  const before = await page.evaluate(() => tcPage.text);
  await type(page, '{Control+Period}');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'copy');
  assert.ok(await page.evaluate(() => tcPage.running));
  assert.match(await page.$eval('#help', (e) => e.textContent), /Ctrl\s*\+\s*\.\s*leaves/);
  // The key itself never reaches the program, and the next keys are the page's.
  await type(page, 'x');
  await new Promise((r) => setTimeout(r, 100));
  assert.equal(await page.evaluate(() => tcPage.text), before);
  // Back by the keyboard, as the page's help says: Shift+Tab from Copy text.
  await type(page, '{Shift+Tab}');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'keyboard');
  await type(page, '{Control+Period}');
  await page.click('#canvas');
  await page.waitForFunction(() => document.activeElement.id === 'keyboard');
  await type(page, '15000{Enter}');
  await settled(page);
  assert.deepEqual(await page.evaluate(() => tcPage.text), native('r115000\r').text);
  await page.close();

  const ended = await open();
  await type(ended, 'ex');
  await ended.waitForFunction(() => tcPage.exitCode !== null, { timeout: 10000 });
  await ended.focus('#keyboard');
  await type(ended, '{Tab}');
  assert.equal(await ended.evaluate(() => document.activeElement.id), 'copy');
  await type(ended, '{Tab}{Tab}{Tab}{Tab}{Tab}{Tab}');  // Save PNG … Full screen, Run again
  assert.equal(await ended.evaluate(() => document.activeElement.id), 'again');
  await type(ended, '{Enter}');
  await ended.waitForFunction(() => tcPage.running && tcPage.waiting, { timeout: 10000 });
  assert.equal(await ended.evaluate(() => document.activeElement.id), 'keyboard');
  await ended.close();
});

test('Copy text without the asynchronous clipboard keeps the focus, and the next keys reach the program', async () => {
  const page = await openAt('#from=menu', async (p) => {
    await p.setViewport({ width: 900, height: 700 });
    await p.evaluateOnNewDocument(() => {
      Object.defineProperty(Navigator.prototype, 'clipboard', { get: () => undefined });
    });
  });
  await page.focus('#keyboard');
  await type(page, 'r1');
  await settled(page);
  await page.click('#copy');
  await page.waitForFunction(() => /clipboard|copying/.test(document.getElementById('status').textContent));
  assert.equal(await page.evaluate(() => document.activeElement.id), 'keyboard');
  await type(page, '15000{Enter}');
  await settled(page);
  assert.deepEqual(await page.evaluate(() => tcPage.text), native('r115000\r').text);
  // From the keyboard: the focus stays on the button.
  await type(page, '{Control+Period}{Enter}');
  await new Promise((r) => setTimeout(r, 100));
  assert.equal(await page.evaluate(() => document.activeElement.id), 'copy');
  await page.close();
});

test('links: a NUL is reported with its position; a new hash runs its own link, back and forward too', async () => {
  const nul = await open('#from=menu&keys=r1%00x');
  await settled(nul);
  assert.match(await nul.$eval('#status', (e) => e.textContent),
               /keys in the address were not typed: a NUL cannot be typed at character 3/);
  expectSamePixels(await canvasPixels(nul), native('').image, 'the main menu without the link\'s keys');
  await nul.close();

  const page = await open();
  await type(page, 'c');
  await settled(page);
  const hash = '#from=menu&keys=' + encodeURIComponent('r115000\r');
  await page.evaluate((h) => { location.hash = h; }, hash);
  await page.waitForFunction(() => tcPage.frames > 0 && tcPage.waiting && /60|CURRENT/.test(tcPage.text), { timeout: 20000 });
  assert.deepEqual(await page.evaluate(() => tcPage.text), native('r115000\r').text);
  await page.goBack();
  await page.waitForFunction(() => window.tcPage && tcPage.waiting && tcPage.queued === 0 && tcPage.frames > 0, { timeout: 20000 });
  assert.deepEqual(await page.evaluate(() => tcPage.text), native('').text);
  await page.goForward();
  await page.waitForFunction(() => window.tcPage && tcPage.waiting && /CURRENT/.test(tcPage.text), { timeout: 20000 });
  await page.close();
});

test('a screen reader finds the screen\'s text: the main menu, then a step 2 result', async () => {
  const page = await open();
  const texts = async () => {
    const found = [];
    (function walk(node) {
      if (node.name) found.push(`${node.role}: ${node.name}`);
      for (const child of node.children || []) walk(child);
    })(await page.accessibility.snapshot());
    return found.join('\n');
  };
  const menu = await texts();
  for (const row of native('').text.split('\n').map((r) => r.trim()).filter(Boolean)) {
    assert.ok(menu.includes(row), `the main menu's row "${row}" is not in the tree:\n${menu}`);
  }
  assert.match(menu, /^image: The program's screen/m);
  assert.equal(await page.$eval('#screen-text', (e) => e.getAttribute('aria-live')), 'polite');
  await type(page, 'r115000{Enter}60{Enter}{Enter}.25{Enter}');
  await settled(page);
  assert.match(await texts(), /C = {2}\.0106 MICROFARADS/);
  // A shorter screen after it: its rows, and none of the longer one's below them.
  const rows = () => page.$eval('#screen-text', (e) => Array.from(e.children, (c) => c.textContent).join('\n'));
  const long = await rows();
  await type(page, '{Enter}');
  await settled(page);
  const short = await rows();
  assert.ok(short.split('\n').length < long.split('\n').length, 'the next screen is no shorter');
  assert.equal(short, native('r115000\r60\r\r.25\r\r').text);
  await page.close();
});

test('after one visit the page opens and runs with the network off', async () => {
  const own = await serve(siteDir);
  const page = await browser.newPage();
  await page.goto(own.url + '#from=menu');
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null || tcPage.frames > 0, { timeout: 20000 });
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();  // the service worker now controls the page
  await page.waitForFunction(() => navigator.serviceWorker.controller && tcPage.frames > 0, { timeout: 20000 });
  own.close();
  await page.setOfflineMode(true);
  await page.reload();
  await page.waitForFunction(() => window.tcPage && tcPage.frames > 0 && tcPage.waiting, { timeout: 20000 });
  await page.focus('#keyboard');
  await type(page, 'r115000{Enter}60{Enter}{Enter}.25{Enter}');
  await settled(page);
  expectSamePixels(await canvasPixels(page), native('r115000\r60\r\r.25\r').image, 'step 2 offline');
  await page.close();
});

test('the site folder holds the page\'s files and nothing else, and the service worker keeps them all', async () => {
  const all = fs.readdirSync(siteDir).sort();
  const files = all.filter((f) => !/\.(gz|br)$/.test(f));
  assert.deepEqual(files, ['icon-192.png', 'icon-512.png', 'icon-maskable-512.png', 'index.html',
                           'manifest.webmanifest', 'page.js', 'service-worker.js', 'tesla-coil.js', 'tesla-coil.wasm']);
  // Beside each its compressed copies, for hosts that serve them.
  assert.deepEqual(all.filter((f) => /\.(gz|br)$/.test(f)), files.flatMap((f) => [f + '.br', f + '.gz']).sort());
  for (const f of files) {
    const body = fs.readFileSync(path.join(siteDir, f));
    assert.ok(zlib.gunzipSync(fs.readFileSync(path.join(siteDir, f + '.gz'))).equals(body), `${f}.gz`);
    assert.ok(zlib.brotliDecompressSync(fs.readFileSync(path.join(siteDir, f + '.br'))).equals(body), `${f}.br`);
  }
  const worker = fs.readFileSync(path.join(siteDir, 'service-worker.js'), 'utf8');
  const kept = JSON.parse(/const files = (\[.*\]);/.exec(worker)[1].replace(/'/g, '"'));
  assert.deepEqual(kept, ['./', ...files.filter((f) => f !== 'service-worker.js')]);
  const manifest = JSON.parse(fs.readFileSync(path.join(siteDir, 'manifest.webmanifest'), 'utf8'));
  for (const icon of manifest.icons) {
    const png = readPng(fs.readFileSync(path.join(siteDir, icon.src)));
    assert.equal(`${png.width}x${png.height}`, icon.sizes);
  }
  // scripts/web.sh serves this folder; a port already taken is one line and status 1.
  if (path.resolve(webDir) === path.join(repo, 'build-web')) {
    const port = new URL(server.url).port;
    const run = spawnSync(path.join(repo, 'scripts', 'web.sh'), [port], { encoding: 'utf8' });
    assert.equal(run.status, 1);
    assert.deepEqual(run.stderr.trim().split('\n'), [`scripts/web.sh: cannot serve on port ${port}: Address already in use`]);
    // It sends a file's .br or .gz to a browser that takes it, the file as it is otherwise.
    const free = await serve(scratch);
    const freePort = new URL(free.url).port;
    free.close();
    const web = spawn(path.join(repo, 'scripts', 'web.sh'), [freePort], { stdio: ['ignore', 'pipe', 'inherit'] });
    try {
      await new Promise((resolve, reject) => {
        web.stdout.on('data', (d) => { if (/127\.0\.0\.1/.test(d)) resolve(); });
        web.on('exit', (code) => reject(new Error(`scripts/web.sh ended with ${code}`)));
      });
      const get = (name, accept) => new Promise((resolve, reject) => {
        http.get({ host: '127.0.0.1', port: freePort, path: name, headers: accept ? { 'Accept-Encoding': accept } : {} }, (res) => {
          const parts = [];
          res.on('data', (d) => parts.push(d));
          res.on('end', () => resolve({ status: res.statusCode, type: res.headers['content-type'],
                                        encoding: res.headers['content-encoding'], body: Buffer.concat(parts) }));
        }).on('error', reject);
      });
      const wasm = fs.readFileSync(path.join(siteDir, 'tesla-coil.wasm'));
      const br = await get('/tesla-coil.wasm', 'gzip, deflate, br');
      assert.deepEqual([br.status, br.type, br.encoding], [200, 'application/wasm', 'br']);
      assert.ok(zlib.brotliDecompressSync(br.body).equals(wasm));
      const gz = await get('/', 'gzip');
      assert.deepEqual([gz.status, gz.type, gz.encoding], [200, 'text/html', 'gzip']);
      assert.ok(zlib.gunzipSync(gz.body).equals(fs.readFileSync(path.join(siteDir, 'index.html'))));
      const plain = await get('/tesla-coil.wasm');
      assert.deepEqual([plain.status, plain.encoding], [200, undefined]);
      assert.ok(plain.body.equals(wasm));
    } finally {
      web.kill();
    }
  }
});

// The cursor blinks by an animation the browser runs without the page's script: over the
// canvas (which shows the cursor as the program drew it) lies its cell without the cursor.
const cursorState = (page) => page.evaluate(() => {
  const c = document.getElementById('cursor');
  const animations = c.getAnimations();
  const at = (t) => {
    if (!animations.length) return getComputedStyle(c).opacity;
    const a = animations[0], was = a.currentTime;
    a.currentTime = t;
    const o = getComputedStyle(c).opacity;
    a.currentTime = was;
    return o;
  };
  const timing = animations.length ? animations[0].effect.getComputedTiming() : {};
  return { shown: !c.hidden && getComputedStyle(c).display !== 'none', animations: animations.length,
           period: timing.duration, iterations: String(timing.iterations), start: at(0), shownUntil: at(130),
           hiddenFrom: at(137), hiddenUntil: at(263), shownAgain: at(270) };
});

test('the cursor blinks at the PC\'s rate without the page\'s script, one blink however many screens; none without a cursor', async () => {
  const page = await open();
  assert.equal((await cursorState(page)).shown, false, 'a blink at the main menu');
  await type(page, 'r1');
  await settled(page);
  const s = await cursorState(page);
  // 8 frames shown, 8 hidden, at 60 frames a second; shown first.
  assert.deepEqual(s, { shown: true, animations: 1, period: 16000 / 60, iterations: 'Infinity', start: '0',
                        shownUntil: '0', hiddenFrom: '1', hiddenUntil: '1', shownAgain: '0' });
  // What lies over the cursor is its cell without it: the canvas differs there, and only there.
  const cell = await page.evaluate(() => {
    const c = document.getElementById('cursor'), screen = document.getElementById('canvas');
    const n = screen.width / 704, r = c.getBoundingClientRect();
    const x = Math.round((parseFloat(c.style.left) - screen.offsetLeft) / tcPage.scale);
    const y = Math.round((parseFloat(c.style.top) - screen.offsetTop) / tcPage.scale);
    const w = c.width / n, h = c.height / n;
    const over = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const under = screen.getContext('2d').getImageData(x * n, y * n, w * n, h * n).data;
    let differ = 0;
    for (let i = 0; i < over.length; i += 4) if (over[i] !== under[i] || over[i + 1] !== under[i + 1]) differ++;
    return { x, y, w, h, differ, blank: new Set(Array.from(over)).size <= 4,
             clip: { x: r.left - 4, y: r.top - 4, width: r.width + 8, height: r.height + 8 } };
  });
  assert.ok(cell.differ > 0 && cell.blank, `the cell over the cursor: ${JSON.stringify(cell)}`);
  // As a person sees it: the cursor there, then not.
  const shot = async (t) => {
    await page.evaluate((time) => { const a = document.getElementById('cursor').getAnimations()[0]; a.pause(); a.currentTime = time; }, t);
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    return page.screenshot({ clip: cell.clip, encoding: 'base64' });
  };
  const on = await shot(60), off = await shot(200);
  assert.ok(on !== off, 'the screen looks the same with the cursor shown and hidden');
  assert.ok(await shot(60) === on, 'the cursor shown looks different each time');
  await page.evaluate(() => document.getElementById('cursor').getAnimations()[0].play());
  // New screens, one after another: still one blink, shown first; nothing goes wrong.
  for (const k of '1234') await type(page, k);
  await settled(page);
  assert.equal((await cursorState(page)).animations, 1);
  await type(page, '{Enter}{Enter}');
  await page.waitForFunction(() => tcPage.waiting, { timeout: 5000 });
  assert.ok((await cursorState(page)).animations <= 1);
  assert.deepEqual(page.errors, []);
  await page.close();
});

// Reduced motion: the cursor shows steady, and the star field shows still until a key.
test('where reduced motion is asked for, the cursor is steady and the star field still', async () => {
  const page = await openAt('#from=menu&keys=r1', (p) => p.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]));
  await settled(page);
  assert.deepEqual(await cursorState(page).then((s) => [s.shown, s.animations]), [false, 0]);
  expectSamePixels(await canvasPixels(page), native('r1').image, 'the steady cursor');
  // Asked for while the cursor blinks: it stops; asked no more, it blinks again.
  await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'no-preference' }]);
  await page.waitForFunction(() => document.getElementById('cursor').getAnimations().length === 1);
  await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
  await page.waitForFunction(() => document.getElementById('cursor').getAnimations().length === 0);
  await page.close();

  const opening = await openAt('', (p) => p.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]));
  await opening.waitForFunction(() => /Press any key/.test(tcPage.text), { timeout: 10000 });
  const framesAt = () => opening.evaluate(() => tcPage.frames);
  const still = await framesAt();
  await new Promise((r) => setTimeout(r, 700));
  assert.equal(await framesAt(), still, 'the star field moved');
  await opening.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'no-preference' }]);
  await new Promise((r) => setTimeout(r, 700));
  assert.ok(await framesAt() > still + 2, 'the star field did not move without reduced motion');
  await opening.close();
});

test('Save transcript downloads the runner\'s transcript; Copy link reopens the screen in a new page', async () => {
  const page = await open();
  await browser.defaultBrowserContext().overridePermissions(server.url.replace(/\/$/, ''),
                                                            ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  await type(page, 'r115000{Enter}60{Enter}{Enter}.25{Enter}');
  await settled(page);
  const expected = execFileSync(runner, ['--from-menu', '--transcript'],
                                { input: 'r115000\r60\r\r.25\r', encoding: 'utf8' });

  const downloads = path.join(scratch, 'transcripts');
  fs.mkdirSync(downloads);
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.click('#transcript');
  const file = path.join(downloads, 'tesla-coil-transcript.txt');
  for (let i = 0; i < 200 && !fs.existsSync(file); i++) await new Promise((r) => setTimeout(r, 50));
  assert.equal(fs.readFileSync(file, 'utf8'), expected);

  await page.click('#link');
  await page.waitForFunction(() => /link/.test(document.getElementById('status').textContent));
  assert.ok(await page.evaluate(() => document.activeElement.id === 'keyboard'), 'focus left the screen');
  const link = await page.evaluate(() => navigator.clipboard.readText());
  assert.equal(link, server.url + '#from=menu&keys=' + encodeURIComponent('r115000\\r60\\r\\r.25\\r'));
  const text = await page.evaluate(() => tcPage.text);
  await page.close();

  const again = await open(link.slice(server.url.length));
  await settled(again);
  assert.equal(await again.evaluate(() => tcPage.text), text);
  assert.match(text, /^ +C = {2}\.0106 MICROFARADS$/m);
  // The reopened page's own link is the same.
  assert.equal(await again.evaluate(() => tcPage.link()), link);
  await again.close();
});

test('Open transcript reopens a file as --keys does, picked or dropped on the screen; a bad one is refused', async () => {
  const page = await open();
  await type(page, 'r');
  await settled(page);
  const transcriptOf = (keys, args = ['--from-menu']) =>
    execFileSync(runner, [...args, '--transcript'], { input: keys, encoding: 'utf8' });
  // From the opening, as the native runner would type it: reopened from there.
  const worked = path.join(scratch, 'worked.txt');
  fs.writeFileSync(worked, transcriptOf('xr115000\r60\r\r.25\r', []));
  await (await page.$('#open-file')).uploadFile(worked);
  await page.waitForFunction(() => /^Opened worked\.txt\.$/.test(document.getElementById('status').textContent),
                             { timeout: 10000 });
  await settled(page);
  expectSamePixels(await canvasPixels(page), native('xr115000\r60\r\r.25\r', { fromMenu: false }).image,
                   'the worked example reopened');
  assert.ok(await page.evaluate(() => tcPage.running), 'the reopened session is not running');

  // Refused with its line and column, and the run under way goes on as it was.
  const bad = path.join(scratch, 'bad.txt');
  fs.writeFileSync(bad, transcriptOf('r1').replace(/^(.{12})./, '$1X'));
  await (await page.$('#open-file')).uploadFile(bad);
  await page.waitForFunction(() => /not opened/.test(document.getElementById('status').textContent),
                             { timeout: 10000 });
  assert.equal(await page.evaluate(() => document.getElementById('status').textContent),
               'The file was not opened: line 1, column 13: not a transcript\'s title ("Tesla coil ' +
               'designer: transcript of a session, started at the opening." or "... the main menu.")');
  await type(page, '{Enter}');
  await settled(page);
  expectSamePixels(await canvasPixels(page), native('xr115000\r60\r\r.25\r\r', { fromMenu: false }).image,
                   'the run after a refused file');

  // Dropped on the screen: a session that ended reopens at its closing notice, waiting.
  await page.evaluate((text) => {
    const dt = new DataTransfer();
    dt.items.add(new File([text], 'ended.txt', { type: 'text/plain' }));
    document.getElementById('screen').dispatchEvent(
      new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
  }, transcriptOf('ex'));
  await page.waitForFunction(() => /TESLA PROGRAM ENDED/.test(tcPage.text), { timeout: 10000 });
  await settled(page);
  assert.equal(await page.evaluate(() => tcPage.exitCode), null, 'the reopened session ended by itself');

  // After the program has ended, a file opened runs it again.
  await type(page, 'x');
  await page.waitForFunction(() => tcPage.exitCode !== null, { timeout: 10000 });
  await (await page.$('#open-file')).uploadFile(worked);
  await page.waitForFunction(() => tcPage.running && /C = {2}\.0106/.test(tcPage.text), { timeout: 20000 });
  assert.deepEqual(page.errors, []);
  await page.close();
});

// ---- The keyboard, key for key: each key typed as a real key event reaches the program
// as the PC's code for it, written here from the PC's tables (Ctrl with a letter is the
// letter's place in the alphabet; Alt with a letter and the keys without a character are
// scan codes), and leaves the same screen as the key script the native runner reads.
const CHAR = 0, EXT = 1;
// Ctrl with L, R, V, W, T and N stays the browser's (location bar, reload, paste, tabs,
// windows): those are not typed here.
const ctrlLetters = [...'ABCDEFGHIJKLMNOPQRSTUVWXYZ'].map((l, i) => (
  { press: `{Control+Key${l}}`, script: `{Ctrl-${l}}`, item: [CHAR, i + 1] }))
  .filter((k) => !'LRVWTN'.includes(k.script[6]));
const altScan = { Q: 16, W: 17, E: 18, R: 19, T: 20, Y: 21, U: 22, I: 23, O: 24, P: 25, A: 30, S: 31,
                  D: 32, F: 33, G: 34, H: 35, J: 36, K: 37, L: 38, Z: 44, X: 45, C: 46, V: 47, B: 48,
                  N: 49, M: 50 };
const altLetters = Object.entries(altScan).map(([l, scan]) => (
  { press: `{Alt+Key${l}}`, script: `{Alt-${l}}`, item: [EXT, scan] }));
const altDigits = [...'1234567890'].map((d, i) => (
  { press: `{Alt+Digit${d}}`, script: `{Alt-${d}}`, item: [EXT, 120 + i] }));
const functionKeys = [];
for (let n = 1; n <= 10; n++) {
  functionKeys.push({ press: `{F${n}}`, script: `{F${n}}`, item: [EXT, 58 + n] },
                    { press: `{Shift+F${n}}`, script: `{Shift-F${n}}`, item: [EXT, 83 + n] },
                    { press: `{Control+F${n}}`, script: `{Ctrl-F${n}}`, item: [EXT, 93 + n] },
                    { press: `{Alt+F${n}}`, script: `{Alt-F${n}}`, item: [EXT, 103 + n] });
}
const namedKeys = [
  ['ArrowUp', 'Up', 72], ['ArrowDown', 'Down', 80], ['ArrowLeft', 'Left', 75], ['ArrowRight', 'Right', 77],
  ['Home', 'Home', 71], ['End', 'End', 79], ['PageUp', 'PgUp', 73], ['PageDown', 'PgDn', 81],
  ['Insert', 'Ins', 82], ['Delete', 'Del', 83], ['F12', 'F12', 134],  // F11 is the page's: full size
  ['Control+ArrowLeft', 'Ctrl-Left', 115], ['Control+ArrowRight', 'Ctrl-Right', 116],
  ['Control+End', 'Ctrl-End', 117], ['Control+PageDown', 'Ctrl-PgDn', 118],
  ['Control+Home', 'Ctrl-Home', 119], ['Control+PageUp', 'Ctrl-PgUp', 132],
  ['Shift+Tab', 'Shift-Tab', 15],
].map(([press, script, scan]) => ({ press: `{${press}}`, script: `{${script}}`, item: [EXT, scan] }));
const characterKeys = [
  ['Escape', 'Esc', 27], ['Tab', 'Tab', 9], ['Backspace', 'Backspace', 8], ['Enter', 'Enter', 13],
].map(([press, script, code]) => ({ press: `{${press}}`, script: `{${script}}`, item: [CHAR, code] }));

// The key-script notation of PC keys given by their codes, as the native runner writes
// the keys it takes (one key a line at the main menu, which redraws for any other key).
function notationOf(items) {
  const script = items.map(([kind, code]) => (kind === CHAR ? `{Code ${code}}` : `{Scan ${code}}`)).join('');
  const out = execFileSync(runner, ['--from-menu', '--transcript'], { input: script, encoding: 'utf8' });
  const lines = out.split('\n').filter((l) => l.startsWith('--- keys: ')).map((l) => l.slice(10));
  assert.equal(lines.length, items.length, 'one key line a key');
  return lines;
}

test('every Ctrl and Alt letter and named key reaches the program as the PC has it', async () => {
  const page = await open();
  // In a line entry, the cursor inside its second word, where each key shows what it
  // is: a glyph for a code that is entered, the cursor moved, the entry edited, ended.
  // Enter, Ctrl+M and then Ctrl+C (the break report) come last.
  const last = (k) => ['{Enter}', '{Ctrl-M}', '{Ctrl-C}'].indexOf(k.script);
  const table = [...ctrlLetters, ...altLetters, ...altDigits, ...functionKeys, ...namedKeys, ...characterKeys]
    .sort((a, b) => last(a) - last(b));
  // The key the program takes for each press, as its session records it.
  const expected = notationOf(table.map((k) => k.item));
  await type(page, 'r1');
  let script = 'r1';
  for (const [i, k] of table.entries()) {
    await type(page, '12 34 56{ArrowLeft}{ArrowLeft}{ArrowLeft}{ArrowLeft}');
    await settled(page);
    const before = await page.evaluate(() => tcPage.sessionKeys);
    await type(page, k.press);
    await settled(page);
    const keys = await page.evaluate(() => tcPage.sessionKeys);
    assert.ok(keys.startsWith(before), `${k.press}: the keys before it kept`);
    assert.equal(keys.slice(before.length), expected[i], `${k.press}: the key taken`);
    script += `12 34 56{Left}{Left}{Left}{Left}${k.script}`;
    // A digest of the canvas first (no copy of it); the pixels themselves where it differs.
    const image = native(script).image;
    if (await canvasPixels(page, { digest: true }) !== pixelDigest(image.rgba)) {
      expectSamePixels(await canvasPixels(page), image, `${k.press} as ${k.script}`);
      assert.fail(`${k.press} as ${k.script}: the canvas's digest differs, its pixels do not`);
    }
    if (k.script === '{Ctrl-C}') break;
    await type(page, '{Escape}');  // an empty entry again
    script += '{Esc}';
  }
  assert.match(await page.evaluate(() => tcPage.text), /Hit any key to return to system$/);
  await page.close();
});

test('Run again after a #keys= link starts afresh without typing the keys again', async () => {
  const page = await open('#from=menu&keys=' + encodeURIComponent('e'));
  await settled(page);
  expectSamePixels(await canvasPixels(page), native('e').image, 'the closing notice from the address');
  await type(page, 'q');
  await page.waitForFunction(() => tcPage.exitCode !== null, { timeout: 10000 });
  await page.click('#again');
  await page.waitForFunction(() => tcPage.running && tcPage.waiting, { timeout: 10000 });
  await settled(page);
  expectSamePixels(await canvasPixels(page), native('').image, 'the main menu after Run again');
  await page.close();
});

// Two Ctrl-Breaks at once: the second was typed before the break report emptied the
// keys, so it does not end the report's wait; a key typed then does.
test('a double Ctrl-Break: one break report, which waits for a key', async () => {
  const page = await open();
  await type(page, '{Control+Pause}{Control+Pause}');
  await settled(page);
  await new Promise((r) => setTimeout(r, 500));
  assert.match(await page.evaluate(() => tcPage.text), /\*Break\*\nHit any key to return to system$/);
  assert.equal(await page.evaluate(() => tcPage.exitCode), null, 'the report did not wait');
  await type(page, 'q');
  await page.waitForFunction(() => tcPage.exitCode !== null, { timeout: 10000 });
  assert.equal(await page.evaluate(() => tcPage.exitCode), 0);
  await page.close();
});

// {Pause} in the address is the Pause key: it holds the menu until the next key, which
// is not passed on; the key after that chooses.
test('{Pause} in a #keys= link holds the program, as in the runner', async () => {
  for (const script of ['{Pause}e', '{Pause}ee']) {
    const page = await open('#from=menu&keys=' + encodeURIComponent(script));
    await settled(page);
    expectSamePixels(await canvasPixels(page), native(script).image, script);
    assert.doesNotMatch(await page.evaluate(() => tcPage.text), /Break/, script);
    await page.close();
  }
});

// ---- loading: slow, failing, and the page before its script has run

// A server of its own for the site folder, whose answers a test may change.
async function ownServer() {
  const own = await serve(siteDir);
  own.pages = [];
  own.open = async (hash = '#from=menu', prepare = async () => {}) => {
    const page = await browser.newPage();
    page.errors = [];
    page.on('pageerror', (e) => page.errors.push(e.message));
    await page.setViewport({ width: 900, height: 700 });
    await prepare(page);
    await page.goto(own.url + hash);
    own.pages.push(page);
    return page;
  };
  own.done = async () => {
    for (const p of own.pages) if (!p.isClosed()) await p.close();
    own.close();
  };
  return own;
}

test('a slow load still gives the credits their 3 seconds', async () => {
  const own = await ownServer();
  own.handle = (name, req, res) => {
    if (name !== '/tesla-coil.wasm') return false;
    setTimeout(() => own.send(name, res), 1500);
    return true;
  };
  const page = await own.open('');
  await page.waitForFunction(() => tcPage.frames >= 2, { timeout: 20000 });
  const t = await page.evaluate(() => tcPage.frameTimes);
  assert.ok(t[0] > 1500, `the first frame came ${t[0].toFixed(0)} ms after the page started: the load was not slow`);
  assert.ok(t[1] - t[0] > 2850 && t[1] - t[0] < 3150, `the credits lasted ${(t[1] - t[0]).toFixed(0)} ms`);
  await own.done();
});

// Every way the program's files can fail to come: said at once (a stalled download within
// 10 s), with a Retry that loads the program once the files are there.
test('a failed load says what failed and offers Retry, which then runs the program', async () => {
  const own = await ownServer();
  const wasm = fs.readFileSync(path.join(siteDir, 'tesla-coil.wasm'));
  const failures = {
    'a 404': (name, res) => (name === '/tesla-coil.wasm' ? (res.writeHead(404).end(), true) : false),
    'the .js missing': (name, res) => (name === '/tesla-coil.js' ? (res.writeHead(404).end(), true) : false),
    'a cut connection': (name, res) => {
      if (name !== '/tesla-coil.wasm') return false;
      res.writeHead(200, { 'Content-Type': 'application/wasm', 'Content-Length': wasm.length });
      res.write(wasm.subarray(0, wasm.length >> 1), () => setTimeout(() => res.destroy(), 50));
      return true;
    },
    'damaged bytes': (name, res) => {
      if (name !== '/tesla-coil.wasm') return false;
      res.writeHead(200, { 'Content-Type': 'application/wasm' }).end(Buffer.from(wasm.subarray(0, 4000)).fill(7, 8));
      return true;
    },
    'a stall': (name, res) => {
      if (name !== '/tesla-coil.wasm') return false;
      res.writeHead(200, { 'Content-Type': 'application/wasm', 'Content-Length': wasm.length });
      res.write(wasm.subarray(0, 20000));  // and nothing more
      return true;
    },
  };
  const expected = {
    'a 404': /the server answered 404 for tesla-coil\.wasm/,
    'the .js missing': /the server answered 404 for tesla-coil\.js/,
    'a cut connection': /connection broke while tesla-coil\.wasm was loading/,
    'damaged bytes': /tesla-coil\.wasm is damaged/,
    'a stall': /nothing of tesla-coil\.wasm came for 10 seconds/,
  };
  // Each failure on a server of its own, all at once: the stall takes its 10 seconds.
  const results = await Promise.all(Object.entries(failures).map(async ([what, fail]) => {
    const one = await ownServer();
    one.handle = (name, req, res) => fail(name, res);
    const page = await one.open();
    const start = Date.now();
    await page.waitForSelector('#status #retry', { timeout: 15000 }).catch(() => {});
    const shown = { what, after: Date.now() - start, text: await page.$eval('#status', (e) => e.textContent) };
    if (what === 'a 404' || what === 'a cut connection') {
      // The file is there again: Retry loads it and the program runs.
      one.handle = null;
      await page.click('#retry');
      await page.waitForFunction(() => tcPage.frames > 0 && tcPage.waiting, { timeout: 10000 });
      shown.after_retry = await page.evaluate(() => tcPage.text);
      shown.status = await page.$eval('#status', (e) => e.textContent);
      shown.errors = page.errors;
    }
    await one.done();
    return shown;
  }));
  for (const r of results) {
    assert.match(r.text, /^The program could not be loaded: /, `${r.what}: ${r.text}`);
    assert.match(r.text, expected[r.what], r.what);
    assert.ok(r.after < (r.what === 'a stall' ? 12000 : 3000), `${r.what} said after ${r.after} ms`);
    if (r.what === 'a stall') assert.ok(r.after > 9000, `a stall said after ${r.after} ms`);
    if (r.after_retry !== undefined) {
      assert.deepEqual(r.after_retry, native('').text, `${r.what}: Retry`);
      assert.equal(r.status, '', `${r.what}: the status after Retry`);
    }
  }
  await own.done();
});

test('a hand-typed link with a stray % is typed as written', async () => {
  const page = await open('#from=menu&keys=r1%25%');
  await settled(page);
  assert.equal(await page.$eval('#status', (e) => e.textContent), '');
  assert.deepEqual(await page.evaluate(() => tcPage.text), native('r1%%').text);
  await page.close();
});

// The page is shown once its script has sized the screen: nothing moves as the program
// comes, however late its script does.
test('nothing on the page moves as it loads (layout shift)', async () => {
  const own = await ownServer();
  own.handle = (name, req, res) => {
    if (name !== '/page.js' && name !== '/tesla-coil.wasm') return false;
    setTimeout(() => own.send(name, res), 400);
    return true;
  };
  for (const [width, height, ratio, mobile] of [[1280, 900, 1, false], [360, 800, 3, true], [844, 390, 3, true]]) {
    const page = await own.open('#from=menu', async (p) => {
      await p.emulate({ viewport: { width, height, deviceScaleFactor: ratio, isMobile: mobile, hasTouch: mobile },
                        userAgent: mobile ? 'Mozilla/5.0 (Linux; Android 14; Phone) Mobile' : undefined });
      await p.evaluateOnNewDocument(() => {
        window.tcShift = 0;
        new PerformanceObserver((list) => {
          for (const e of list.getEntries()) if (!e.hadRecentInput) window.tcShift += e.value;
        }).observe({ type: 'layout-shift', buffered: true });
      });
    });
    await page.waitForFunction(() => window.tcPage && tcPage.frames > 0 && tcPage.waiting, { timeout: 20000 });
    await new Promise((r) => setTimeout(r, 300));
    const shift = await page.evaluate(() => window.tcShift);
    assert.ok(shift <= 0.01, `the page moved as it loaded at ${width} x ${height}: layout shift ${shift.toFixed(3)}`);
    await page.close();
  }
  await own.done();
});

// A new build on the server: its worker takes over (it has kept the new files) and the
// page says so, with a Reload that shows the new build.
test('a new build is offered at once: "A new version is ready", and Reload shows it', async () => {
  const next = path.join(scratch, 'next-build');
  fs.cpSync(siteDir, next, { recursive: true });
  const index = fs.readFileSync(path.join(next, 'index.html'), 'utf8');
  fs.writeFileSync(path.join(next, 'index.html'), index.replace('</main>', '<p id="next-build">the next build</p></main>'));
  const worker = fs.readFileSync(path.join(next, 'service-worker.js'), 'utf8');
  fs.writeFileSync(path.join(next, 'service-worker.js'), worker.replace(/const build = '[^']*'/, "const build = 'next'"));

  const own = await ownServer();
  const page = await own.open();
  await page.waitForFunction(() => window.tcPage && tcPage.frames > 0, { timeout: 20000 });
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();
  await page.waitForFunction(() => navigator.serviceWorker.controller && tcPage.frames > 0, { timeout: 20000 });
  assert.equal(await page.$eval('#update', (e) => e.hidden), true, 'a new version offered before there is one');
  own.root = next;
  await page.reload();  // the old build, from its worker; the new one is found
  await page.waitForSelector('#update:not([hidden])', { timeout: 20000 });
  assert.match(await page.$eval('#update', (e) => e.textContent), /A new version of the page is ready/);
  assert.equal(await page.$('#next-build'), null);
  await Promise.all([page.waitForNavigation(), page.click('#reload')]);
  await page.waitForFunction(() => window.tcPage && tcPage.frames > 0, { timeout: 20000 });
  assert.ok(await page.$('#next-build'), 'the page after Reload is not the new build');
  await own.done();
});

test('the page\'s own keys: F11 alone; Shift+F11 and Ctrl+F11 reach the program', async () => {
  const page = await open();
  await type(page, 'r1{Shift+F11}{Control+F11}');
  await settled(page);
  assert.equal(await page.evaluate(() => tcPage.sessionKeys), 'r1{Shift-F11}{Ctrl-F11}');
  assert.equal(await page.evaluate(() => document.fullscreenElement), null);
  await page.close();
});

// The key scripts every front-end types alike (tests/keys/everywhere.txt), as links: the
// page writes the runner's transcript and ends on the runner's last screen.
test('a link types as the runner does: {Idle}, {Later}, {Pause}, {Break}', async () => {
  const table = fs.readFileSync(path.join(repo, 'tests', 'keys', 'everywhere.txt'), 'utf8')
    .split('\n').filter((l) => l && !l.startsWith('#'));
  assert.ok(table.length > 0);
  // One page a script, all at once: the opening's counted pauses take 6 s each.
  await Promise.all(table.map(async (line) => {
    const [startAt, script] = [line.slice(0, line.indexOf(' ')), line.slice(line.indexOf(' ') + 1)];
    const fromMenu = startAt === 'menu';
    const flags = fromMenu ? ['--from-menu'] : [];
    const transcript = execFileSync(runner, [...flags, '--transcript'], { input: script, encoding: 'utf8' });
    const page = await open((fromMenu ? '#from=menu&keys=' : '#keys=') + encodeURIComponent(script));
    await page.waitForFunction(() => tcPage.exitCode !== null || (tcPage.waiting && tcPage.queued === 0),
                               { timeout: 20000, polling: 20 });
    assert.equal(await page.evaluate(() => tcPage.transcript), transcript, `${line}: the transcript`);
    expectSamePixels(await canvasPixels(page), native(script, { fromMenu }).image, `${line}: the last screen`);
    await page.close();
  }));
});

// Keys typed while the program's files are still loading reach it once it runs, in
// their place: characters (which come as text) and keys (which come as keydowns).
test('keys typed while the page loads are typed into the program', async () => {
  // A context of its own: no service worker of the other tests answers for the network.
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 900, height: 700 });
  await page.setRequestInterception(true);
  let releaseWasm;
  const held = new Promise((r) => { releaseWasm = r; });
  page.on('request', async (request) => {
    if (request.url().endsWith('.wasm')) await held;
    request.continue();
  });
  await page.goto(server.url + '#from=menu');
  await page.focus('#keyboard');
  assert.equal(await page.evaluate(() => tcPage.frames), 0, 'the program is not there yet');
  await type(page, 'r1{Escape}1');
  releaseWasm();
  await page.waitForFunction(() => window.tcPage && tcPage.frames > 0, { timeout: 20000 });
  await settled(page);
  expectSamePixels(await canvasPixels(page), native('r1{Esc}1').image, 'the keys typed during the load');
  await context.close();
});

// The page against the accessibility rules axe-core checks (WCAG 2.x A and AA and its best
// practices): none broken on a desktop and a phone, in light and dark, with the focus on
// the buttons, after the program's end, and with the load failure's message and Retry.
const axeSource = fs.readFileSync(path.join(path.dirname(fileURLToPath(import.meta.url)),
                                            'node_modules', 'axe-core', 'axe.min.js'), 'utf8');
async function broken(page) {
  await page.addScriptTag({ content: axeSource });
  const result = await page.evaluate(() => axe.run(document, { resultTypes: ['violations'] }));
  return result.violations.map((v) => `${v.id} (${v.nodes.map((n) => n.target.join(' ')).join(', ')})`);
}
test('axe-core finds no accessibility rule broken: desktop, phone, light, dark, the focus out, the end, a failed load', async () => {
  const cases = [
    ['the menu, desktop, dark', { width: 1280, height: 900 }, 'dark', '#from=menu', null],
    ['the menu, desktop, light', { width: 1280, height: 900 }, 'light', '#from=menu', null],
    ['a line entry, phone', { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true }, 'light', '#from=menu&keys=r', null],
    ['the focus on the buttons', { width: 1280, height: 900 }, 'dark', '#from=menu', '{Ctrl-.}{Tab}'],
    ['after the end', { width: 1280, height: 900 }, 'light', '#from=menu&keys=eq', null],
  ];
  const found = [];
  for (const [what, viewport, scheme, hash, keys] of cases) {
    const page = await openAt(hash, async (p) => {
      await p.setViewport(viewport);
      await p.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
    });
    if (hash.endsWith('eq')) await page.waitForFunction(() => tcPage.exitCode !== null, { timeout: 10000 });
    else await settled(page);
    if (keys === '{Ctrl-.}{Tab}') {
      await page.focus('#keyboard');
      await page.keyboard.down('Control');
      await page.keyboard.press('Period');
      await page.keyboard.up('Control');
      await page.keyboard.press('Tab');
      assert.equal(await page.evaluate(() => document.activeElement.tagName), 'BUTTON');
    }
    for (const rule of await broken(page)) found.push(`${what}: ${rule}`);
    await page.close();
  }
  const own = await ownServer();
  own.handle = (name, req, res) => (name === '/tesla-coil.wasm' ? (res.writeHead(404).end(), true) : false);
  const failed = await own.open();
  await failed.waitForSelector('#status #retry', { timeout: 15000 });
  for (const rule of await broken(failed)) found.push(`a failed load: ${rule}`);
  await own.done();
  assert.deepEqual(found, []);
});
