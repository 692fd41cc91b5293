// The browser engines behind one small interface, so each test and figure runs in each of them.
//
// An engine: { name, can: { touch, pen, scale(s), cdp, slowdown }, open(options) -> page, pids(), stop() }.
// open({ viewport, scale, touch, url, slowdown, before }) loads the page and resolves once it
// shows its first green frame; slowdown (where can.slowdown) runs the page's CPU that many times
// slower; before (where can.before), a function, runs in the page ahead of its own scripts.
// pids() gives the engine's own processes, whose children are its browser. A page:
//   evaluate(fn, arg)      fn run in the page with arg (JSON), its (awaited) result returned
//   waitFor(fn, arg)       fn polled each frame until it returns something truthy
//   mouseMove(x, y), mouseDown(), mouseUp()    in the viewport's CSS pixels
//   touch(tracks)          fingers down at their tracks' first points, moved together, lifted
//   pen(points)            a pen pressed at the first point, moved through the rest, lifted
//   key(combo)             'Tab', 'Control+A', 'Alt+ArrowDown'
//   type(text), insertText(text)   key by key; all at once, as an input method commits it
//   screenshot()           PNG of the viewport as the screen shows it
//   resize(width, height)  the viewport's new CSS size
//   errors                 the page's uncaught errors and console errors and warnings
//   close()
import { execFile, spawn } from 'node:child_process';
import { accessSync, constants, mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import { pageUrl } from './common.mjs';

// Noted in the page before it runs: its first green board pixel and a harmless window.close.
function prelude() {
  const probe = () => {
    const c = document.querySelector('#kokuban canvas');
    if (c && c.width) {
      const p = c.getContext('2d', { willReadFrequently: true })
        .getImageData(2, Math.floor(c.height * 0.75), 1, 1).data;
      if (p[0] === 0 && p[1] === 128 && p[2] === 0 && p[3] === 255) {
        window.firstGreenMs = performance.now();
        return;
      }
    }
    requestAnimationFrame(probe);
  };
  requestAnimationFrame(probe);
  window.close = () => { window.closeTried = true; };
}
const ready = () => window.tolvane && window.firstGreenMs;
const quietConsole = (text) => text.startsWith('Canvas2D:');

function onPath(names, override) {
  if (override) return override;
  for (const dir of (process.env.PATH ?? '').split(delimiter))
    for (const name of names) {
      const file = join(dir, name);
      try { accessSync(file, constants.X_OK); return file; } catch { /* next */ }
    }
  throw new Error(`none of ${names.join(', ')} found on PATH`);
}

const defaults = { viewport: { width: 760, height: 660 }, scale: 1, touch: false, url: pageUrl };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export const findChromium = () =>
  onPath(['chromium', 'chromium-browser', 'google-chrome', 'google-chrome-stable'], process.env.TOLVANE_CHROMIUM);

export const firefoxPath = () => onPath(['firefox-esr', 'firefox'], process.env.TOLVANE_FIREFOX);

// ---- Chromium through playwright-core: the DevTools protocol for touch and pen.

async function chromium() {
  const { chromium: pw } = await import('playwright-core');
  const browser = await pw.launch({
    executablePath: findChromium(),
    headless: true,
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--disable-quic', ...(process.env.TOLVANE_CHROMIUM_ARGS ?? '').split(' ').filter(Boolean)],
  });
  const foreign = [];
  async function open(options = {}) {
    const { viewport, scale, touch, url } = { ...defaults, ...options };
    const context = await browser.newContext({ viewport, deviceScaleFactor: scale, hasTouch: touch });
    // From file:// the context is offline; from http:// only the page's own address is reachable.
    if (url.startsWith('file:')) await context.setOffline(true);
    await context.route('**', (route) =>
      route.request().url() === url || route.request().url().startsWith('file:') ? route.continue() : route.abort());
    context.on('request', (r) => {
      const u = r.url();
      if (u !== url && !u.startsWith('file:') && !u.startsWith('data:')) foreign.push(u);
    });
    await context.addInitScript(prelude);
    if (options.before) await context.addInitScript(options.before);
    const pw = await context.newPage();
    const errors = [];
    pw.on('pageerror', (e) => errors.push(e.message));
    pw.on('console', (m) => {
      if ((m.type() === 'error' || m.type() === 'warning') && !quietConsole(m.text())) errors.push(m.text());
    });
    const cdp = await context.newCDPSession(pw);
    if (options.slowdown) await cdp.send('Emulation.setCPUThrottlingRate', { rate: options.slowdown });
    await pw.goto(url);
    await pw.waitForFunction(ready);
    const touchEvent = (type, points) => cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map((p, i) => ({ x: p.x, y: p.y, id: i + 1 })) });
    const penEvent = (type, p, buttons) => cdp.send('Input.dispatchMouseEvent', {
      type, x: p.x, y: p.y, pointerType: 'pen', button: 'left', buttons, clickCount: 1 });
    return {
      errors, cdp, playwright: pw,
      evaluate: (fn, arg) => pw.evaluate(fn, arg),
      waitFor: async (fn, arg) => (await pw.waitForFunction(fn, arg, { polling: 'raf' })).jsonValue(),
      mouseMove: (x, y) => pw.mouse.move(x, y),
      mouseDown: () => pw.mouse.down(),
      mouseUp: () => pw.mouse.up(),
      async touch(tracks) {
        await touchEvent('touchStart', tracks.map((t) => t[0]));
        for (let i = 1; i < tracks[0].length; ++i) await touchEvent('touchMove', tracks.map((t) => t[i]));
        await touchEvent('touchEnd', []);
      },
      async pen(points) {
        await penEvent('mousePressed', points[0], 1);
        for (const p of points.slice(1)) await penEvent('mouseMoved', p, 1);
        await penEvent('mouseReleased', points.at(-1), 0);
      },
      key: (combo) => pw.keyboard.press(combo),
      type: (text) => pw.keyboard.type(text),
      insertText: (text) => pw.keyboard.insertText(text),
      screenshot: () => pw.screenshot(),
      resize: (width, height) => pw.setViewportSize({ width, height }),
      close: () => context.close(),
    };
  }
  return { name: 'chromium', can: { touch: true, pen: true, scale: () => true, cdp: true, slowdown: true, before: true },
    open, foreign, browser, pids: () => [], stop: () => browser.close() };
}

