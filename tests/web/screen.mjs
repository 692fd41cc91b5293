// What the screen shows of each picture, pixel for pixel against its canvas, at the windows,
// screen densities and zooms the lesson is shown at.
import { click, focus, pageUrl, state } from './common.mjs';
import { execFileSync } from 'node:child_process';
import { findChromium, firefoxPath, grabScreen } from './engines.mjs';

// A browser zoom of z % in a window of W × H device pixels on a screen of ratio s: the same
// device pixels, seen as W / (s z) × H / (s z) CSS pixels at a ratio of s z. Chromium zooms by
// scaling its layout to the device as it does for a screen's density, so a density of s z
// stands in for the zoom.
const zoomed = (width, height, screen, percent) => ({
  name: `${width}×${height} at ${screen} zoomed to ${percent} %`,
  viewport: { width: Math.round(width / screen * 100 / percent),
    height: Math.round(height / screen * 100 / percent) },
  scale: screen * percent / 100,
});

// Viewports in CSS pixels, at the screen's own ratio.
export const screens = [
  { name: '1920×1080', viewport: { width: 1920, height: 1080 }, scale: 1 },
  { name: '1920×960', viewport: { width: 1920, height: 960 }, scale: 1 },
  { name: '1536×730 at 1.25', viewport: { width: 1536, height: 730 }, scale: 1.25 },
  { name: '1180×820 at 2', viewport: { width: 1180, height: 820 }, scale: 2 },
  { name: '1366×768', viewport: { width: 1366, height: 768 }, scale: 1 },
  { name: '2560×1300', viewport: { width: 2560, height: 1300 }, scale: 1 },
  ...[90, 110, 125, 150].map((z) => zoomed(1920, 1080, 1, z)),
];

// A Chromium started at the screen's density, its window made the viewport's size, behind the
// part of the engines' page interface this test needs. Emulated device metrics (the engine's
// usual deviceScaleFactor) would not do: under them Chromium lays out in CSS pixels and snaps
// every box to a whole CSS pixel, which no real screen or zoom does.
async function openChromiumScreen(s) {
  const { chromium } = await import('playwright-core');
  const browser = await chromium.launch({ executablePath: findChromium(), headless: true,
    args: ['--disable-background-networking', '--disable-component-update', '--no-first-run',
      ...(process.env.TOLVANE_CHROMIUM_ARGS ?? '').split(' ').filter(Boolean),
      `--force-device-scale-factor=${s.scale}`, `--window-size=${s.viewport.width},${s.viewport.height}`] });
  try {
    const context = await browser.newContext({ viewport: null });
    await context.setOffline(true);
    const pw = await context.newPage();
    const errors = [];
    pw.on('pageerror', (e) => errors.push(e.message));
    await pw.goto(pageUrl);
    await pw.waitForFunction(() => window.tolvane && document.querySelector('#kokuban canvas')?.width);
    const cdp = await context.newCDPSession(pw);
    const { windowId } = await cdp.send('Browser.getWindowForTarget');
    for (let tries = 0; tries < 3; ++tries) {
      const [w, h] = await pw.evaluate(() => [innerWidth, innerHeight]);
      // At a fractional density the window's size in its own pixels may miss by one.
      if (Math.abs(w - s.viewport.width) <= 1 && Math.abs(h - s.viewport.height) <= 1) break;
      const { bounds } = await cdp.send('Browser.getWindowBounds', { windowId });
      await cdp.send('Browser.setWindowBounds', { windowId, bounds: {
        width: bounds.width + s.viewport.width - w, height: bounds.height + s.viewport.height - h } });
      await pw.waitForFunction(([w0, h0]) => innerWidth !== w0 || innerHeight !== h0, [w, h],
        { timeout: 3000 }).catch(() => {});
    }
    await cdp.detach();
    return { errors, evaluate: (fn, arg) => pw.evaluate(fn, arg),
      mouseMove: (x, y) => pw.mouse.move(x, y), mouseDown: () => pw.mouse.down(),
      mouseUp: () => pw.mouse.up(), screenshot: () => pw.screenshot(),
      close: () => browser.close() };
  } catch (e) {
    await browser.close();
    throw e;
  }
}

