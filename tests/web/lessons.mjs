// The desktop program and the page side by side on a seeded random lesson: the same real events
// into both, and after each the three pictures, the readout, the speed box and every control's
// state compared.
import { generator, state, waitState } from './common.mjs';
import { startDesktop } from './desktop.mjs';

const border = 2; // a picture box's border, in logical pixels
const pictures = { 黒板: 'kokuban', 表: 'hyo', グラフ: 'gamen' };
const shownBy = { 表: '表', グラフ: 'グラフ' }; // the check box that shows a panel
const places = [[250, 50], [350, 50], [450, 50], [540, 50], [355, 225], [445, 225], [535, 225],
  [300, 225], [330, 150], [590, 225], [400, 240], [120, 300], [10, 10], [0, 0], [596, 396]];
// On the board's border: a press there is not a press on the picture.
const borderPlaces = [[540, -1], [450, -2], [-1, 50], [597, 225], [300, 397]];
const buttons = ['出す', '戻す', '最初に', '初期画面', 'ストップ'];
const checks = ['方眼', '表', 'グラフ', '距離の線を表示'];
const readouts = ['3', ' 7', '12', 'abc', ''];
const speeds = ['0', '1', '2', '2.5', 'x', '-3', '5', '20'];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// 32-bit FNV-1a of a picture's RGB, its masked rectangles left out: in node and in the page.
function maskedHash(rgbAt, width, height, masks) {
  let h = 0x811C9DC5;
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) {
      if (masks.some(([mx, my, mw, mh]) => x >= mx && x < mx + mw && y >= my && y < my + mh)) continue;
      const v = rgbAt(x, y);
      for (let i = 0; i < 3; ++i) h = Math.imul(h ^ ((v >>> (8 * i)) & 0xFF), 0x01000193);
    }
  return `${width}×${height}:${(h >>> 0).toString(16)}`;
}
const canvasHash = (page, id, masks) => page.evaluate(([box, m, src]) => {
  const c = document.querySelector(`#${box} canvas`);
  const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  const rgbAt = (x, y) => { const i = 4 * (y * c.width + x); return (d[i] << 16) | (d[i + 1] << 8) | d[i + 2]; };
  return new Function(`return ${src}`)()(rgbAt, c.width, c.height, m);
}, [id, masks, maskedHash.toString()]);

// Where a picture differs: how many pixels, within which rectangle, the first of them.
async function differences(page, id, rgbAt, rect, masks) {
  const data = Buffer.from(await page.evaluate((box) => {
    const c = document.querySelector(`#${box} canvas`);
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < d.length; i += 4096) s += String.fromCharCode(...d.subarray(i, i + 4096));
    return btoa(s);
  }, id), 'base64');
  let n = 0, first = null;
  const box = [Infinity, Infinity, -1, -1];
  for (let y = 0; y < rect.height; ++y)
    for (let x = 0; x < rect.width; ++x) {
      if (masks.some(([mx, my, mw, mh]) => x >= mx && x < mx + mw && y >= my && y < my + mh)) continue;
      const i = 4 * (y * rect.width + x), v = rgbAt(x, y);
      const w = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
      if (v === w) continue;
      ++n;
      first ??= `(${x}, ${y}) ${w.toString(16)} in the page, ${v.toString(16)} on the desktop`;
      box[0] = Math.min(box[0], x); box[1] = Math.min(box[1], y);
      box[2] = Math.max(box[2], x); box[3] = Math.max(box[3], y);
    }
  return `${n} pixels differ, within (${box[0]}, ${box[1]})–(${box[2]}, ${box[3]}), first ${first}`;
}

