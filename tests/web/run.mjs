// Tests the lesson's single HTML file in a headless Chromium with the network off.
import { accessSync, constants, existsSync, readFileSync } from 'node:fs';
import { delimiter, dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
const pagePath = resolve(process.env.TOLVANE_WEB_PAGE ?? join(here, '../../build-web/tolvane-kansu.html'));
const pageUrl = pathToFileURL(pagePath).href;

function findChromium() {
  if (process.env.TOLVANE_CHROMIUM) return process.env.TOLVANE_CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(delimiter))
    for (const name of ['chromium', 'chromium-browser', 'google-chrome', 'google-chrome-stable']) {
      const file = join(dir, name);
      try { accessSync(file, constants.X_OK); return file; } catch { /* next */ }
    }
  throw new Error('no Chromium found: put it on PATH or name it in TOLVANE_CHROMIUM');
}

// The board's logical size; a point on it that stays green whatever the prototype draws.
const board = { w: 601, h: 401 };
const greenPoint = { x: 5, y: 300 };

const tests = [];
const test = (name, fn) => tests.push({ name, fn });
function check(cond, what) { if (!cond) throw new Error(what); }
function equal(actual, expected, what) {
  if (actual !== expected) throw new Error(`${what}: ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
}

let browser;
const foreign = []; // requests for anything but the page itself

async function openPage({ viewport = { width: 1280, height: 1024 }, scale = 1, touch = false,
  stubClose = false } = {}) {
  const context = await browser.newContext({ viewport, deviceScaleFactor: scale, hasTouch: touch });
  await context.setOffline(true);
  await context.route('**', (route) =>
    route.request().url().startsWith('file:') ? route.continue() : route.abort());
  context.on('request', (r) => {
    const url = r.url();
    if (!url.startsWith('file:') && !url.startsWith('data:')) foreign.push(url);
  });
  await context.addInitScript(({ greenPoint, board, stubClose }) => {
    // First frame: the first animation frame at which the board's canvas shows its green.
    const probe = () => {
      const c = document.getElementById('kokuban');
      if (c && c.width) {
        const p = c.getContext('2d').getImageData(Math.floor(greenPoint.x * c.width / board.w),
          Math.floor(greenPoint.y * c.height / board.h), 1, 1).data;
        if (p[0] === 0 && p[1] === 128 && p[2] === 0 && p[3] === 255) {
          window.firstGreenMs = performance.now();
          return;
        }
      }
      requestAnimationFrame(probe);
    };
    requestAnimationFrame(probe);
    if (stubClose) window.close = () => { window.closeTried = true; };
  }, { greenPoint, board, stubClose });
  const errors = [];
  const page = await context.newPage();
  page.on('pageerror', (e) => errors.push(e.message));
  // The first-frame probe's own readbacks draw a hint from Chromium; anything else counts.
  page.on('console', (m) => {
    if ((m.type() === 'error' || m.type() === 'warning') && !m.text().startsWith('Canvas2D:'))
      errors.push(m.text());
  });
  await page.goto(pageUrl);
  await page.waitForFunction(() => window.tolvaneStatus && window.firstGreenMs);
  return { context, page, errors };
}

const status = (page) => page.evaluate(() => window.tolvaneStatus);
const waitStatus = (page, fn, arg) =>
  page.waitForFunction(([src, a]) => new Function('s', 'a', `return (${src})(s, a)`)(window.tolvaneStatus, a),
    [fn.toString(), arg]);

// The colour of the board's canvas at a logical point.
const boardPixel = (page, x, y) => page.evaluate(([x, y, board]) => {
  const c = document.getElementById('kokuban');
  return [...c.getContext('2d').getImageData(Math.floor(x * c.width / board.w),
    Math.floor(y * c.height / board.h), 1, 1).data];
}, [x, y, board]);

// A logical board point in the page's CSS pixels, for real input.
async function boardPoint(page, x, y) {
  const r = await page.locator('#kokuban').boundingBox();
  return { x: r.x + x * r.width / board.w, y: r.y + y * r.height / board.h };
}

test('the page is one file with its title, icon and font', async () => {
  const html = readFileSync(pagePath, 'utf8');
  const { context, page, errors } = await openPage();
  equal(await page.evaluate(() => document.querySelector('title').textContent),
    '３.１次関数  (by Tolvane)', 'title');
  const outside = await page.evaluate(() => [...document.querySelectorAll('[src],[href]')]
    .map((e) => e.getAttribute('src') ?? e.getAttribute('href'))
    .filter((u) => !u.startsWith('data:') && !u.startsWith('#')));
  equal(outside.length, 0, 'references outside the file');
  check(/rel="icon"[^>]*href="data:image\/png;base64,/.test(html), 'favicon inline');
  check(/@font-face[^}]*url\("data:font\/woff2?;base64,/.test(html), 'font inline');
  check(html.includes('IPA'), 'font licence notice');
  check(await page.evaluate(async () => {
    await document.fonts.ready;
    return document.fonts.check('12pt "Tolvane Monapo"', '出す戻す授業を終了しました。');
  }), 'font Tolvane Monapo loaded');
  equal(JSON.stringify(await boardPixel(page, greenPoint.x, greenPoint.y)), '[0,128,0,255]', 'green board');
  equal(JSON.stringify(await boardPixel(page, 50, 50)), '[0,64,0,255]', 'dark-green tray band');
  equal(errors.length, 0, `page errors ${errors.join('; ')}`);
  await context.close();
});

test('a click on 出す runs its C++ handler', async () => {
  const { context, page } = await openPage();
  await page.click('#susumu');
  const s = await status(page);
  equal(s.steps, 1, 'steps');
  equal(s.readout, ' .5', 'readout from the model');
  equal(await page.inputValue('#Text1'), ' .5', 'Text1');
  await context.close();
});

test('ストップ during a pause of 自動 is served and ends the run', async () => {
  const { context, page, errors } = await openPage();
  equal(await page.inputValue('#Combo1'), '20', 'speed');
  check(await page.isDisabled('#tomeru'), 'ストップ disabled while idle');
  await page.click('#jidou');
  await waitStatus(page, (s) => s.steps >= 3 && s.pausing);
  check(await page.isDisabled('#jidou') && await page.isDisabled('#susumu'), 'disabled during the run');
  await page.click('#tomeru');
  await waitStatus(page, (s) => !s.running);
  const s = await status(page);
  equal(s.stopsDuringPause, 1, 'stop served inside the pause');
  equal(s.steps, s.stepsAtStop, 'no step after the stop');
  check(s.steps < 30, 'stopped before the end');
  equal(s.lastPause, 100, 'pause of speed 20');
  equal(s.stopRequested, 0, 'flag cleared');
  check(!(await page.isDisabled('#jidou')) && !(await page.isDisabled('#susumu')), 'buttons back');
  check(await page.isDisabled('#tomeru'), 'ストップ disabled again');
  equal(errors.length, 0, `page errors ${errors.join('; ')}`);
  await context.close();
});

test('a run goes on to the end when 自動 is pressed again inside its pause', async () => {
  const { context, page, errors } = await openPage();
  await page.fill('#Combo1', '5'); // typed into the editable box: 25 ms pauses
  await page.click('#jidou');
  await waitStatus(page, (s) => s.steps >= 2);
  // Both in one task, so both land inside the same pause.
  await page.waitForFunction(() => {
    if (!window.tolvaneStatus.pausing) return false;
    document.getElementById('tomeru').click();
    document.getElementById('jidou').click();
    return true;
  }, null, { polling: 1 });
  await waitStatus(page, (s) => !s.running);
  const s = await status(page);
  equal(s.steps, 30, 'the first run went on to the end');
  equal(s.lastPause, 25, 'pause of speed 5');
  check(s.clicksInPause >= 2, 'both clicks served inside the pause');
  equal(s.refusedPauses, 0, 'no pause inside a pause');
  check(await page.isDisabled('#tomeru'), 'ストップ disabled');
  equal(errors.length, 0, `page errors ${errors.join('; ')}`);
  await context.close();
});

test('a handler that would pause inside a pause does not sleep, and the program lives on', async () => {
  const { context, page, errors } = await openPage();
  await page.click('#jidou');
  await waitStatus(page, (s) => s.steps >= 1 && s.pausing);
  // Past the disabled button, straight to the export, as a page event would call it.
  await page.evaluate(() => Module._tolvane_click(0));
  await waitStatus(page, (s) => !s.running && s.steps === 30);
  check((await status(page)).refusedPauses > 0, 'the inner pauses were refused');
  await page.click('#susumu'); // still answering
  equal((await status(page)).steps, 30, 'steps stay at the end');
  equal(errors.length, 0, `page errors ${errors.join('; ')}`);
  await context.close();
});

test('a mouse drag on the board reaches the C++ handlers in CSS pixels', async () => {
  const { context, page } = await openPage();
  const from = await boardPoint(page, 100, 200), to = await boardPoint(page, 300, 250);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(to.x, to.y, { steps: 10 });
  await page.mouse.up();
  const s = await status(page);
  equal(s.downs, 1, 'down');
  equal(s.ups, 1, 'up');
  check(s.mouseMoves >= 5, `moves while pressed: ${s.mouseMoves}`);
  check(Math.abs(s.lastX - 300) < 1 && Math.abs(s.lastY - 250) < 1, `last point ${s.lastX}, ${s.lastY}`);
  equal(JSON.stringify(await boardPixel(page, 300, 250)), '[255,0,0,255]', 'drawn where released');
  await context.close();
});

test('a drag outside the board while captured still reaches the board', async () => {
  const { context, page } = await openPage();
  const from = await boardPoint(page, 100, 200);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(from.x, from.y + 500, { steps: 5 }); // far below the board
  await page.mouse.up();
  const s = await status(page);
  equal(s.ups, 1, 'up delivered through the capture');
  check(s.lastY > board.h, `last y beyond the board: ${s.lastY}`);
  await context.close();
});

async function touchDrag(page, points) {
  const cdp = await page.context().newCDPSession(page);
  const at = (p) => [{ x: p.x, y: p.y, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(points[0]) });
  for (const p of points.slice(1))
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(p) });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

test('a touch drag on the board reaches the C++ handlers and neither scrolls nor zooms', async () => {
  // Smaller than the form, so that the page could scroll.
  const { context, page } = await openPage({ viewport: { width: 420, height: 360 }, touch: true });
  const before = await page.evaluate(() => [scrollX, scrollY, visualViewport.scale]);
  const points = [];
  for (let i = 0; i <= 10; ++i) points.push(await boardPoint(page, 300 - 20 * i, 250 - 15 * i));
  await touchDrag(page, points);
  await waitStatus(page, (s) => s.ups >= 1);
  const s = await status(page);
  equal(s.touchDowns, 1, 'touch down');
  check(s.touchMoves >= 5, `touch moves: ${s.touchMoves}`);
  check(Math.abs(s.lastX - 100) < 1 && Math.abs(s.lastY - 100) < 1, `last point ${s.lastX}, ${s.lastY}`);
  equal(JSON.stringify(await page.evaluate(() => [scrollX, scrollY, visualViewport.scale])),
    JSON.stringify(before), 'scroll and zoom unchanged');
  await context.close();
});

test('the form is scaled by the largest ratio that fits, canvases at device pixels', async () => {
  const cases = [
    [640, 560, 1, 1], [1280, 1024, 1, 1.5], [1920, 1080, 1, 1.5], [2560, 1440, 1, 2.5],
    [3840, 2160, 1, 3], [600, 500, 1, 1], [1280, 1024, 2, 1.5], [1920, 1080, 1.25, 1.5],
  ];
  for (const [width, height, scale, fit] of cases) {
    const { context, page } = await openPage({ viewport: { width, height }, scale });
    const got = await page.evaluate(() => Tolvane.fittedRatio());
    equal(got, fit, `fit at ${width}×${height}, ${scale}`);
    const device = fit * scale;
    const s = await status(page);
    equal(s.ratio, device, 'ratio given to C++');
    const size = await page.evaluate(() => {
      const c = document.getElementById('kokuban');
      return [c.width, c.height];
    });
    equal(JSON.stringify(size), JSON.stringify([Math.round(601 * device), Math.round(401 * device)]),
      `canvas size at ${width}×${height}, ${scale}`);
    equal(JSON.stringify([s.deviceW, s.deviceH]), JSON.stringify(size), 'C++ buffer matches');
    const box = await page.locator('#kokuban').boundingBox();
    check(Math.abs(box.width - 601 * fit) < 0.5, `board ${box.width} CSS px wide`);
    await context.close();
  }
});

test('the ratio follows the window and the form growing', async () => {
  const { context, page } = await openPage({ viewport: { width: 1280, height: 1024 } });
  equal(await page.evaluate(() => Tolvane.fittedRatio()), 1.5, 'start');
  await page.setViewportSize({ width: 1600, height: 1200 });
  await page.waitForFunction(() => window.tolvaneStatus.ratio === 2);
  equal(JSON.stringify(await boardPixel(page, greenPoint.x, greenPoint.y)), '[0,128,0,255]', 'redrawn');
  await page.click('#Check2'); // grows to 1030 wide: 1030 × 2 > 1600
  await page.waitForFunction(() => window.tolvaneStatus.ratio === 1.5);
  equal(await page.evaluate(() => document.getElementById('Form1').style.width), '1030px', 'wide');
  await page.click('#Check3'); // 674 high: 674 × 1.5 fits in 1200
  equal(await page.evaluate(() => document.getElementById('Form1').style.height), '674px', 'high');
  equal(await page.evaluate(() => Tolvane.fittedRatio()), 1.5, 'both grown');
  const gamen = await page.evaluate(() => document.getElementById('gamen').width);
  equal(gamen, Math.round(393 * 1.5), 'graph canvas at device pixels');
  await page.click('#Check2');
  await page.click('#Check3');
  await page.waitForFunction(() => window.tolvaneStatus.ratio === 2);
  await context.close();
});

test('終了 ends the program during a run and offers to start again', async () => {
  const { context, page, errors } = await openPage({ stubClose: true });
  await page.click('#jidou');
  await waitStatus(page, (s) => s.steps >= 2 && s.pausing);
  await page.click('#end');
  await page.getByText('授業を終了しました。').waitFor();
  check(await page.evaluate(() => window.closeTried), 'window.close tried');
  const steps = (await status(page)).steps;
  await page.waitForTimeout(300); // past the pause the run was in
  equal((await status(page)).steps, steps, 'no step after 終了');
  equal(await page.locator('canvas').count(), 0, 'the form is gone');
  await page.click('#restart');
  await page.waitForFunction(() => window.tolvaneStatus && window.tolvaneStatus.steps === 0);
  equal(await page.locator('#kokuban').count(), 1, 'the lesson again');
  equal(errors.length, 0, `page errors ${errors.join('; ')}`);
  await context.close();
});

test('終了 closes a window that a script opened', async () => {
  const { context, page } = await openPage();
  const [popup] = await Promise.all([
    page.waitForEvent('popup'),
    page.evaluate((url) => { window.open(url); }, pageUrl),
  ]);
  await popup.waitForFunction(() => window.tolvaneStatus);
  await Promise.all([popup.waitForEvent('close'), popup.click('#end')]);
  await context.close();
});

async function firstFrameFigures(runs) {
  const figures = [];
  for (let i = 0; i < runs; ++i) {
    const { context, page } = await openPage();
    figures.push(await page.evaluate(() => [window.firstGreenMs, window.tolvaneStatus.firstPresentMs]));
    await context.close();
  }
  const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  const green = median(figures.map((f) => f[0])), drawn = median(figures.map((f) => f[1]));
  console.log(`figure: navigation start to first frame with the green board: ${green.toFixed(1)} ms` +
    ` (median of ${runs}; the program's first copy to the canvas at ${drawn.toFixed(1)} ms)`);
}

if (!existsSync(pagePath)) {
  console.error(`${pagePath} is missing: build it with scripts/web`);
  process.exit(1);
}
browser = await chromium.launch({
  executablePath: findChromium(),
  headless: true,
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-quic'],
});
let failed = 0;
for (const { name, fn } of tests) {
  try {
    await fn();
    console.log(`ok - ${name}`);
  } catch (e) {
    ++failed;
    console.log(`not ok - ${name}\n  ${e.message.split('\n').join('\n  ')}`);
  }
}
if (foreign.length) {
  ++failed;
  console.log(`not ok - requests beyond the file: ${[...new Set(foreign)].join(', ')}`);
}
try {
  await firstFrameFigures(5);
} catch (e) {
  console.log(`figure: first frame not measured: ${e.message}`);
}
await browser.close();
console.log(failed ? `${failed} failed` : `all ${tests.length} passed`);
process.exit(failed ? 1 : 0);
