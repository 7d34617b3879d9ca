// Screenshots of the page as a person sees it, for docs/: two common Android phones, a
// page zoomed to 200 %, and the message of a load that failed. Headless Chromium from
// Debian, the page from build-web/site/ (scripts/web.sh --build first).
// Usage: node docs/web-pictures.mjs
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { launch, serve, setWindowSize, settled } from '../tests/web/browser.mjs';

const docs = path.dirname(fileURLToPath(import.meta.url));
const site = path.join(docs, '..', 'build-web', 'site');
const server = await serve(site);
const browser = await launch();
const step2 = '#from=menu&keys=' + encodeURIComponent('r115000\r60\r\r.25\r');
const phone = 'Mozilla/5.0 (Linux; Android 14; Phone) Mobile';
const pictures = [
  { file: 'web-phone-360x800.png', hash: step2, viewport: { width: 360, height: 800, deviceScaleFactor: 3, isMobile: true, hasTouch: true } },
  { file: 'web-phone-412x915.png', hash: step2, viewport: { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true } },
  { file: 'web-phone.png', hash: step2, viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true } },
  // 1280 x 900 at 125 % and 200 %: CSS pixels larger, the window as wide in screen pixels.
  { file: 'web-zoom-125.png', hash: '#from=menu', viewport: { width: 1024, height: 720, deviceScaleFactor: 1.25 }, window: [1280, 900] },
  { file: 'web-zoom-200.png', hash: '#from=menu', viewport: { width: 640, height: 450, deviceScaleFactor: 2 }, window: [1280, 900], fullPage: true },
  { file: 'web-load-failed.png', hash: '#from=menu', viewport: { width: 900, height: 700, deviceScaleFactor: 1 }, failWasm: true },
];
try {
  for (const p of pictures) {
    const page = await browser.newPage();
    if (p.window) await setWindowSize(page, ...p.window);
    await page.emulate({ viewport: p.viewport, userAgent: p.viewport.isMobile ? phone : undefined });
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
    // The failure on a server of its own: no service worker there keeps the file.
    const from = p.failWasm ? await serve(site) : server;
    if (p.failWasm) from.handle = (name, req, res) => (name === '/tesla-coil.wasm' ? (res.writeHead(404).end(), true) : false);
    await page.goto(from.url + p.hash);
    if (p.failWasm) await page.waitForSelector('#retry');
    else await settled(page);
    await page.screenshot({ path: path.join(docs, p.file), fullPage: p.fullPage || false });
    console.log(`docs/${p.file}`);
    await page.close();
    if (from !== server) from.close();
  }
} finally {
  await browser.close();
  server.close();
}