// The desktop's controls by role and name: the combo box's text is its editor's.
function desktopControls(tree) {
  const out = {};
  tree.controls.forEach((c, i) => {
    if (c.role === 'text' && !c.name && tree.controls[i - 1]?.role === 'combo box') {
      out[`combo box ${tree.controls[i - 1].name}`].text = c.text;
      return;
    }
    if (c.role === 'label' || c.role === 'image') return;
    out[`${c.role} ${c.name}`] = { enabled: c.enabled, checked: c.checked, ...(c.text !== undefined && { text: c.text }) };
  });
  return out;
}
const pageControls = (page) => page.evaluate(() => {
  const out = {};
  // A button named by its caption has no label of its own: its name is the caption's text.
  const nameOf = (e) => e.getAttribute('aria-label') ?? [...e.childNodes]
    .filter((n) => n.nodeType === Node.TEXT_NODE).map((n) => n.textContent).join('');
  for (const e of document.querySelectorAll('#Form1 [aria-label], #Form1 button')) {
    const role = e.type === 'checkbox' ? 'check box' : e.tagName === 'BUTTON' ? 'push button'
      : e.getAttribute('role') === 'combobox' ? 'combo box' : e.tagName === 'INPUT' ? 'text' : null;
    if (!role) continue;
    out[`${role} ${nameOf(e)}`] = { enabled: !e.disabled, checked: e.type === 'checkbox' && e.checked,
      ...(e.tagName === 'INPUT' && e.type !== 'checkbox' && { text: e.value }) };
  }
  return out;
});

// The desktop once its screen and controls hold still and no run is on.
async function settled(desktop, windowRect) {
  let before = null;
  for (let i = 0; i < 100; ++i) {
    const tree = await desktop.tree();
    const shot = await desktop.grab(windowRect(tree));
    const now = { tree, shot };
    const idle = !tree.controls.find((c) => c.name === 'ストップ').enabled;
    if (idle && before && JSON.stringify(before.tree) === JSON.stringify(tree) && before.shot.equals(shot)) return now;
    before = now;
    await sleep(40);
  }
  throw new Error('the desktop never held still');
}