// ---- WebDriver actions, shared by Firefox (BiDi) and WebKit (classic): the same action lists.

const keyCodes = { Control: '\uE009', Alt: '\uE00A', Shift: '\uE008', Meta: '\uE03D', Enter: '\uE007',
  Escape: '\uE00C', Tab: '\uE004', Backspace: '\uE003', Delete: '\uE017', Space: ' ', Home: '\uE011',
  End: '\uE010', ArrowUp: '\uE013', ArrowDown: '\uE015', ArrowLeft: '\uE012', ArrowRight: '\uE014',
  PageUp: '\uE00E', PageDown: '\uE00F' };
const keyValue = (name) => keyCodes[name] ?? (name.length === 1 ? name.toLowerCase() : name);
const keyboard = (actions) => [{ type: 'key', id: 'keyboard', actions }];
function comboActions(combo) {
  const keys = combo.split('+').map(keyValue);
  return keyboard([...keys.map((value) => ({ type: 'keyDown', value })),
    ...keys.reverse().map((value) => ({ type: 'keyUp', value }))]);
}
const textActions = (text) =>
  keyboard([...text].flatMap((value) => [{ type: 'keyDown', value }, { type: 'keyUp', value }]));
const pointer = (id, pointerType, actions) => ({ type: 'pointer', id, parameters: { pointerType }, actions });
const moveTo = (p) => ({ type: 'pointerMove', x: Math.round(p.x), y: Math.round(p.y), origin: 'viewport', duration: 0 });
const strokeActions = (points) => [{ ...moveTo(points[0]) }, { type: 'pointerDown', button: 0 },
  ...points.slice(1).map(moveTo), { type: 'pointerUp', button: 0 }];