// A Firefox at the screen's density (its own pref, not the emulated ratio, under which Firefox
// too snaps boxes to whole CSS pixels), started again once with the window grown by what its
// frame took of the viewport.
async function openFirefoxScreen(s) {
  const { default: puppeteer } = await import('puppeteer-core');
  const start = (width, height) => puppeteer.launch({
    browser: 'firefox', protocol: 'webDriverBiDi', headless: true, defaultViewport: null,
    executablePath: firefoxPath(), args: [`--width=${width}`, `--height=${height}`],
    extraPrefsFirefox: { 'layout.css.devPixelsPerPx': String(s.scale), 'network.proxy.type': 0 } });
  let size = s.viewport;
  for (let tries = 0; ; ++tries) {
    const browser = await start(size.width, size.height);
    try {
      const pp = await browser.newPage();
      const errors = [];
      pp.on('pageerror', (e) => errors.push(e.message));
      await pp.goto(pageUrl);
      await pp.waitForFunction(() => window.tolvane && document.querySelector('#kokuban canvas')?.width);
      const [w, h] = await pp.evaluate(() => [innerWidth, innerHeight]);
      const off = { width: s.viewport.width - w, height: s.viewport.height - h };
      if (tries === 0 && (Math.abs(off.width) > 1 || Math.abs(off.height) > 1)) {
        size = { width: size.width + off.width, height: size.height + off.height };
        await browser.close();
        continue;
      }
      return { errors, evaluate: (fn, arg) => pp.evaluate(fn, arg),
        mouseMove: (x, y) => pp.mouse.move(x, y), mouseDown: () => pp.mouse.down(),
        mouseUp: () => pp.mouse.up(), screenshot: async () => Buffer.from(await pp.screenshot()),
        close: () => browser.close() };
    } catch (e) {
      await browser.close();
      throw e;
    }
  }
}

// The lesson with something in every picture: the grid, both panels, a few steps; the focus in
// the readout on the board, whose caret lies within its own box.
async function fillPictures(page) {
  for (const id of ['Check1', 'Check2', 'Check3']) await click(page, id);
  for (let i = 0; i < 7; ++i) await click(page, 'susumu');
  await focus(page, 'Text1');
}

// For each picture, how many of its device pixels on the grab differ from its canvas, outside
// the controls that lie over it; and the first such pixel, to say where.
export async function screenMismatches(page, png) {
  return page.evaluate(async (b64) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }),
      { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    const grab = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d', { willReadFrequently: true });
    grab.drawImage(bitmap, 0, 0);
    // The page's own count of device pixels per CSS pixel, which in WebKit includes its zoom.
    const d = window.tolvane.screenRatio();
    const deviceRect = (el) => {
      const r = el.getBoundingClientRect();
      return { x0: Math.floor(r.left * d + 0.02), y0: Math.floor(r.top * d + 0.02),
        x1: Math.ceil(r.right * d - 0.02), y1: Math.ceil(r.bottom * d - 0.02) };
    };
    const over = [...document.querySelectorAll('#kokuban > :not(canvas)')].map(deviceRect);
    const hidden = (x, y) => over.some((m) => x >= m.x0 && x < m.x1 && y >= m.y0 && y < m.y1);
    const out = {};
    for (const canvas of document.querySelectorAll('.picture canvas')) {
      const at = deviceRect(canvas);
      const w = canvas.width, h = canvas.height;
      const own = canvas.getContext('2d').getImageData(0, 0, w, h).data;
      const shown = grab.getImageData(at.x0, at.y0, w, h).data;
      let differing = 0, first = null;
      for (let y = 0; y < h; ++y)
        for (let x = 0; x < w; ++x) {
          if (hidden(at.x0 + x, at.y0 + y)) continue;
          const i = 4 * (y * w + x);
          if (own[i] === shown[i] && own[i + 1] === shown[i + 1] && own[i + 2] === shown[i + 2]) continue;
          if (!differing++) first = { x, y, canvas: [...own.slice(i, i + 3)], screen: [...shown.slice(i, i + 3)] };
        }
      out[canvas.parentElement.id] = { differing, first, size: [w, h],
        shownSize: [at.x1 - at.x0, at.y1 - at.y0], grab: [bitmap.width, bitmap.height] };
    }
    return out;
  }, Buffer.from(png).toString('base64'));
}

