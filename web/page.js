// The page around the program: the canvas it draws on (sized to the window, the cursor
// blinking over it), the loading of the program (and what is said when that fails), the
// key bar, Copy text, Save PNG, Save transcript, Open transcript (also a file dropped on the
// screen), Copy link, Full screen and Run again, the screen's text for screen readers, and
// the service worker that keeps the page for offline use (and says when a new version is
// ready). The program (tesla-coil.js) reaches this through Module.tc. The page's keydowns,
// text and key-bar presses go to the program as they come (web/web_main.cpp): which PC key
// each is, and the queue the keys wait in, are
// the program's.
'use strict';

(function () {

  const canvas = document.getElementById('canvas');
  const context = canvas.getContext('2d', { alpha: false });
  // The program's image as it drew it (704 x 464): Save PNG saves it, the screen shows it
  // scaled (see fit).
  const image = document.createElement('canvas');
  image.width = 704;
  image.height = 464;
  const imageContext = image.getContext('2d', { alpha: false });
  const cursorCanvas = document.getElementById('cursor');
  const cursorContext = cursorCanvas.getContext('2d', { alpha: false });
  const screenBox = document.getElementById('screen');
  const keyboard = document.getElementById('keyboard');
  const status = document.getElementById('status');
  const screenText = document.getElementById('screen-text');
  const againButton = document.getElementById('again');
  const copyButton = document.getElementById('copy');

  // ---- what the tests and the figures read (never written by them)
  const page = {
    frames: 0,            // screens drawn
    firstFrameAt: null,   // performance.now() of the first one
    frameTimes: [],       // performance.now() of every screen drawn
    running: false,
    waiting: false,       // the program waits for a key and none is queued
    exitCode: null,
    // keys typed and not yet taken by the program, and keys it has taken
    get queued() { return loaded ? Module._tc_web_queued() : early.length; },
    get taken() { return loaded ? Module._tc_web_taken() : 0; },
    text: '',             // the screen's text, as Copy text gives it
    // this run's transcript, as Save transcript gives it; the keys since the main menu,
    // as Copy link gives them
    get transcript() { return loaded ? Module.UTF8ToString(Module._tc_web_transcript()) : ''; },
    get sessionKeys() { return loaded ? Module.UTF8ToString(Module._tc_web_session_keys()) : ''; },
    lastKeyAt: null,      // the event time of the last key pressed on the screen
    scale: 1,             // CSS pixels per image pixel
    backing: 1,           // the canvas's pixels per image pixel (more where the browser smooths)
    loadError: null,      // what failed while the program loaded, or null
    keptForOffline: false,  // the service worker has kept the page's files
  };
  window.tcPage = page;

  // ---- the page's events for the program. Those that come before the program is
  // there to take them wait here, in their place, and are handed over when it starts.
  const early = [];
  let loaded = false;  // the program has started: events go to it at once
  function toProgram(hand) {
    if (loaded) hand(); else early.push(hand);
  }
  let wake = null;  // resolves the program's wait for a key
  let pauseWake = null;  // cuts a counted pause's sleep short
  function wakeProgram() {
    if (pauseWake) {
      const w = pauseWake;
      pauseWake = null;
      w();
    }
    if (wake) {
      const w = wake;
      wake = null;
      page.waiting = false;
      w();
    }
  }
  // Texts for the program, each as UTF-8 with a NUL after it in its memory for the one
  // call, which gets each one's place and length. The calls go straight to the
  // program's functions: they come while it is suspended, where ccall would defer them.
  const encoder = new TextEncoder();
  function withTexts(texts, call) {
    const encoded = texts.map((t) => encoder.encode(t));
    const at = Module._malloc(encoded.reduce((n, b) => n + b.length + 1, 0));
    const args = [];
    let next = at;
    for (const b of encoded) {
      Module.HEAPU8.set(b, next);
      Module.HEAPU8[next + b.length] = 0;
      args.push(next, b.length);
      next += b.length + 1;
    }
    try { return call(...args); } finally { Module._free(at); }
  }
  function typeInput(inputType, text) {
    toProgram(() => withTexts([inputType, text], (kind, kindLength, at, length) =>
      Module._tc_web_input(kind, at, length)));
  }

  // ---- sleeping without the nested-timer clamp for short waits
  const channel = new MessageChannel();
  const turns = [];
  channel.port1.onmessage = () => { const r = turns.shift(); if (r) r(); };
  function sleep(ms) {
    if (ms <= 0) return new Promise((r) => { turns.push(r); channel.port2.postMessage(0); });
    return new Promise((r) => setTimeout(r, ms));
  }

  // ---- the bell. A beep while the last one still sounds adds nothing one could hear:
  // the tone goes on (a full line entry that keeps getting keys beeps once a key). The
  // tone is made in a task of its own: the browser's audio can take a while to start,
  // never in the program's turn. Between tones the audio rests (no CPU while idle).
  const kBeepSeconds = 0.12;
  let audio = null, beepEnds = 0;
  function beep() {
    const now = performance.now();
    if (now < beepEnds) return;
    beepEnds = now + kBeepSeconds * 1000;
    setTimeout(sound, 0);
  }
  async function sound() {
    // Browsers keep a page silent until the person has pressed a key or clicked on it:
    // until then the audio (slow to start) is not even started.
    if (!audio && navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
    try {
      audio = audio || new AudioContext();
      if (audio.state !== 'running') await audio.resume();
      const osc = audio.createOscillator(), gain = audio.createGain();
      osc.type = 'square';
      osc.frequency.value = 800;
      gain.gain.value = 0.05;
      osc.connect(gain).connect(audio.destination);
      osc.onended = () => { if (performance.now() >= beepEnds) audio.suspend(); };
      osc.start();
      osc.stop(audio.currentTime + kBeepSeconds);
    } catch (e) { /* no sound here */ }
  }

  // ---- the program's side
  window.Module = {
    tc: {
      wake: wakeProgram,
      keyArrival: () => new Promise((r) => {
        wake = r;
        page.waiting = true;
        readAloud(page.text);
      }),
      sleep,
      pauseUntil: (deadline) => new Promise((r) => {
        const timer = setTimeout(() => { pauseWake = null; r(); },
                                 Math.max(0, deadline - performance.now()));
        pauseWake = () => { clearTimeout(timer); r(); };
      }),
      beep,
      // Where the person asked for reduced motion, animations show still (web_device.cpp).
      still: () => steady.matches,
      notice: (text) => { status.textContent = text; },
      draw(rgba, width, height, text, cursor) {
        const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, width * height * 4);
        imageContext.putImageData(new ImageData(pixels, width, height), 0, 0);
        paintScreen();
        blink(cursor && {
          x: cursor.x, y: cursor.y, width: cursor.width, height: cursor.height,
          under: new ImageData(new Uint8ClampedArray(cursor.under), cursor.width, cursor.height),
        });
        page.text = text;
        // A ratio changed where no event told of it (the page was busy): scale afresh.
        if (window.devicePixelRatio !== fittedRatio) fit();
        const now = performance.now();
        if (page.firstFrameAt === null) {
          page.firstFrameAt = now;
          setTimeout(keepForOffline, 0);
        }
        page.frames++;
        if (page.frameTimes.length < 100000) page.frameTimes.push(now);
      },
    },
    print: (s) => console.log(s),
    printErr: (s) => console.warn(s),
    // The program's .wasm, fetched by the page (see load): a failed or stalled download is
    // said on the page with a Retry, never left loading.
    instantiateWasm: (imports, receive) => {
      wasmWanted = { imports, receive };
      instantiate();
      return {};
    },
    onRuntimeInitialized: () => { run(true); },
    onAbort: (what) => {
      page.running = false;
      if (page.frames === 0) loadFailed('the program could not start (' + what + ')');
      else status.textContent = 'The program stopped (' + what + ').';
    },
  };

  // ---- the address: #keys=<key script, percent-encoded>&from=menu
  function hashSettings() {
    const settings = { keys: '', fromMenu: false };
    for (const part of location.hash.replace(/^#/, '').split('&')) {
      const eq = part.indexOf('=');
      if (eq < 0) continue;
      const name = part.slice(0, eq);
      // Percent escapes are decoded; a % that starts none (a link typed by hand) stays a %.
      const value = part.slice(eq + 1).replace(/(%[0-9A-Fa-f]{2})+/g, (escapes) => {
        try { return decodeURIComponent(escapes); } catch (e) { return escapes; }
      });
      if (name === 'keys') settings.keys = value;
      if (name === 'from') settings.fromMenu = value === 'menu';
    }
    return settings;
  }

  function run(first) {
    const settings = hashSettings();
    page.running = true;
    page.exitCode = null;
    againButton.hidden = true;
    status.textContent = openedNotice;
    openedNotice = '';
    // Keys of the address are typed only when the page opens, not on Run again. The
    // program has them by the time the call returns (at its first wait or pause).
    const started = withTexts([first ? settings.keys : ''], (at, length) =>
      Module.ccall('tc_web_run', 'number', ['number', 'number', 'number'],
                   [settings.fromMenu ? 1 : 0, at, length], { async: true }));
    // Keys typed while the page loaded count (after the link's); those typed after the
    // last run ended do not.
    loaded = true;
    for (const hand of early.splice(0)) hand();
    started.then((code) => {
      if (code === -1) { run(false); return; }  // stopped for a file opened: its run
      page.running = false;
      page.exitCode = code;
      page.waiting = false;
      blink(null);
      readAloud(page.text);
      status.textContent = code === 70 ? 'The program stopped with an internal error.'
                                       : 'The program has ended.';
      againButton.hidden = false;
    });
  }
  againButton.addEventListener('click', () => {
    if (!page.running) { run(false); keyboard.focus(); }
  });
  // A new link in the same tab (pasted, or back and forward between two) runs afresh,
  // as a reload of it would.
  window.addEventListener('hashchange', () => location.reload());

  // ---- size: the largest that fits, keeping the image's shape; the page's other parts
  // share the height, up to a quarter of it, as long as the screen keeps one CSS pixel an
  // image pixel (so that zooming in makes it larger); below that they move down and the page
  // scrolls. A whole number of device pixels per image pixel where that fills at least 90 %
  // of the room (exact pixels); otherwise the image is scaled up by the whole number above
  // the fit and then smoothly down to it, so that every image column is as wide as the next
  // and the pixels stay sharp (a phone, a zoomed page).
  const main = document.querySelector('main');
  const kKeepScale = 1;
  let fittedRatio = 0;
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const zoom = zoomNow(fittedRatio, ratio);
    fittedRatio = window.devicePixelRatio;
    const full = document.fullscreenElement === screenBox;
    let roomWidth, roomHeight, ownHeight, pad = 0, others = 0;
    if (full) {
      roomWidth = window.innerWidth;
      roomHeight = ownHeight = window.innerHeight;
    } else {
      pad = parseFloat(getComputedStyle(main).paddingLeft) || 0;
      roomWidth = document.documentElement.clientWidth - 2 * pad;
      ownHeight = window.innerHeight - 2 * pad;
      others = main.getBoundingClientRect().height - screenBox.getBoundingClientRect().height;
      roomHeight = window.innerHeight - Math.min(others, window.innerHeight / 4);
    }
    const widest = roomWidth / image.width;
    let largest = Math.min(widest, roomHeight / image.height);
    if (largest < kKeepScale) largest = Math.max(largest, Math.min(kKeepScale, widest, ownHeight / image.height));
    if (!full && zoom > 1.02) {
      // Zoomed in: the screen keeps the size it has in the page unzoomed, in the page's
      // (now larger) CSS pixels, as a picture in a page does, as far as the window's width
      // and height allow; the buttons move down.
      const height = window.innerHeight * zoom;
      const unzoomed = Math.min(((roomWidth + 2 * pad) * zoom - 2 * pad) / image.width,
                                (height - Math.min(others, height / 4)) / image.height);
      largest = Math.max(largest, Math.min(unzoomed, widest, ownHeight / image.height));
    }
    largest = Math.max(0.1, largest);
    const devicePixels = largest * ratio;  // per image pixel
    const whole = Math.floor(devicePixels + 1e-6);
    const exact = whole >= 1 && whole >= 0.9 * devicePixels;
    const scale = exact ? whole / ratio : largest;
    const backing = exact ? 1 : Math.max(1, Math.ceil(devicePixels - 1e-6));
    page.scale = scale;
    page.backing = backing;
    screenBox.classList.toggle('exact', exact);
    canvas.style.width = (image.width * scale) + 'px';
    canvas.style.height = (image.height * scale) + 'px';
    if (canvas.width !== image.width * backing) {
      canvas.width = image.width * backing;
      canvas.height = image.height * backing;
      paintScreen();
    }
    placeCursor();
  }
  // How far the page is zoomed in. Fitting the zoomed page's smaller window (in its larger
  // CSS pixels) with the buttons under the screen would make the screen smaller as the page
  // is zoomed in. Seen in this page: the pixel ratio changed while the window's width in
  // device pixels stayed (a move to another screen changes that width, a zoom does not).
  // At load: a desktop browser whose window keeps its width in screen pixels (outerWidth)
  // as the page is zoomed (Chromium, WebKit) shows the zoom as that width against the
  // page's in CSS pixels; a side panel narrows the page too, so that ratio counts only
  // where it leaves a screen's own pixel ratio (a quarter step, or 2.625). Elsewhere
  // (Firefox, whose outerWidth zooms too) the screen's own ratio last seen on this screen
  // (known by its size in device pixels) tells it. Not on touch screens.
  let zoom = 1, zoomDeviceWidth = 0;
  const fingers = matchMedia('(pointer: coarse)');
  const ownRatios = 'tc-screen-ratios';  // {screen's size in device pixels: its own ratio}
  function ownRatio(ratio, value) {
    const screenSize = `${Math.round(screen.width * ratio)}x${Math.round(screen.height * ratio)}`;
    try {
      const known = JSON.parse(localStorage.getItem(ownRatios) || '{}');
      if (value === undefined) return Number(known[screenSize]) || 0;
      known[screenSize] = value;
      localStorage.setItem(ownRatios, JSON.stringify(known));
    } catch (e) {
      // No storage (a private window, a file): the zoom is seen only as it changes.
    }
    return value;
  }
  // before: the ratio of the last fit (0 at the first).
  function zoomNow(before, ratio) {
    if (fingers.matches) return 1;
    const deviceWidth = window.innerWidth * ratio;
    if (!before) {
      const own = ownRatio(ratio);
      if (own > 0 && ratio / own <= 5) zoom = ratio / own;
    } else if (ratio !== before) {
      if (Math.abs(deviceWidth - zoomDeviceWidth) <= 0.02 * zoomDeviceWidth) zoom *= ratio / before;
      ownRatio(ratio, ratio / zoom);
    }
    zoomDeviceWidth = deviceWidth;
    const outer = window.outerWidth / window.innerWidth;
    const own = ratio / outer;
    if (outer >= 1.05 && outer <= 5 && own >= 0.97 &&
        (Math.abs(own * 4 - Math.round(own * 4)) < 0.1 || Math.abs(own - 2.625) < 0.025)) {
      zoom = outer;
    }
    return zoom;
  }
  // The program's image on the screen: each image pixel as `backing` canvas pixels a side.
  function paintScreen() {
    context.imageSmoothingEnabled = false;
    context.drawImage(image, 0, 0, canvas.width, canvas.height);
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  // A window moved to a screen of another pixel density: no resize comes, the ratio changes.
  (function watchRatio() {
    const query = matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    query.addEventListener('change', () => { fit(); watchRatio(); }, { once: true });
  })();
  // The on-screen keyboard of a phone covers part of the page: keep the screen in view.
  if (window.visualViewport) {
    visualViewport.addEventListener('resize', () => {
      if (document.activeElement === keyboard) screenBox.scrollIntoView({ block: 'nearest' });
    });
  }

  const fullButton = document.getElementById('fullscreen');
  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (screenBox.requestFullscreen) {
      screenBox.requestFullscreen({ navigationUI: 'hide' }).then(() => keyboard.focus(),
        () => { status.textContent = 'The browser did not allow full screen.'; });
    }
  }
  fullButton.addEventListener('click', toggleFullScreen);
  if (!document.fullscreenEnabled) fullButton.hidden = true;

  // ---- the cursor blinks as the PC's did: shown 8 frames, hidden 8, at 60 frames a
  // second. The canvas shows it as the program drew it; over it lies its cell without the
  // cursor (the program hands that over), shown and hidden by an animation the browser's
  // compositor runs: no script runs while it blinks. Steady where the person asked for
  // reduced motion; nothing blinks without a cursor.
  const kBlinkMs = 8000 / 60;
  const steady = matchMedia('(prefers-reduced-motion: reduce)');
  const cursorScratch = document.createElement('canvas');
  let cursor = null, blinking = null;
  function placeCursor() {
    if (!cursor) return;
    const b = page.backing;
    if (cursorCanvas.width !== cursor.width * b || cursorCanvas.height !== cursor.height * b) {
      cursorCanvas.width = cursor.width * b;
      cursorCanvas.height = cursor.height * b;
    }
    cursorScratch.width = cursor.width;
    cursorScratch.height = cursor.height;
    cursorScratch.getContext('2d').putImageData(cursor.under, 0, 0);
    cursorContext.imageSmoothingEnabled = false;
    cursorContext.drawImage(cursorScratch, 0, 0, cursorCanvas.width, cursorCanvas.height);
    const s = page.scale;
    cursorCanvas.style.left = (canvas.offsetLeft + cursor.x * s) + 'px';
    cursorCanvas.style.top = (canvas.offsetTop + cursor.y * s) + 'px';
    cursorCanvas.style.width = (cursor.width * s) + 'px';
    cursorCanvas.style.height = (cursor.height * s) + 'px';
  }
  function blink(next) {
    cursor = next;
    if (blinking) blinking.cancel();
    blinking = null;
    cursorCanvas.hidden = !cursor || steady.matches;
    if (cursorCanvas.hidden) return;
    placeCursor();
    // Each new screen starts with the cursor shown.
    blinking = cursorCanvas.animate([{ opacity: 0 }, { opacity: 0, offset: 0.5 }, { opacity: 1, offset: 0.5 },
                                     { opacity: 1 }], { duration: 2 * kBlinkMs, iterations: Infinity });
  }
  steady.addEventListener('change', () => blink(cursor));
  fit();
  document.documentElement.classList.remove('sizing');  // sized: the page shows (index.html)

  // ---- the screen's text for screen readers: a row a line, announced as it changes
  // when the program waits for a key
  function readAloud(text) {
    const rows = text.split('\n');
    const lines = screenText.children;
    for (let i = 0; i < rows.length; i++) {
      if (i >= lines.length) screenText.appendChild(document.createElement('div'));
      if (lines[i].textContent !== rows[i]) lines[i].textContent = rows[i];
    }
    while (lines.length > rows.length) lines[lines.length - 1].remove();
  }

  // ---- keys: a keydown goes to the program as its KeyboardEvent.code, its key and its
  // modifiers, and the program says whether it is one of its keys; characters come
  // from the text that reaches the hidden text field (so dead keys, IMEs and phones work).
  const SHIFT = 1, CTRL = 2, ALT = 4, META = 8, ALT_GRAPH = 16;
  function modifiersOf(e) {
    return (e.shiftKey ? SHIFT : 0) | (e.ctrlKey ? CTRL : 0) | (e.altKey ? ALT : 0) |
      (e.metaKey ? META : 0) | (e.getModifierState && e.getModifierState('AltGraph') ? ALT_GRAPH : 0);
  }
  // Hands a keydown to the program: 0 it is none of its keys, 1 it is, 3 it is and the
  // browser's own use of it goes.
  function keydown(code, key, modifiers) {
    return withTexts([code, key], (c, cLength, k) => Module._tc_web_keydown(c, k, modifiers));
  }

  // The page's own keys, before the program's: Ctrl+. (which no PC key gives) leaves
  // the screen for the buttons; F11 shows the screen full size. After the end of the
  // program every key is the browser's again, so Tab moves on as anywhere.
  function pageKey(e) {
    if (e.ctrlKey && !e.altKey && !e.metaKey && (e.key === '.' || e.code === 'Period')) {
      copyButton.focus();
      return true;
    }
    if (e.key === 'F11' && !e.ctrlKey && !e.altKey && !e.metaKey && !e.shiftKey &&
        document.fullscreenEnabled) {
      toggleFullScreen();
      return true;
    }
    return false;
  }
  keyboard.addEventListener('keydown', (e) => {
    if (page.exitCode !== null) return;
    page.lastKeyAt = e.timeStamp;
    if (pageKey(e)) {
      e.preventDefault();
      return;
    }
    if (e.isComposing || e.keyCode === 229) return;  // an IME or a phone is composing
    const modifiers = modifiersOf(e);
    if (!loaded) {
      // A character comes as text; any other key waits for the program.
      if (e.key.length === 1 && !e.ctrlKey && !e.altKey && !e.metaKey) return;
      early.push(() => keydown(e.code, e.key, modifiers));
      e.preventDefault();
      return;
    }
    if (keydown(e.code, e.key, modifiers) & 2) e.preventDefault();
  });
  // A paste goes into the field as the browser does it (nothing stops it) and is taken
  // from there: the field holds nothing else, as it is emptied after every input.
  keyboard.addEventListener('input', (e) => {
    if (e.isComposing || e.inputType === 'insertCompositionText') return;
    typeInput(e.inputType, e.data ?? (e.inputType === 'insertFromPaste' ? keyboard.value : ''));
    keyboard.value = '';
  });
  keyboard.addEventListener('compositionend', (e) => {
    if (e.data) typeInput('insertText', e.data);
    keyboard.value = '';
  });
  keyboard.addEventListener('focus', () => {
    screenBox.classList.add('focused');
    if (window.visualViewport) screenBox.scrollIntoView({ block: 'nearest' });
  });
  keyboard.addEventListener('blur', () => screenBox.classList.remove('focused'));
  screenBox.addEventListener('mousedown', () => setTimeout(() => keyboard.focus(), 0));

  // ---- the key bar: each button's data-key is the key's name in key scripts
  for (const button of document.querySelectorAll('#keybar button')) {
    // Pressing a button leaves the keyboard's focus where it was.
    button.addEventListener('mousedown', (e) => e.preventDefault());
    button.addEventListener('click', () => {
      const name = button.dataset.key;
      toProgram(() => withTexts([name], (at) => Module._tc_web_named_key(at)));
    });
  }

  // ---- Copy text, Save PNG, Save transcript and Copy link (pressing them, too, leaves
  // the keyboard's focus alone)
  for (const id of ['copy', 'save', 'transcript', 'open', 'link', 'fullscreen', 'again']) {
    document.getElementById(id).addEventListener('mousedown', (e) => e.preventDefault());
  }
  // Where the asynchronous clipboard is missing or refused, a selected text is copied;
  // the focus (and the keys typed next) go back where they were.
  function copyBySelection(text) {
    const before = document.activeElement;
    const t = document.createElement('textarea');
    t.value = text;
    t.setAttribute('readonly', '');
    t.style.position = 'fixed';
    t.style.opacity = '0';
    document.body.appendChild(t);
    t.select();
    let ok = false;
    try { ok = document.execCommand('copy'); } catch (e) { /* not allowed */ }
    t.remove();
    if (before && before !== document.body) before.focus({ preventScroll: true });
    return ok;
  }
  async function copy(text, done) {
    let ok;
    try {
      await navigator.clipboard.writeText(text);
      ok = true;
    } catch (e) {
      ok = copyBySelection(text);
    }
    status.textContent = ok ? done : 'The browser did not allow copying.';
  }
  function download(blob, name) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }
  copyButton.addEventListener('click', () => {
    copy(page.text, 'The screen\u2019s text is on the clipboard.');
  });
  document.getElementById('save').addEventListener('click', () => {
    image.toBlob((blob) => download(blob, 'tesla-coil-screen.png'), 'image/png');
  });
  document.getElementById('transcript').addEventListener('click', () => {
    download(new Blob([page.transcript], { type: 'text/plain;charset=utf-8' }),
             'tesla-coil-transcript.txt');
  });
  // ---- Open transcript…: a file picked, or dropped on the screen, reopened as
  // tesla-coil --keys reopens it. The program reads it (and says why where it does not);
  // the run under way stops, and a new one types the file's keys.
  let openedNotice = '';
  async function openFile(file) {
    if (!loaded) { status.textContent = 'The program is still loading.'; return; }
    let ok;
    if (file.size > Module._tc_web_longest_key_file()) {
      ok = Module._tc_web_open(0, file.size);  // refused for its length, unread
    } else {
      let bytes;
      try {
        bytes = new Uint8Array(await file.arrayBuffer());
      } catch (e) {
        status.textContent = 'The file was not opened: it could not be read.';
        return;
      }
      const at = Module._malloc(bytes.length + 1);
      Module.HEAPU8.set(bytes, at);
      try { ok = Module._tc_web_open(at, bytes.length); } finally { Module._free(at); }
    }
    if (!ok) return;
    openedNotice = 'Opened ' + file.name + '.';
    if (!page.running) run(false);
    keyboard.focus();
  }
  const openInput = document.getElementById('open-file');
  document.getElementById('open').addEventListener('click', () => openInput.click());
  openInput.addEventListener('change', () => {
    if (openInput.files.length > 0) openFile(openInput.files[0]);
    openInput.value = '';
  });
  screenBox.addEventListener('dragover', (e) => {
    if (e.dataTransfer && [...e.dataTransfer.types].includes('Files')) e.preventDefault();
  });
  screenBox.addEventListener('drop', (e) => {
    e.preventDefault();
    if (e.dataTransfer && e.dataTransfer.files.length > 0) openFile(e.dataTransfer.files[0]);
  });

  // The link of the screen in view: this page, the main menu, every key typed since.
  page.link = () => location.href.replace(/#.*$/, '') + '#from=menu&keys=' +
    encodeURIComponent(page.sessionKeys);
  document.getElementById('link').addEventListener('click', () => {
    copy(page.link(), 'A link that reopens this screen is on the clipboard.');
  });

  // ---- the program itself: tesla-coil.js and tesla-coil.wasm, fetched side by side. Every
  // way they can fail to come (an answer other than the file, a cut or stalled connection,
  // damaged bytes, no network and no copy kept) is said on the page, with a Retry that
  // fetches again what is missing.
  const kStallMs = 10000;  // the longest a download may go on without a byte
  let wasmFile = null;     // the .wasm as it comes (fetchFile)
  let wasmWanted = null;   // what the program's .js hands over for the .wasm (instantiateWasm)
  let scriptRan = false;
  function loadFailed(why) {
    if (page.loadError || page.frames > 0) return;
    page.loadError = why;
    status.textContent = 'The program could not be loaded: ' + why + '. ';
    const retry = document.createElement('button');
    retry.id = 'retry';
    retry.textContent = 'Retry';
    retry.addEventListener('click', () => { load(); keyboard.focus(); });
    status.appendChild(retry);
  }
  class LoadError extends Error {}
  // A file of the page, as a response whose body fails with a LoadError when the
  // connection breaks or stalls (failure() then says so); rejects with a LoadError where
  // the file cannot be had at all.
  async function fetchFile(name) {
    const abort = new AbortController();
    let timer = 0, failure = null;
    const watch = () => {
      clearTimeout(timer);
      timer = setTimeout(() => abort.abort(), kStallMs);
    };
    const why = (e) => {
      clearTimeout(timer);
      if (e instanceof LoadError) return e;
      if (abort.signal.aborted) return new LoadError(`nothing of ${name} came for ${kStallMs / 1000} seconds`);
      return new LoadError(navigator.onLine === false ? `the browser is offline and has no copy of ${name}`
                                                      : `the connection broke while ${name} was loading`);
    };
    watch();
    let response;
    try {
      response = await fetch(name, { signal: abort.signal });
    } catch (e) {
      throw why(e);
    }
    if (!response.ok) throw why(new LoadError(`the server answered ${response.status} for ${name}`));
    const reader = response.body.getReader();
    const body = new ReadableStream({
      async pull(controller) {
        watch();
        try {
          const { done, value } = await reader.read();
          if (done) {
            clearTimeout(timer);
            controller.close();
          } else {
            controller.enqueue(value);
          }
        } catch (e) {
          failure = why(e);
          controller.error(failure);
        }
      },
      cancel() {
        clearTimeout(timer);
        abort.abort();
      },
    });
    return { response: new Response(body, { headers: response.headers }), failure: () => failure };
  }
  function failedWith(e) {
    loadFailed(e instanceof LoadError ? e.message : String(e && e.message || e));
  }
  // The .wasm compiled as it arrives, where the browser can (and the server says what it is).
  function instantiate() {
    if (!wasmWanted || !wasmFile) return;
    const { imports, receive } = wasmWanted;
    wasmFile.then(async (file) => {
      try {
        const type = file.response.headers.get('Content-Type') || '';
        if (WebAssembly.instantiateStreaming && type.startsWith('application/wasm')) {
          return await WebAssembly.instantiateStreaming(file.response, imports);
        }
        return await WebAssembly.instantiate(await file.response.arrayBuffer(), imports);
      } catch (e) {
        wasmFile = null;  // fetched afresh on Retry
        throw file.failure() || new LoadError(`tesla-coil.wasm is damaged (${e.message})`);
      }
    }).then((result) => {
      wasmWanted = null;
      receive(result.instance, result.module);
    }, failedWith);
  }
  async function loadScript() {
    const file = await fetchFile('tesla-coil.js');
    let text;
    try {
      text = await file.response.text();
    } catch (e) {
      throw file.failure() || e;
    }
    runScript(text);
  }
  function runScript(text) {
    if (scriptRan) return;
    const s = document.createElement('script');
    s.textContent = text;
    document.body.appendChild(s);  // runs now; it asks for the .wasm as it runs
    if (!wasmWanted && page.frames === 0 && !page.loadError) {
      s.remove();
      throw new LoadError('tesla-coil.js is damaged');
    }
    scriptRan = true;
  }
  function load() {
    page.loadError = null;
    status.textContent = 'Loading…';
    if (!wasmFile) {
      wasmFile = fetchFile('tesla-coil.wasm');
      wasmFile.catch((e) => { wasmFile = null; failedWith(e); });
    }
    if (!scriptRan) loadScript().catch(failedWith);
    instantiate();
  }
  // A finger on the page: the buttons grow to a finger's size.
  window.addEventListener('touchstart', () => document.documentElement.classList.add('touch'),
                          { once: true, passive: true });
  // The service worker keeps the page's files, so that it opens offline after one visit.
  // It registers after the first frame: its download of the files never competes with the
  // page's own. Registering also looks for a new build: the worker of one takes over at once
  // (the new files are kept by then), and the page offers to reload into it.
  function keepForOffline() {
    if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
    const hadWorker = navigator.serviceWorker.controller !== null;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (hadWorker) document.getElementById('update').hidden = false;
    });
    navigator.serviceWorker.register('service-worker.js').catch(() => { /* no offline use */ });
    // Once the files are kept, the page looks them up itself: WebKit drops a site's caches
    // (in a session that keeps no data on disk: private browsing, automation) when only its
    // worker had used them and no page of the site has been open for a few seconds.
    navigator.serviceWorker.ready.then(() => caches.match('tesla-coil.wasm'))
      .then((kept) => { page.keptForOffline = Boolean(kept); }, () => {});
  }
  document.getElementById('reload').addEventListener('click', () => location.reload());
  // Browsers load no .wasm into a page opened as a file.
  if (location.protocol === 'file:') {
    status.textContent = 'Open this page from a web server (scripts/web.sh serves it), not as a file.';
  } else {
    load();
  }
  keyboard.focus();
})();