// The pointer and key half of a page, given how an engine performs action lists.
function actionPage(perform) {
  return {
    mouseMove: (x, y) => perform([pointer('mouse', 'mouse', [moveTo({ x, y })])]),
    mouseDown: () => perform([pointer('mouse', 'mouse', [{ type: 'pointerDown', button: 0 }])]),
    mouseUp: () => perform([pointer('mouse', 'mouse', [{ type: 'pointerUp', button: 0 }])]),
    touch: (tracks) => perform(tracks.map((t, i) => pointer(`finger${i}`, 'touch', strokeActions(t)))),
    pen: (points) => perform([pointer('pen', 'pen', strokeActions(points))]),
    key: (combo) => perform(comboActions(combo)),
    type: (text) => perform(textActions(text)),
    insertText: (text) => perform(textActions(text)),
  };
}

// The page's resource requests beyond itself, as its own timing entries list them.
const foreignEntries = (page, url) => page.evaluate((own) => performance.getEntriesByType('resource')
  .map((e) => e.name).filter((u) => u !== own && !u.startsWith('data:') && !u.startsWith('file:')), url);

// ---- Firefox through puppeteer-core over WebDriver BiDi, headless.

async function firefox() {
  const { default: puppeteer } = await import('puppeteer-core');
  const browser = await puppeteer.launch({
    browser: 'firefox', protocol: 'webDriverBiDi', headless: true,
    executablePath: firefoxPath(),
    extraPrefsFirefox: { 'network.proxy.type': 0, 'browser.shell.checkDefaultBrowser': false },
  });
  const foreign = [];
  async function open(options = {}) {
    const { viewport, scale, touch, url } = { ...defaults, ...options };
    const context = await browser.createBrowserContext();
    const pp = await context.newPage();
    let size = { ...viewport, deviceScaleFactor: scale, hasTouch: touch };
    await pp.setViewport(size);
    await pp.evaluateOnNewDocument(prelude);
    if (options.before) await pp.evaluateOnNewDocument(options.before);
    const errors = [];
    pp.on('pageerror', (e) => errors.push(e.message));
    pp.on('console', (m) => {
      if ((m.type() === 'error' || m.type() === 'warn') && !quietConsole(m.text())) errors.push(m.text());
    });
    await pp.goto(url);
    await pp.waitForFunction(ready, { polling: 'raf' });
    const perform = (actions) => pp.mainFrame().browsingContext.performActions(actions);
    return {
      errors, ...actionPage(perform),
      evaluate: (fn, arg) => pp.evaluate(fn, arg),
      waitFor: async (fn, arg) => (await pp.waitForFunction(fn, { polling: 'raf', timeout: 30000 }, arg)).jsonValue(),
      screenshot: () => pp.screenshot(),
      async resize(width, height) {
        size = { ...size, width, height };
        await pp.setViewport(size);
      },
      async close() {
        foreign.push(...await foreignEntries(pp, url));
        await context.close();
      },
    };
  }
  // Firefox's WebDriver presses a pen but does not move it.
  return { name: 'firefox', can: { touch: true, pen: false, scale: () => true, cdp: false, slowdown: false, before: true },
    open, foreign, pids: () => [browser.process()?.pid].filter(Boolean), stop: () => browser.close() };
}

// ---- WebKitGTK through WebKitWebDriver and its MiniBrowser, under a private Xvfb.

const freePort = () => new Promise((resolve, reject) => {
  const s = createServer();
  s.on('error', reject);
  s.listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => resolve(port)); });
});

// A private X display: Xvfb tells its number once it listens.
export async function startXvfb(size = '2600x1600x24') {
  const xvfb = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', size, '-nolisten', 'tcp'],
    { stdio: ['ignore', 'pipe', 'ignore'] });
  const display = await new Promise((resolve, reject) => {
    xvfb.stdout.once('data', (d) => resolve(`:${String(d).trim()}`));
    xvfb.once('exit', () => reject(new Error('Xvfb did not start')));
  });
  // Stopped only once gone, so that its display number is free for the next.
  const gone = new Promise((r) => (xvfb.exitCode !== null ? r() : xvfb.once('exit', r)));
  const stop = () => {
    xvfb.kill();
    const hard = setTimeout(() => xvfb.kill('SIGKILL'), 3000);
    return gone.finally(() => clearTimeout(hard));
  };
  return { display, stop };
}

