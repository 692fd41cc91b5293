// What the browser tests and figures share: the browser, the page offline, input and read-back.
import { accessSync, constants, readFileSync } from 'node:fs';
import { delimiter, dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
export const pagePath = resolve(process.env.TOLVANE_WEB_PAGE ?? join(here, '../../build-web/tolvane-kansu.html'));
export const pageUrl = pathToFileURL(pagePath).href;
const goldenPath = join(here, '../golden/pictures.txt');

// The blackboard's client area, in its logical pixels.
export const board = { w: 597, h: 397 };

export function findChromium() {
  if (process.env.TOLVANE_CHROMIUM) return process.env.TOLVANE_CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(delimiter))
    for (const name of ['chromium', 'chromium-browser', 'google-chrome', 'google-chrome-stable']) {
      const file = join(dir, name);
      try { accessSync(file, constants.X_OK); return file; } catch { /* next */ }
    }
  throw new Error('no Chromium found: put it on PATH or name it in TOLVANE_CHROMIUM');
}

export const launch = () => chromium.launch({
  executablePath: findChromium(),
  headless: true,
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-quic', ...(process.env.TOLVANE_CHROMIUM_ARGS ?? '').split(' ').filter(Boolean)],
});

export const foreign = []; // requests for anything but the page itself

// The page offline, with the first green frame of the board noted and window.close stubbed.
// From file:// the context is offline; from http:// only the page's own address is reachable.
export async function openPage(browser, { viewport = { width: 760, height: 660 }, scale = 1,
  touch = false, url = pageUrl } = {}) {
  const context = await browser.newContext({ viewport, deviceScaleFactor: scale, hasTouch: touch });
  if (url.startsWith('file:')) await context.setOffline(true);
  await context.route('**', (route) =>
    route.request().url() === url || route.request().url().startsWith('file:') ? route.continue() : route.abort());
  context.on('request', (r) => {
    const u = r.url();
    if (u !== url && !u.startsWith('file:') && !u.startsWith('data:')) foreign.push(u);
  });
  await context.addInitScript(() => {
    const probe = () => {
      const c = document.querySelector('#kokuban canvas');
      if (c && c.width) {
        const p = c.getContext('2d', { willReadFrequently: true }).getImageData(2, Math.floor(c.height * 0.75), 1, 1).data;
        if (p[0] === 0 && p[1] === 128 && p[2] === 0 && p[3] === 255) {
          window.firstGreenMs = performance.now();
          return;
        }
      }
      requestAnimationFrame(probe);
    };
    requestAnimationFrame(probe);
    window.close = () => { window.closeTried = true; };
  });
  const errors = [];
  const page = await context.newPage();
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => {
    if ((m.type() === 'error' || m.type() === 'warning') && !m.text().startsWith('Canvas2D:'))
      errors.push(m.text());
  });
  await page.goto(url);
  await page.waitForFunction(() => window.tolvane && window.firstGreenMs);
  return { context, page, errors };
}

export const state = (page) => page.evaluate(() => window.tolvane.state());
export const hash = (page, box) => page.evaluate((b) => window.tolvane.hash(b), box);
export const waitState = (page, fn, arg) =>
  page.waitForFunction(([src, a]) => new Function('s', 'a', `return (${src})(s, a)`)(window.tolvane.state(), a),
    [fn.toString(), arg], { polling: 'raf' });

// What the canvas shows, read back and hashed as the composed pixels are.
export const shownHash = (page, box) => page.evaluate((b) => {
  const c = document.querySelector(`#${b} canvas`);
  const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  let h = 0xCBF29CE484222325n;
  const mix = (v) => {
    for (let i = 0; i < 4; ++i) {
      h ^= BigInt((v >>> (8 * i)) & 0xFF);
      h = (h * 0x100000001B3n) & 0xFFFFFFFFFFFFFFFFn;
    }
  };
  mix(c.width);
  mix(c.height);
  for (let i = 0; i < d.length; i += 4) mix((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
  return '0x' + h.toString(16).padStart(16, '0');
}, box);

export function goldenSequences() {
  const out = [];
  for (const raw of readFileSync(goldenPath, 'utf8').split('\n')) {
    const line = raw.trim();
    if (!line || line.startsWith('#')) continue;
    const w = line.split(/\s+/);
    if (w[0] === 'sequence') out.push({ name: w[1], events: [], expected: {} });
    else if (w[0] === 'expect') out.at(-1).expected[w[1]] = w[2];
    else out.at(-1).events.push(w);
  }
  return out;
}

// A board point in the page's CSS pixels, the board scrolled into view.
export async function boardPoint(page, x, y) {
  await page.locator('#kokuban').scrollIntoViewIfNeeded();
  const r = await page.locator('#kokuban canvas').boundingBox();
  return { x: r.x + x * r.width / board.w, y: r.y + y * r.height / board.h };
}

// Drags with real input: the mouse, a finger (touch events) or a pen (pen pointer events).
export async function drag(page, how, x0, y0, x1, y1) {
  const steps = 4;
  const at = async (i) => boardPoint(page, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
  if (how === 'mouse') {
    const p = await at(0);
    await page.mouse.move(p.x, p.y);
    await page.mouse.down();
    for (let i = 1; i <= steps; ++i) {
      const q = await at(i);
      await page.mouse.move(q.x, q.y);
    }
    await page.mouse.up();
    return;
  }
  const cdp = await page.context().newCDPSession(page);
  const points = [];
  for (let i = 0; i <= steps; ++i) points.push(await at(i));
  if (how === 'touch') {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...points[0], id: 1 }] });
    for (const p of points.slice(1))
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ ...p, id: 1 }] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  } else {
    const pen = { pointerType: 'pen', button: 'left' };
    await cdp.send('Input.dispatchMouseEvent', { type: 'mousePressed', ...points[0], ...pen, buttons: 1, clickCount: 1 });
    for (const p of points.slice(1))
      await cdp.send('Input.dispatchMouseEvent', { type: 'mouseMoved', ...p, ...pen, buttons: 1 });
    await cdp.send('Input.dispatchMouseEvent', { type: 'mouseReleased', ...points.at(-1), ...pen, buttons: 0, clickCount: 1 });
  }
  await cdp.detach();
}

// A click with the mouse, or a tap of a finger.
export async function press(page, how, id) {
  if (how === 'touch') await page.tap(`#${id}`);
  else await page.click(`#${id}`);
}

export async function play(page, how, e) {
  switch (e[0]) {
    case 'click':
      for (let i = 0, n = Number(e[2] ?? 1); i < n; ++i) await press(page, how, e[1]);
      break;
    case 'drag':
      await drag(page, how, ...e.slice(1, 5).map(Number));
      break;
    case 'type':
      await page.fill(`#${e[1]}`, e.slice(2).join(' '));
      break;
    case 'run':
      await press(page, how, 'jidou');
      await waitState(page, (s) => !s.running);
      break;
    case 'run-stop':
      await press(page, how, 'jidou');
      await waitState(page, (s, px) => s.running && s.sleeping && s.px === px, Number(e[1]));
      await press(page, how, 'tomeru');
      await waitState(page, (s) => !s.running);
      break;
    default:
      throw new Error(`unknown event ${e.join(' ')}`);
  }
}