// seed: the stream's; scale: the device ratio of both; actions: how many.
export async function compareLesson(engine, { seed, scale, actions }) {
  const desktop = await startDesktop(scale);
  const page = await engine.open({ viewport: { width: 1100, height: 720 }, scale });
  try {
    const s0 = await state(page);
    if (s0.ratio !== scale) throw new Error(`the page's ratio is ${s0.ratio}, the desktop's ${scale}`);
    const windowRect = (t) => ({ x: t.window[0], y: t.window[1], width: t.window[2], height: t.window[3] });
    let now = await settled(desktop, windowRect);
    const origin = { x: now.tree.window[0], y: now.tree.window[1] };
    const named = (name, role) => now.tree.controls.find((c) => c.name === name && (!role || c.role === role));
    // A control's place in logical pixels of the form, from the desktop's tree.
    const logical = (c) => ({ x: (c.box[0] - origin.x) / scale, y: (c.box[1] - origin.y) / scale,
      w: c.box[2] / scale, h: c.box[3] / scale });
    const boardAt = logical(named('黒板', 'image'));
    const formLeftTop = () => page.evaluate(() => {
      const r = document.getElementById('Form1').getBoundingClientRect();
      return { x: r.left, y: r.top };
    });
    // One press, moves and release at logical points of the form, into both.
    const stroke = async (points) => {
      const f = await formLeftTop();
      const css = points.map((p) => ({ x: f.x + p.x, y: f.y + p.y }));
      const dev = points.map((p) => ({ x: origin.x + p.x * scale, y: origin.y + p.y * scale }));
      for (const [target, at] of [[desktop, dev], [page, css]]) {
        await target.mouseMove(at[0].x, at[0].y);
        await target.mouseDown();
        for (const p of at.slice(1)) await target.mouseMove(p.x, p.y);
        await target.mouseUp();
      }
    };
    const clickNamed = (name, role) => {
      const c = logical(named(name, role));
      // A check box takes the click on its box, at its left.
      const x = role === 'check box' ? c.x + 7 : c.x + c.w / 2;
      return stroke([{ x: Math.round(x), y: Math.round(c.y + c.h / 2) }]);
    };
    const typeInto = async (name, role, text) => {
      await clickNamed(name, role);
      for (const target of [desktop, page]) {
        await target.key('Control+A');
        if (text) await target.type(text);
        else await target.key('Backspace');
      }
    };
    const random = generator(seed);
    const pick = (list) => list[Math.floor(random() * list.length)];
    for (let i = 0; i < actions; ++i) {
      const r = random();
      let what;
      if (r < 0.3) {
        what = `click ${pick(buttons)}`;
        await clickNamed(what.slice(6), 'push button');
      } else if (r < 0.45) {
        what = `click ${pick(checks)}`;
        await clickNamed(what.slice(6), 'check box');
      } else if (r < 0.75) {
        const [a, b] = [pick([...places, ...borderPlaces]), pick(places)];
        what = `drag ${a} ${b}`;
        const points = [0, 1, 2, 3, 4].map((k) => ({ x: boardAt.x + border + a[0] + (b[0] - a[0]) * k / 4,
          y: boardAt.y + border + a[1] + (b[1] - a[1]) * k / 4 }));
        await stroke(points);
      } else if (r < 0.85) {
        const text = pick(readouts);
        what = `type readout "${text}"`;
        await typeInto('点Ｐが動いた距離χ (cm)', 'text', text);
      } else if (r < 0.93) {
        const text = pick(speeds);
        what = `type speed "${text}"`;
        await typeInto('速度', 'combo box', text);
      } else {
        const text = pick(['0', '5']);
        what = `run at speed ${text}`;
        await typeInto('速度', 'combo box', text);
        await clickNamed('自動', 'push button');
      }
      await waitState(page, (s) => !s.running);
      now = await settled(desktop, windowRect);
      const where = `seed ${seed} at ratio ${scale}, action ${i} (${what})`;
      const want = desktopControls(now.tree), got = await pageControls(page);
      for (const [key, d] of Object.entries(want))
        if (JSON.stringify(d) !== JSON.stringify(got[key]))
          throw new Error(`${where}: ${key} is ${JSON.stringify(got[key])} in the page, ${JSON.stringify(d)} on the desktop`);
      for (const [name, id] of Object.entries(pictures)) {
        if (shownBy[name] && !want[`check box ${shownBy[name]}`].checked) continue;
        const box = named(name, 'image').box, b = border * scale;
        const rect = { x: box[0] + b - origin.x, y: box[1] + b - origin.y, width: box[2] - 2 * b, height: box[3] - 2 * b };
        // The controls over a picture are drawn by each backend's own toolkit: left out.
        const masks = now.tree.controls.filter((c) => c.role !== 'image' && c.role !== 'label' &&
          c.box[0] - origin.x < rect.x + rect.width && c.box[0] + c.box[2] - origin.x > rect.x &&
          c.box[1] - origin.y < rect.y + rect.height && c.box[1] + c.box[3] - origin.y > rect.y)
          .map((c) => [c.box[0] - origin.x - rect.x - 1, c.box[1] - origin.y - rect.y - 1, c.box[2] + 2, c.box[3] + 2]);
        const stride = now.tree.window[2] * 3;
        const rgbAt = (x, y) => {
          const o = (rect.y + y) * stride + (rect.x + x) * 3;
          return (now.shot[o] << 16) | (now.shot[o + 1] << 8) | now.shot[o + 2];
        };
        const d = maskedHash(rgbAt, rect.width, rect.height, masks);
        const p = await canvasHash(page, id, masks);
        if (d !== p) {
          const diff = await differences(page, id, rgbAt, rect, masks);
          throw new Error(`${where}: ${name} is ${p} in the page, ${d} on the desktop: ${diff}`);
        }
      }
    }
  } finally {
    await page.close();
    await desktop.stop();
  }
}