// The X screen's pixels, cropped to a rectangle: what the screen shows there.
export function grabScreen(display, { x, y, width, height }) {
  return new Promise((resolve, reject) => {
    const im = spawn('import', ['-display', display, '-window', 'root', '-crop', `${width}x${height}+${x}+${y}`,
      '+repage', 'png:-'], { stdio: ['ignore', 'pipe', 'inherit'] });
    const chunks = [];
    im.stdout.on('data', (d) => chunks.push(d));
    im.on('exit', (code) => code === 0 ? resolve(Buffer.concat(chunks)) : reject(new Error(`import: ${code}`)));
  });
}

const miniBrowser = () => {
  if (process.env.TOLVANE_MINIBROWSER) return process.env.TOLVANE_MINIBROWSER;
  for (const dir of ['/usr/lib/x86_64-linux-gnu', '/usr/lib/aarch64-linux-gnu', '/usr/lib'])
    try {
      const file = join(dir, 'webkit2gtk-4.1/MiniBrowser');
      accessSync(file, constants.X_OK);
      return file;
    } catch { /* next */ }
  throw new Error('no MiniBrowser of webkit2gtk-4.1 found: name it in TOLVANE_MINIBROWSER');
};

// One WebKitWebDriver for a device ratio: GTK takes the ratio from GDK_SCALE, a whole number.
async function webDriver(display, scale) {
  const port = await freePort();
  const home = mkdtempSync(join(tmpdir(), 'tolvane-webkit-'));
  const proc = spawn(onPath(['WebKitWebDriver'], process.env.TOLVANE_WEBKITWEBDRIVER), [`--port=${port}`], {
    stdio: 'ignore',
    env: { ...process.env, DISPLAY: display, GDK_SCALE: String(scale), GDK_BACKEND: 'x11', HOME: home,
      XDG_RUNTIME_DIR: home, WEBKIT_DISABLE_COMPOSITING_MODE: '0' },
  });
  const base = `http://127.0.0.1:${port}`;
  const call = async (method, path, body, limitMs = 90000) => {
    const r = await fetch(base + path, { method, headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body), signal: AbortSignal.timeout(limitMs) })
      .catch((e) => { throw new Error(`WebDriver ${method} ${path}: ${e.message}`); });
    const v = (await r.json()).value;
    if (v && v.error) throw new Error(`WebDriver ${path}: ${v.error}: ${v.message}`);
    return v;
  };
  for (let i = 0; ; ++i) {
    try { await fetch(`${base}/status`); break; } catch (e) { if (i > 100) throw e; await sleep(50); }
  }
  return { call, pid: proc.pid, stop: () => { proc.kill(); rmSync(home, { recursive: true, force: true }); } };
}

// With no window manager the X focus follows the pointer; the browser's window is given it, as
// a pupil's browser has it, so :focus and the keys behave as they do there.
const focusWindow = (display) => new Promise((resolve, reject) => {
  const env = { ...process.env, DISPLAY: display };
  execFile('xdotool', ['search', '--sync', '--onlyvisible', '--class', 'MiniBrowser'], { env }, (e, out) => {
    if (e) return reject(e);
    execFile('xdotool', ['windowfocus', '--sync', out.trim().split('\n').at(-1)], { env },
      (f) => (f ? reject(f) : resolve()));
  });
});

