// What the browser tests and figures share: the page, its pictures, real input and read-back.
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
export const pagePath = resolve(process.env.TOLVANE_WEB_PAGE ?? join(here, '../../build-web/tolvane-kansu.html'));
export const pageUrl = pathToFileURL(pagePath).href;
const goldenPath = join(here, '../golden/pictures.txt');

// The blackboard's client area, in its logical pixels.
export const board = { w: 597, h: 397 };

export const state = (page) => page.evaluate(() => window.tolvane.state());
export const hash = (page, box) => page.evaluate((b) => window.tolvane.hash(b), box);
export const waitState = (page, fn, arg) =>
  page.waitFor(([src, a]) => new Function('s', 'a', `return (${src})(s, a)`)(window.tolvane.state(), a),
    [fn.toString(), arg]);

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

// A small seeded generator, so a failing stream can be played again.
export function generator(seed) {
  return () => {
    seed = (seed + 0x6D2B79F5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

export function goldenSequences() {
  const out = [];
  for (const raw of readFileSync(goldenPath, 'utf8').split('\n')) {
    const line = raw.trim();
    if (!line || line.startsWith('#')) continue;
    const w = line.split(/\s+/);
    if (w[0] === 'sequence') out.push({ name: w[1], events: [], expected: {}, at: {} });
    else if (w[0] === 'expect') out.at(-1).expected[w[1]] = w[2];
    else if (w[0] === 'expect-at') (out.at(-1).at[w[1]] ??= {})[w[2]] = w[3];
    else out.at(-1).events.push(w);
  }
  return out;
}

// An element's box in the viewport's CSS pixels, scrolled into view first if it is not all in it.
export const boxOf = (page, selector, text = null) => page.evaluate(([sel, txt]) => {
  const el = [...document.querySelectorAll(sel)].find((e) => txt === null || e.textContent === txt);
  if (!el) throw new Error(`no ${sel} ${txt ?? ''}`);
  let r = el.getBoundingClientRect();
  if (r.left < 0 || r.top < 0 || r.right > innerWidth || r.bottom > innerHeight) {
    el.scrollIntoView({ block: 'center', inline: 'center' });
    r = el.getBoundingClientRect();
  }
  return { x: r.left, y: r.top, width: r.width, height: r.height };
}, [selector, text]);
const centre = (r) => ({ x: r.x + r.width / 2, y: r.y + r.height / 2 });

// A click with the mouse, or a tap of a finger, at an element's centre.
export async function clickAt(page, how, selector, text) {
  const p = centre(await boxOf(page, selector, text));
  if (how === 'touch') return page.touch([[p]]);
  await page.mouseMove(p.x, p.y);
  await page.mouseDown();
  await page.mouseUp();
}
export const click = (page, id) => clickAt(page, 'mouse', `#${id}`);
export const tap = (page, id) => clickAt(page, 'touch', `#${id}`);
export const press = (page, how, id) => clickAt(page, how, `#${id}`);
export async function mouseClick(page, x, y) {
  await page.mouseMove(x, y);
  await page.mouseDown();
  await page.mouseUp();
}

// The box's text replaced as the keyboard replaces it: focused, all selected, the new text
// typed at once (or the selection deleted).
export async function fill(page, id, text) {
  await page.evaluate((i) => { const e = document.getElementById(i); e.focus(); e.select(); }, id);
  if (text) await page.insertText(text);
  else await page.key('Delete');
}
export const focus = (page, id) => page.evaluate((i) => document.getElementById(i).focus(), id);
export const inputValue = (page, id) => page.evaluate((i) => document.getElementById(i).value, id);
export const isDisabled = (page, id) => page.evaluate((i) => document.getElementById(i).disabled, id);
export const focused = (page) => page.evaluate(() => document.activeElement.id);
export const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// A board point in the page's CSS pixels, the board scrolled into view.
export async function boardPoint(page, x, y) {
  const r = await boxOf(page, '#kokuban canvas');
  return { x: r.x + x * r.width / board.w, y: r.y + y * r.height / board.h };
}

// Drags with real input: the mouse, a finger (touch events) or a pen (pen pointer events).
export async function drag(page, how, x0, y0, x1, y1) {
  const steps = 4;
  const r = await boxOf(page, '#kokuban canvas');
  const points = [];
  for (let i = 0; i <= steps; ++i)
    points.push({ x: r.x + (x0 + (x1 - x0) * i / steps) * r.width / board.w,
      y: r.y + (y0 + (y1 - y0) * i / steps) * r.height / board.h });
  if (how === 'touch') return page.touch([points]);
  if (how === 'pen') return page.pen(points);
  await page.mouseMove(points[0].x, points[0].y);
  await page.mouseDown();
  for (const p of points.slice(1)) await page.mouseMove(p.x, p.y);
  await page.mouseUp();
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
      await fill(page, e[1], e.slice(2).join(' '));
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