function allEqual(found, what) {
  const bad = Object.entries(found).filter(([, m]) => m.differing || m.size.join() !== m.shownSize.join());
  if (bad.length)
    throw new Error(`${what}: ${bad.map(([id, m]) => `${id} ${m.differing} pixels differ ` +
      `(${m.size.join('×')} shown as ${m.shownSize.join('×')}; first ${JSON.stringify(m.first)})`).join('; ')}`);
}

// The screen tests, added to a runner's list; engine() gives the engine once it runs. Chromium
// and Firefox are started afresh at each screen's density; WebKit opens the page at the density
// GTK takes (a whole number), and grabs what its screen shows, the X screen's pixels.
export function screenTests(test, engine) {
  for (const s of screens)
    test(`the screen shows every picture pixel as drawn: ${s.name}`, async () => {
      const e = engine();
      const own = { chromium: openChromiumScreen, firefox: openFirefoxScreen }[e.name];
      if (!own && !e.can.scale(s.scale)) return;
      const page = own ? await own(s) : await e.open({ viewport: s.viewport, scale: s.scale });
      try {
        await fillPictures(page);
        const size = await page.evaluate(() => [innerWidth, innerHeight, devicePixelRatio].join(' '));
        allEqual(await screenMismatches(page, await page.screenshot()),
          `${s.name} (viewport ${size}) at ratio ${(await state(page)).ratio}`);
        if (page.errors.length) throw new Error(`page errors: ${page.errors.join('; ')}`);
      } finally {
        await page.close();
      }
    });

  // WebKit zooms by its own keys without changing devicePixelRatio; the X screen shows whether
  // the page still lands on its device pixels. The viewport stays where it was on the screen.
  test('the screen shows every picture pixel as drawn: WebKit zoomed to 120 and 144 %', async () => {
    const e = engine();
    if (e.name !== 'webkit') return;
    const page = await e.open({ viewport: { width: 2000, height: 1300 } });
    try {
      await fillPictures(page);
      const at = await page.evaluate(() => ({ x: screenX + (outerWidth - innerWidth) / 2,
        y: screenY + outerHeight - innerHeight, width: innerWidth, height: innerHeight }));
      const env = { ...process.env, DISPLAY: e.display };
      const [win] = execFileSync('xdotool', ['search', '--onlyvisible', '--class', 'MiniBrowser'],
        { env }).toString().trim().split('\n');
      let before = 0, shown = 1;
      for (const zoom of [1.2, 1.44]) {
        // Under load the key now and then never reaches the browser: it is pressed again while
        // the page still shows the zoom it had.
        for (let tries = 0; ; ++tries) {
          execFileSync('xdotool', ['windowfocus', '--sync', win, 'key', 'ctrl+plus'], { env });
          const now = await page.evaluate(([z, was]) => new Promise((resolve) => {
            const t0 = performance.now();
            const poll = () => {
              const r = window.tolvane.screenRatio();
              if (Math.abs(r - z) < 0.01 && window.tolvane.state().ratio > 0) resolve('zoomed');
              else if (Math.abs(r - z) >= 0.01 && Math.abs(r - was) >= 0.01 ||
                performance.now() - t0 > 10000) resolve(String(r));
              else requestAnimationFrame(poll);
            };
            poll();
          }), [zoom, shown]);
          if (now === 'zoomed') break;
          if (tries === 2 || Math.abs(Number(now) - shown) >= 0.01)
            throw new Error(`ctrl+plus towards ${zoom}: the page shows ${now}`);
        }
        shown = zoom;
        await page.waitFor(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(true)))));
        const { ratio } = await state(page);
        if (ratio < before) throw new Error(`zoomed to ${zoom}: ratio ${ratio}, ${before} before`);
        before = ratio;
        allEqual(await screenMismatches(page, await grabScreen(e.display, at)), `zoomed to ${zoom} at ratio ${ratio}`);
      }
    } finally {
      await page.close();
    }
  });

  // Geometry alone, so the engine's emulated ratio serves.
  test('zooming in never makes the board smaller', async () => {
    let before = 0;
    for (const z of [90, 100, 110, 125, 150, 175]) {
      const s = zoomed(1920, 1080, 1, z);
      if (!engine().can.scale(s.scale)) continue;
      const page = await engine().open({ viewport: s.viewport, scale: s.scale });
      const width = await page.evaluate(() => document.querySelector('#kokuban canvas').width);
      await page.close();
      if (width < before) throw new Error(`${s.name}: the board ${width} device pixels wide, ${before} before`);
      before = width;
    }
  });
}