async function webkit() {
  // Room for the largest window tried, 2560 × 1300, and for 1180 × 820 at ratio 2 with its bar.
  const x = await startXvfb('4096x3072x24');
  const drivers = new Map();
  const driverFor = async (scale) => {
    if (!drivers.has(scale)) drivers.set(scale, webDriver(x.display, scale));
    return drivers.get(scale);
  };
  const foreign = [];
  // A browser of its own for each page. A MiniBrowser now and then never answers its start, so
  // each start is given 30 s and tried again with a new driver.
  async function session(scale) {
    for (let tries = 0; ; ++tries) {
      const { call } = await driverFor(scale);
      try {
        const { sessionId } = await call('POST', '/session', { capabilities: { alwaysMatch: {
          'webkitgtk:browserOptions': { binary: miniBrowser(), args: ['--automation'] } } } }, 30000);
        const s = `/session/${sessionId}`;
        await call('POST', `${s}/timeouts`, { script: 60000, pageLoad: 60000 });
        return { call, s, scale };
      } catch (e) {
        if (tries === 2) throw e;
        (await drivers.get(scale)).stop();
        drivers.delete(scale);
      }
    }
  }
  async function open(options = {}) {
    const { viewport, scale, url } = { ...defaults, ...options };
    const { call, s } = await session(scale);
    const evaluate = async (fn, arg) => {
      const r = await call('POST', `${s}/execute/async`, {
        script: `const done = arguments[1];
          Promise.resolve().then(() => (${fn})(arguments[0])).then((v) => done({ v }), (e) => done({ e: e && e.stack ? String(e) + '\\n' + e.stack : String(e) }));`,
        args: [arg ?? null] });
      if (r.e) throw new Error(r.e);
      return r.v;
    };
    const resize = async (width, height) => {
      await call('POST', `${s}/window/rect`, { x: 0, y: 0, width, height });
      const [w, h] = await evaluate(() => [innerWidth, innerHeight]);
      await call('POST', `${s}/window/rect`, { x: 0, y: 0, width: 2 * width - w, height: 2 * height - h });
    };
    await resize(viewport.width, viewport.height);
    await focusWindow(x.display);
    await call('POST', `${s}/url`, { url });
    // WebDriver runs nothing before the page's own scripts: the prelude comes after its load,
    // with the errors it can still catch from then on.
    await evaluate(() => {
      window.pageErrors = [];
      window.addEventListener('error', (e) => window.pageErrors.push(e.message));
      window.addEventListener('unhandledrejection', (e) => window.pageErrors.push(String(e.reason)));
      for (const k of ['error', 'warn']) {
        const f = console[k].bind(console);
        console[k] = (...a) => { window.pageErrors.push(a.join(' ')); f(...a); };
      }
    });
    await evaluate(prelude);
    // A wait that a reload interrupts is taken up again in the new document.
    const waitFor = async (fn, arg) => {
      for (let tries = 0; ; ++tries)
        try {
          return await evaluate(`(a) => new Promise((resolve) => {
            const f = ${fn};
            const poll = () => { const v = f(a); if (v) resolve(v); else requestAnimationFrame(poll); };
            poll();
          })`, arg);
        } catch (e) {
          if (tries > 20 || !/unload|no such frame|not available/.test(e.message)) throw e;
          await sleep(50);
        }
    };
    await waitFor(ready);
    const errors = [];
    // Under load WebKit's driver now and then answers an action list with an unknown error: the
    // input state is released and the list is tried once more.
    const perform = async (actions) => {
      try {
        return await call('POST', `${s}/actions`, { actions });
      } catch (e) {
        if (!/unknown error/.test(e.message)) throw e;
        await call('DELETE', `${s}/actions`).catch(() => {});
        await sleep(200);
        return call('POST', `${s}/actions`, { actions });
      }
    };
    return {
      errors, ...actionPage(perform), evaluate, waitFor, resize, display: x.display,
      async screenshot() {
        // What the page drew last reaches the X screen a frame or two later.
        await evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
        await sleep(50);
        const r = await evaluate(() => ({ x: screenX + (outerWidth - innerWidth) / 2,
          y: screenY + outerHeight - innerHeight, width: innerWidth, height: innerHeight,
          ratio: devicePixelRatio }));
        const px = (v) => Math.round(v * r.ratio);
        return grabScreen(x.display, { x: px(r.x), y: px(r.y), width: px(r.width), height: px(r.height) });
      },
      async close() {
        try {
          errors.push(...(await evaluate(() => window.pageErrors ?? [])).filter((t) => !quietConsole(t)));
          foreign.push(...await foreignEntries({ evaluate }, url));
        } finally {
          await call('DELETE', s);
        }
      },
    };
  }
  // The first frame is seen by a probe that starts only once the page has loaded.
  return { name: 'webkit', can: { touch: false, pen: false, scale: (v) => Number.isInteger(v), cdp: false,
    slowdown: false, firstFrame: 'after load' },
    open, foreign, display: x.display,
    pids: async () => Promise.all([...drivers.values()]).then((d) => d.map((v) => v.pid)),
    async stop() {
      for (const d of drivers.values()) (await d).stop();
      await x.stop();
    } };
}

export const engineNames = ['chromium', 'firefox', 'webkit'];
const starters = { chromium, firefox, webkit };
export const startEngine = (name) => {
  if (!starters[name]) throw new Error(`unknown engine ${name}: one of ${engineNames.join(', ')}`);
  return starters[name]();
};
