// One headless Chromium (Debian's, never a download) for the page's tests and figures,
// and a static server for the page's folder (build-web/site/) on 127.0.0.1.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

// A program: the setting's value where it is set, else the first of names on PATH.
export function onPath(names, setting, missing) {
  if (process.env[setting]) return process.env[setting];
  for (const name of names) {
    for (const dir of (process.env.PATH || '').split(':')) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch { /* not here */ }
    }
  }
  throw new Error(`${missing} (or set ${setting})`);
}

// The browser: TC_CHROMIUM, or the first of Debian's on PATH.
export function findBrowser() {
  return onPath(['chromium-headless-shell', 'chromium', 'chromium-browser'], 'TC_CHROMIUM',
                'no Chromium found: apt-get install chromium-headless-shell');
}

export async function launch() {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tc-web-profile-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--force-color-profile=srgb',
                `--user-data-dir=${userDataDir}`];
  // The sandbox cannot start as root; elsewhere it stays on.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: findBrowser(), headless: 'shell', args, userDataDir,
    ignoreDefaultArgs: ['--headless=new'], protocolTimeout: 60000,
  });
  // The browser's helper processes may still be writing to its profile as it goes:
  // retry a while, and never let tidying a scratch folder fail the tests.
  browser.on('disconnected', () => {
    try {
      fs.rmSync(userDataDir, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    } catch {
      // left in the temporary folder
    }
  });
  return browser;
}

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.png': 'image/png', '.webmanifest': 'application/manifest+json' };

// Serves dir; port 0 lets the system choose. Resolves to the server, its url on .url.
// server.handle(name, req, res), where set, may answer a request itself (a failure, a
// delay: server.send(name, res) answers with the file later) and returns true when it has;
// server.root may be changed to serve another folder.
export function serve(dir, port = 0) {
  let server;
  const send = (name, res) => {
    const root = path.resolve(server.root);
    const file = path.resolve(root, '.' + (name.endsWith('/') ? name + 'index.html' : name));
    if (!file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                           'Cache-Control': 'no-store' });
      res.end(body);
    });
  };
  const answer = (req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (server.handle && server.handle(name, req, res)) return;
    send(name, res);
  };
  server = http.createServer(answer);
  server.root = dir;
  server.send = send;  // answers with a file of the folder, as without handle
  // Closing drops the open connections too: the page finds no server at once.
  const close = server.close.bind(server);
  server.close = (...args) => { close(...args); server.closeAllConnections(); };
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(port, '127.0.0.1', () => {
      server.url = `http://127.0.0.1:${server.address().port}/`;
      resolve(server);
    });
  });
}

// The browser window's size in screen pixels (its outerWidth and outerHeight), whatever
// viewport the page is given: a zoomed page is a smaller viewport in such a window.
// Gives the page's DevTools session.
export async function setWindowSize(page, width, height) {
  const cdp = await page.createCDPSession();
  const { windowId } = await cdp.send('Browser.getWindowForTarget');
  await cdp.send('Browser.setWindowBounds', { windowId, bounds: { width, height } });
  return cdp;
}

// Waits until the program waits for a key with none left in the queue.
export async function settled(page, timeout = 20000) {
  await page.waitForFunction(() => window.tcPage && tcPage.waiting && tcPage.queued === 0,
                             { timeout, polling: 20 });
}

// The canvas's pixels, RGBA, one per image pixel (the cursor as the program drew it: it
// blinks over the canvas). Where the canvas holds each image pixel as an n x n square (the
// browser then smooths it down to the screen's size), every square must be one colour.
// The canvas's image pixels (one per 704 x 464 image pixel, read where the canvas draws
// each as a block of whole device pixels), RGBA. With digest, only a digest of them
// (two 32-bit FNV-1a hashes, as pixelDigest makes of RGBA): a read without the copy.
export async function canvasPixels(page, { digest = false } = {}) {
  const got = await page.evaluate(async (digest) => {
    const c = document.getElementById('canvas');
    const n = c.width / 704, w = c.width;
    const d = new Uint32Array(c.getContext('2d').getImageData(0, 0, w, c.height).data.buffer);
    const px = new Uint32Array(704 * 464);
    for (let y = 0; y < 464; y++) {
      for (let x = 0; x < 704; x++) {
        const at = y * n * w + x * n, v = d[at];
        for (let dy = 0; dy < n; dy++) {
          for (let dx = 0; dx < n; dx++) {
            if (d[at + dy * w + dx] !== v) throw new Error(`image pixel ${x}, ${y} is not one colour on the canvas`);
          }
        }
        px[y * 704 + x] = v;
      }
    }
    const out = new Uint8Array(px.buffer);
    if (digest) {
      let a = 0x811c9dc5, b = 0x01000193;
      for (let i = 0; i < out.length; i++) {
        a = Math.imul(a ^ out[i], 0x01000193) >>> 0;
        b = Math.imul(b ^ out[out.length - 1 - i], 0x01000193) >>> 0;
      }
      return `${a.toString(16)}.${b.toString(16)}`;
    }
    let s = '';
    for (let i = 0; i < out.length; i += 0x8000) s += String.fromCharCode.apply(null, out.subarray(i, i + 0x8000));
    return btoa(s);
  }, digest);
  return digest ? got : Buffer.from(got, 'base64');
}

// The digest canvasPixels(page, { digest: true }) gives for these RGBA pixels.
export function pixelDigest(rgba) {
  let a = 0x811c9dc5, b = 0x01000193;
  for (let i = 0; i < rgba.length; i++) {
    a = Math.imul(a ^ rgba[i], 0x01000193) >>> 0;
    b = Math.imul(b ^ rgba[rgba.length - 1 - i], 0x01000193) >>> 0;
  }
  return `${a.toString(16)}.${b.toString(16)}`;
}
