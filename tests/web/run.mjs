// Tests the lesson's single HTML file in one browser engine, offline, with real input events.
// usage: node run.mjs [--engine chromium|firefox|webkit] [NAME_PART]
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import {
  board, boxOf, click, clickAt, drag, fill, focus, focused, generator, goldenSequences, hash,
  inputValue, isDisabled, mouseClick, pagePath, pause, play, press, shownHash, state, tap, waitState,
} from './common.mjs';
import { engineNames, startEngine } from './engines.mjs';
import { compareLesson } from './lessons.mjs';
import { screenTests } from './screen.mjs';
import { register as pupilTests } from './pupil.mjs';

const tests = [];
// needs: what the test's input takes of the engine (touch, pen); elsewhere it is skipped.
const test = (name, fn, needs = null) => tests.push({ name, fn, needs });
function check(cond, what) { if (!cond) throw new Error(what); }
// Objects compare by their keys' values, whatever order an engine gives the keys in.
const canonical = (v) => JSON.stringify(v, (k, x) => x && typeof x === 'object' && !Array.isArray(x)
  ? Object.fromEntries(Object.keys(x).sort().map((key) => [key, x[key]])) : x);
function equal(actual, expected, what) {
  const a = canonical(actual), e = canonical(expected);
  if (a !== e) throw new Error(`${what}: ${a}, expected ${e}`);
}
const args = process.argv.slice(2);
const engineAt = args.indexOf('--engine');
const engineName = engineAt >= 0 ? args.splice(engineAt, 2)[1] : 'chromium';
let engine;
const opened = new Set(); // pages a failed test left open, closed before the next test
// Closes the page, then checks that it reported no error while it was open.
async function done(page) {
  opened.delete(page);
  await page.close();
  equal(page.errors, [], 'page errors');
}

test('the page is one file with its title, icon and font', async () => {
  const html = readFileSync(pagePath, 'utf8');
  const page = await engine.open();
  equal(await page.evaluate(() => document.querySelector('title').textContent),
    '３.１次関数  (by Tolvane)', 'title');
  const outside = await page.evaluate(() => [...document.querySelectorAll('[src],[href]')]
    .map((e) => e.getAttribute('src') ?? e.getAttribute('href'))
    .filter((u) => !u.startsWith('data:') && !u.startsWith('#')));
  equal(outside, [], 'references outside the file');
  check(/rel="icon"[^>]*href="data:image\/png;base64,/.test(html), 'favicon inline');
  check(/@font-face[^}]*url\("data:font\/woff2?;base64,/.test(html), 'font inline');
  check(await page.evaluate(async () => {
    await document.fonts.ready;
    return document.fonts.check('16px "Tolvane Controls"', '出す戻す最初に授業を終了しました。');
  }), 'font Tolvane Controls loaded');
  await done(page);
});

test('the page opens from a web server as well, asking it for nothing more', async () => {
  const served = [];
  const server = createServer((req, res) => {
    served.push(req.url);
    res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    res.end(readFileSync(pagePath));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  try {
    const url = `http://127.0.0.1:${server.address().port}/tolvane-kansu.html`;
    const page = await engine.open({ url });
    await click(page, 'susumu');
    equal((await state(page)).px, 301, 'a step');
    equal(served.filter((u) => u !== '/favicon.ico'), ['/tolvane-kansu.html'], 'requests to the server');
    await done(page);
  } finally {
    server.close();
  }
});

// The golden pictures of the desktop, from the composed pixels and from what the canvases show;
// by mouse also at the ratios of a screen at 150 % and 200 %, with the desktop's hashes there.
for (const [how, ratio] of [['mouse', 1], ['mouse', 1.5], ['mouse', 2], ['touch', 1], ['pen', 1]])
  for (const seq of goldenSequences()) {
    if (how !== 'mouse' && !seq.events.some((e) => e[0] === 'drag')) continue;
    if (how === 'pen' && seq.name !== 'worked-example') continue;
    test(`golden pictures: ${seq.name}, by ${how}${ratio === 1 ? '' : ` at ratio ${ratio}`}`, async () => {
      if (!engine.can.scale(ratio)) return;
      const page = await engine.open({ touch: how === 'touch', scale: ratio });
      for (const e of seq.events) await play(page, how, e);
      const s = await state(page);
      equal(s.ratio, ratio, 'ratio');
      for (const [box, expected] of Object.entries(ratio === 1 ? seq.expected : seq.at[ratio])) {
        equal(await hash(page, box), expected, `${box} composed`);
        equal(await shownHash(page, box), expected, `${box} shown`);
      }
      if (seq.name === 'worked-example') {
        equal(s.cells, [2, 4, 1], 'cells: triangle, square, quarter disc');
        equal(s.px, 40, 'P at the end');
      }
      equal(s.glyphMisses, 0, 'texts without baked glyphs');
      await done(page);
    }, how === 'mouse' ? null : how);
  }

// The canvases are fed from a view of the program's memory, which its growth takes away: the
// pictures drawn after the growth must reach the screen all the same.
test('the canvases show every picture drawn after the program\'s memory grew', async () => {
  const seq = goldenSequences().find((q) => q.name === 'worked-example');
  const page = await engine.open();
  const half = Math.floor(seq.events.length / 2);
  for (const e of seq.events.slice(0, half)) await play(page, 'mouse', e);
  const grown = await page.evaluate(() => {
    const before = Module.HEAPU8.buffer.byteLength;
    Module._malloc(64 << 20);
    return Module.HEAPU8.buffer.byteLength > before;
  });
  check(grown, 'the memory grew');
  for (const e of seq.events.slice(half)) await play(page, 'mouse', e);
  for (const [box, expected] of Object.entries(seq.expected))
    equal(await shownHash(page, box), expected, `${box} shown`);
  await done(page);
});

test('a run: 自動 serves ストップ, the toggles, the speed box and drags in its pauses', async () => {
  const page = await engine.open();
  equal(await inputValue(page, 'Combo1'), '20', 'speed at start');
  equal(await page.evaluate(() => [...document.querySelectorAll('#Combo1List [role=option]')].map((o) => o.textContent)),
    speeds, 'speed list');
  check(await isDisabled(page, 'tomeru'), 'ストップ disabled while idle');
  await drag(page, 'mouse', 540, 50, 355, 225);
  await fill(page, 'Combo1', '30');
  await click(page, 'jidou');
  await waitState(page, (s) => s.sleeping && s.px <= 301);
  let s = await state(page);
  equal(s.enabled, { Command1: false, end: true, jidou: false, tomeru: true, susumu: false,
    modoru: false, Command2: true }, 'buttons during the run');
  // 自動 called straight through its export inside the pause: refused, no second sleep.
  await page.evaluate(() => window.tolvane.click(2));
  check((await state(page)).running, 'still running after a nested 自動');
  await click(page, 'Check2');
  await click(page, 'Check1');
  await fill(page, 'Combo1', '20');
  s = await state(page);
  equal(s.checks.slice(0, 2), [1, 1], 'toggles served in the pause');
  equal(s.widthTwips, 15700, 'グラフ widens the form at once');
  check(s.running, 'still running');
  // A drop during the run brings P back to B; the run goes on from there.
  await drag(page, 'mouse', 250, 50, 445, 225);
  s = await state(page);
  equal(s.cells, [4, 1, 0], 'dropped during the run');
  // A long pause, so that ストップ surely comes within it.
  await fill(page, 'Combo1', '1000');
  const pxBefore = (await state(page)).px;
  await waitState(page, (s, px) => s.sleeping && s.px < px - 9, pxBefore);
  const px = (await state(page)).px;
  await click(page, 'tomeru');
  await waitState(page, (s) => !s.running);
  s = await state(page);
  equal(s.px, px, 'no step after ストップ');
  equal(s.stopRequested, 0, 'stop flag cleared');
  equal(s.enabled, { Command1: true, end: true, jidou: true, tomeru: false, susumu: true,
    modoru: true, Command2: true }, 'buttons after the run');
  // Speed 0: the run goes to the end without serving anything; the page may draw between its
  // steps, so it is waited for.
  await fill(page, 'Combo1', '0');
  await click(page, 'jidou');
  await waitState(page, (t) => !t.running);
  s = await state(page);
  equal([s.running, s.px], [false, 40], 'run at speed 0 goes to the end');
  await done(page);
});

const speeds = ['0', '5', '10', '15', '20', '30', '50'];

// The speed list as the pupil sees it: the options that are on screen, each at its own place
// and not covered, in order from the top, and whether the box says it is open.
const shownList = (page) => page.evaluate(() => {
  const box = document.getElementById('Combo1'), list = document.getElementById('Combo1List');
  const frame = box.parentElement.getBoundingClientRect();
  const shown = [...list.querySelectorAll('[role=option]')].filter((o) => {
    const r = o.getBoundingClientRect();
    if (r.width < 1 || r.height < 1 || r.top < frame.bottom - 0.5) return false;
    return document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2) === o;
  }).sort((a, b) => a.getBoundingClientRect().top - b.getBoundingClientRect().top);
  return { expanded: box.getAttribute('aria-expanded'), options: shown.map((o) => o.textContent),
    active: document.getElementById(box.getAttribute('aria-activedescendant') ?? '')?.textContent ?? null };
});
const closedList = { expanded: 'false', options: [], active: null };
const optionSel = '#Combo1List [role=option]';

// 自動 started and caught in its first pause: the length that pause asked for; then stopped.
async function firstPause(page, how = 'mouse') {
  await press(page, how, 'jidou');
  await waitState(page, (s) => s.sleeping);
  const ms = (await state(page)).lastPauseMs;
  await press(page, how, 'tomeru');
  await waitState(page, (s) => !s.running);
  return ms;
}

test('the speed box is a combo box whose list always offers every speed', async () => {
  const page = await engine.open();
  equal(await page.evaluate(() => {
    const box = document.getElementById('Combo1'), arrow = document.getElementById('Combo1Button');
    const f = document.getElementById('Form1').getBoundingClientRect();
    const rel = (r) => [r.left - f.left, r.top - f.top, r.width, r.height];
    const frame = box.parentElement.getBoundingClientRect(), a = arrow.getBoundingClientRect();
    return { role: box.getAttribute('role'), autocomplete: box.getAttribute('aria-autocomplete'),
      controls: box.getAttribute('aria-controls'), listRole: document.getElementById(box.getAttribute('aria-controls'))?.getAttribute('role'),
      name: box.getAttribute('aria-label'), arrowTab: arrow.tabIndex, frame: rel(frame),
      arrowInside: a.left >= frame.left && a.right <= frame.right && a.top >= frame.top && a.bottom <= frame.bottom,
      arrowRight: frame.right - a.right < 3, fieldLeftOfArrow: box.getBoundingClientRect().right <= a.left };
  }), { role: 'combobox', autocomplete: 'none', controls: 'Combo1List', listRole: 'listbox', name: '速度',
    arrowTab: -1, frame: [224, 504, 41, 21], arrowInside: true, arrowRight: true, fieldLeftOfArrow: true }, 'the box');
  equal(await shownList(page), closedList, 'closed at start');

  // With "20" in the box the arrow opens the whole list, below the box, the box's item current.
  equal(await inputValue(page, 'Combo1'), '20', 'speed at start');
  await click(page, 'Combo1Button');
  equal(await shownList(page), { expanded: 'true', options: speeds, active: '20' }, 'opened by the arrow');
  equal(await focused(page), 'Combo1', 'the box keeps the focus');
  equal(await page.evaluate(() => getComputedStyle(document.querySelector('#Combo1List [role=option]')).fontSize),
    '13px', 'the list in the design\'s 9.75 pt');
  await clickAt(page, 'mouse', optionSel, '50');
  equal(await shownList(page), closedList, 'closed by the choice');
  equal(await inputValue(page, 'Combo1'), '50', 'chosen by a click');
  let s = await state(page);
  equal([s.speedText, s.pauseMs], ['50', 250], 'what the program reads');
  equal(await firstPause(page), 250, 'the next run\'s pause');

  // Typed text is kept exactly, and the list still offers everything.
  await click(page, 'Combo1');
  await page.key('Control+A');
  await page.type('3');
  equal(await inputValue(page, 'Combo1'), '3', 'typed "3"');
  equal(await shownList(page), closedList, 'typing opens nothing');
  await page.type('0');
  await page.key('Backspace');
  equal(await inputValue(page, 'Combo1'), '3', 'nothing completed');
  await click(page, 'Combo1Button');
  equal((await shownList(page)).options, speeds, 'every speed with "3" typed');
  // A press elsewhere closes the list, the text unchanged; a press on the arrow again, too.
  await mouseClick(page, 5, 5);
  equal(await shownList(page), closedList, 'closed by a press elsewhere');
  await click(page, 'Combo1Button');
  await click(page, 'Combo1Button');
  equal(await shownList(page), closedList, 'closed by the arrow');
  equal(await inputValue(page, 'Combo1'), '3', 'still "3"');
  equal((await state(page)).pauseMs, 15, 'the program reads "3"');

  // The keyboard: Alt+↓ or ↓ opens, the arrows walk, Enter chooses, Escape leaves it.
  await fill(page, 'Combo1', '20');
  await focus(page, 'Combo1');
  await page.key('Alt+ArrowDown');
  equal(await shownList(page), { expanded: 'true', options: speeds, active: '20' }, 'opened by Alt+↓');
  await page.key('ArrowDown');
  await page.key('ArrowDown');
  equal((await shownList(page)).active, '50', 'two down');
  await page.key('ArrowDown');
  equal((await shownList(page)).active, '50', 'the last stays');
  await page.key('Enter');
  equal(await shownList(page), closedList, 'closed by Enter');
  equal(await inputValue(page, 'Combo1'), '50', 'chosen by Enter');
  check(!(await state(page)).running, 'Enter runs nothing');
  await page.key('ArrowDown');
  equal((await shownList(page)).expanded, 'true', 'opened by ↓');
  await page.key('ArrowUp');
  await page.key('ArrowUp');
  equal((await shownList(page)).active, '20', 'two up');
  await page.key('Escape');
  equal(await shownList(page), closedList, 'closed by Escape');
  equal(await inputValue(page, 'Combo1'), '50', 'Escape changes nothing');
  await page.key('ArrowDown');
  await page.key('Home');
  await page.key('Enter');
  equal(await inputValue(page, 'Combo1'), '0', 'Home then Enter');
  await page.key('ArrowDown');
  await page.key('Tab');
  equal(await shownList(page), closedList, 'Tab closes');
  equal(await focused(page), 'Check2', 'and moves on');
  equal(await inputValue(page, 'Combo1'), '0', 'Tab changes nothing');

  // Full-width digits, as an input method gives them, are read as their number.
  await click(page, 'Combo1');
  await page.key('Control+A');
  await page.insertText('２０');
  equal(await inputValue(page, 'Combo1'), '２０', 'full-width kept as typed');
  s = await state(page);
  equal([s.speedText, s.pauseMs], ['２０', 100], 'full-width read as 20');
  await done(page);
});

test('the speed list by finger: a tap on the arrow opens it, a tap on a speed chooses it', async () => {
  const page = await engine.open({ touch: true });
  await tap(page, 'Combo1Button');
  equal(await shownList(page), { expanded: 'true', options: speeds, active: '20' }, 'opened by a tap');
  await clickAt(page, 'touch', optionSel, '50');
  equal(await shownList(page), closedList, 'closed by the tap');
  equal(await inputValue(page, 'Combo1'), '50', 'chosen by a tap');
  equal(await firstPause(page, 'touch'), 250, 'the next run\'s pause');
  // A tap right after a drag on the board, and a tap beside the list, which closes it.
  await drag(page, 'touch', 540, 50, 355, 225);
  await tap(page, 'Combo1Button');
  await clickAt(page, 'touch', optionSel, '5');
  equal(await inputValue(page, 'Combo1'), '5', 'chosen after a drag');
  await tap(page, 'Combo1Button');
  await tap(page, 'susumu');
  equal(await shownList(page), closedList, 'closed by a tap elsewhere');
  equal(await inputValue(page, 'Combo1'), '5', 'unchanged by it');
  equal(await firstPause(page, 'touch'), 25, 'the next run\'s pause');
  await done(page);
}, 'touch');

test('a touch drag on the board neither scrolls nor zooms the page; taps are clicks', async () => {
  const page = await engine.open({ touch: true, viewport: { width: 500, height: 400 } });
  await page.evaluate(() => window.scrollTo(40, 60));
  const before = await page.evaluate(() => [scrollX, scrollY, visualViewport.scale]);
  const r = await page.evaluate(() => {
    const b = document.querySelector('#kokuban canvas').getBoundingClientRect();
    return { x: b.left, y: b.top };
  });
  const p0 = { x: r.x + 350, y: r.y + 50 }, p1 = { x: r.x + 355, y: r.y + 225 };
  check(p1.y < 400 && p0.y > 0, `drag inside the viewport (${p0.y})`);
  const track = [];
  for (let i = 0; i <= 8; ++i) track.push({ x: p0.x + (p1.x - p0.x) * i / 8, y: p0.y + (p1.y - p0.y) * i / 8 });
  await page.touch([track]);
  // A pinch on the board zooms nothing either.
  const c = { x: r.x + 300, y: r.y + 250 };
  const finger = (side) => [0, 1, 2, 3, 4, 5].map((i) => ({ x: c.x + side * (20 + 15 * i), y: c.y }));
  await page.touch([finger(-1), finger(1)]);
  await pause(100);
  equal(await page.evaluate(() => [scrollX, scrollY, visualViewport.scale]), before, 'scroll and zoom');
  equal((await state(page)).cells, [2, 0, 0], 'the triangle dropped by the finger');
  await tap(page, 'susumu');
  equal((await state(page)).px, 301, 'a tap on 出す steps');
  await tap(page, 'Check1');
  equal((await state(page)).checks[0], 1, 'a tap on 方眼 sets it');
  await done(page);
}, 'touch');


test('a seeded stream of random events keeps the lesson\'s invariants', async () => {
  const seed = Number(process.env.TOLVANE_WEB_SEED ?? 20261222);
  const random = generator(seed);
  const pick = (list) => list[Math.floor(random() * list.length)];
  const page = await engine.open({ viewport: { width: 1100, height: 720 } });
  const buttons = ['susumu', 'modoru', 'Command2', 'Command1', 'jidou', 'tomeru'];
  const checks = ['Check1', 'Check2', 'Check3', 'Check4'];
  const places = [[250, 50], [350, 50], [450, 50], [540, 50], [355, 225], [445, 225], [535, 225],
    [300, 225], [330, 150], [590, 225], [400, 240]];
  let typed = null;
  for (let i = 0; i < 120; ++i) {
    const r = random();
    let what;
    if (r < 0.4) {
      const id = pick(buttons);
      what = `click ${id}`;
      if (!(await isDisabled(page, id))) await click(page, id);
    } else if (r < 0.55) {
      const id = pick(checks);
      what = `click ${id}`;
      await click(page, id);
    } else if (r < 0.8) {
      const [a, b] = [pick(places), pick(places)];
      what = `drag ${a} ${b}`;
      await drag(page, random() < 0.5 && engine.can.pen ? 'pen' : 'mouse', a[0], a[1], b[0], b[1]);
    } else if (r < 0.9) {
      const v = pick(['0', '1', '2', '2.5', 'x', '-3']);
      what = `type Combo1 ${v}`;
      await fill(page, 'Combo1', v);
    } else if (!(await state(page)).running) {
      // Typed only between runs: during one, a step may write the box between the keys.
      typed = pick(['3', ' 7', '12', 'abc', '']);
      what = `type Text1 ${typed}`;
      await fill(page, 'Text1', typed);
    } else {
      what = 'nothing';
    }
    const s = await state(page);
    const readout = s.readout;
    const where = `seed ${seed}, event ${i} (${what})`;
    check(s.px >= 40 && s.px <= 310 && (310 - s.px) % 9 === 0, `${where}: px ${s.px}`);
    equal(s.dotLeft, s.px - 4, `${where}: P dot`);
    equal(s.enabled.tomeru, s.running, `${where}: ストップ enabled exactly during a run`);
    if (s.running) check(!s.enabled.susumu && !s.enabled.modoru, `${where}: steps disabled in a run`);
    else check(s.enabled.susumu && s.enabled.jidou, `${where}: buttons idle`);
    equal(s.dragKind, 0, `${where}: no drag left over`);
    check(s.cells.every((c) => c >= 0 && c <= 4), `${where}: cells`);
    const x = (310 - s.px) / 18;
    check(readout === typed || (/^ (\d*\.\d|\d+)$|^ 0\.0$/.test(readout) && Number(readout) === x),
      `${where}: readout ${JSON.stringify(readout)} at x ${x}`);
    equal(s.widthTwips, s.checks[1] ? 15700 : 9700, `${where}: width`);
    equal(s.heightTwips, s.checks[2] ? 10700 : 8700, `${where}: height`);
    if (s.checks[3]) equal(s.markerX2, s.px, `${where}: distance marker`);
    equal(s.glyphMisses, 0, `${where}: texts without baked glyphs`);
  }
  await fill(page, 'Combo1', '0');
  await waitState(page, (s) => !s.running);
  await done(page);
});

test('accessible names, readable panels and the tab order', async () => {
  const page = await engine.open();
  const names = await page.evaluate(() => Object.fromEntries(
    ['Command1', 'Check1', 'end', 'kokuban', 'jidou', 'tomeru', 'Combo1', 'susumu', 'modoru',
      'Command2', 'Check3', 'Check2', 'hyo', 'gamen', 'Text1', 'Check4']
      .map((id) => {
        // The name a screen reader reads: the label given, else the text shown, less what is hidden.
        const el = document.getElementById(id);
        const shown = [...el.childNodes].filter((n) => n.nodeType === Node.TEXT_NODE).map((n) => n.textContent).join('');
        return [id, el.getAttribute('aria-label') ?? shown];
      })));
  equal(names, { Command1: '初期画面', Check1: '方眼', end: '終了', kokuban: '黒板', jidou: '自動',
    tomeru: 'ストップ', Combo1: '速度', susumu: '出す', modoru: '戻す', Command2: '最初に',
    Check3: '表', Check2: 'グラフ', hyo: '表', gamen: 'グラフ', Text1: '点Ｐが動いた距離χ (cm)',
    Check4: '距離の線を表示' }, 'accessible names');
  equal(await page.evaluate(() => ['kokuban', 'hyo', 'gamen'].map((id) => document.getElementById(id).getAttribute('role'))),
    ['group', 'img', 'img'], 'the board a group that holds controls, the panels images');
  // Each control at its design place, in CSS pixels from the form's corner.
  const box = await page.evaluate(() => ['jidou', 'Check2Box', 'gamen', 'Text1', 'Check4Box'].map((id) => {
    const r = document.getElementById(id).getBoundingClientRect(), f = document.getElementById('Form1').getBoundingClientRect();
    return [r.left - f.left, r.top - f.top, r.width, r.height];
  }));
  equal(box, [[16, 480, 113, 49], [520, 504, 89, 26], [632, 16, 393, 513], [282, 418, 65, 33], [258, 426, 17, 17]], 'places');

  // The window opens with the focus on the graph; Tab walks the design's order, ストップ skipped.
  const order = [];
  order.push(await focused(page));
  for (let i = 0; i < 14; ++i) {
    await page.key('Tab');
    order.push(await focused(page));
  }
  equal(order, ['gamen', 'end', 'Combo1', 'Check2', 'kokuban', 'susumu', 'modoru', 'jidou', 'Check3',
    'Check1', 'hyo', 'Command1', 'Check4', 'Text1', 'Command2'], 'tab order');
  // Shift+Tab walks the whole order back to the first.
  const back = [order[order.length - 1]];
  for (let i = 0; i < 14; ++i) {
    await page.key('Shift+Tab');
    back.push(await focused(page));
  }
  equal(back, [...order].reverse(), 'tab order backwards');
  // The keyboard works the focused control.
  await focus(page, 'susumu');
  await page.key('Space');
  await focus(page, 'Check3');
  await page.key('Space');
  const s = await state(page);
  equal([s.px, s.checks[2]], [301, 1], 'space works 出す and 表');
  await focus(page, 'susumu');
  await page.key('Enter');
  await page.waitFor(() => document.getElementById('hyo').getAttribute('aria-description') === '1 0');
  await done(page);
});

// A picture's description is written at once after a rest, and for a run of quick changes
// once at the end of each quarter second: the last one is never lost, the ones between are
// never written.
test('a picture tells what it shows at once after a rest, and a quick run of steps once', async () => {
  const page = await engine.open();
  const told = () => page.evaluate(() => document.getElementById('kokuban').getAttribute('aria-description'));
  const before = await told();
  await pause(300);
  await click(page, 'susumu');
  const atOnce = await told();
  await pause(400);
  check(atOnce !== before && atOnce === await told(), `a press after a rest, told at once: ${before} → ${atOnce}`);
  const writes = await page.evaluate(() => {
    const board = document.getElementById('kokuban');
    window.writes = [];
    new MutationObserver((m) => window.writes.push(...m.map(() => board.getAttribute('aria-description'))))
      .observe(board, { attributes: true, attributeFilter: ['aria-description'] });
    for (let i = 0; i < 9; ++i) window.tolvane.click(4);
    return new Promise((resolve) => setTimeout(() => resolve(window.writes), 600));
  });
  // Ten steps have moved P 5 cm.
  const last = 'ます1 空き、ます2 空き、ます3 空き、距離 x 5 cm';
  check(writes.length >= 1 && writes.length <= 2, `nine quick steps wrote ${writes.length} descriptions`);
  equal([writes.at(-1), await told()], [last, last], 'the last step told');
  await done(page);
});

// From the keyboard every control shows its focus: a ring, or a text field's caret or selection. The
// readout shows the caret alone, as on the desktop; the screen test sees that no ring of it
// lies over the board.
test('the focus shows on every control the keyboard reaches, the readout by its caret', async () => {
  const page = await engine.open();
  // A window without the system's focus (WebKit's, under Xvfb with no window manager) matches
  // no :focus at all, so it has nothing to show.
  if (!await page.evaluate(() => document.hasFocus())) return done(page);
  const seen = new Set();
  for (let i = 0; i < 20; ++i) {
    await page.key('Tab');
    const [id, ring, text] = await page.evaluate(() => {
      const e = document.activeElement, st = getComputedStyle(e);
      return [e.id, st.outlineStyle !== 'none' && parseFloat(st.outlineWidth) > 0,
        e.matches('input[type=text]')];
    });
    if (!id) continue; // past the last control, the page itself, before the browser's own
    if (seen.has(id)) break;
    seen.add(id);
    check(ring || text, `${id} shows no focus`);
    if (id === 'Text1') check(!ring, 'the readout has a ring');
  }
  check(seen.has('Text1') && seen.has('susumu') && seen.size > 8, `the keyboard reached ${[...seen]}`);
  await done(page);
});

// A pointer on a device pixel at a ratio of 2 lies between the board's pixels: the press picks up
// what lies under the pixel under it, as on the desktop; on the board's border it picks up
// nothing. Places in the board's pixels; WebDriver's actions take whole CSS pixels only.
test('a press between pixels at ratio 2 takes the pixel under the pointer', async () => {
  const cases = [
    ['last half pixel of the square\'s zone', 579.5, 50, 4],
    ['the zone\'s end', 580, 50, 0],
    ['half a pixel past the triangle\'s home, still its pixel', 300.5, 0.5, 0],
    ['the next pixel', 301.5, 0.5, 2],
    ['the first row', 350, 0, 2],
    ['the border\'s inner half pixel', 350, -0.5, 0],
    ['the border\'s outer row', 350, -2, 0],
  ];
  const page = await engine.open({ scale: 2 });
  equal((await state(page)).ratio, 2, 'ratio');
  const r = await boxOf(page, '#kokuban canvas');
  for (const [what, x, y, picked] of cases) {
    await page.mouseMove(r.x + x, r.y + y);
    await page.mouseDown();
    equal((await state(page)).dragKind, picked, `${what}: picked`);
    await page.mouseUp();
    equal((await state(page)).dragKind, 0, `${what}: released`);
  }
  await done(page);
}, 'cdp');

test('the form is shown at the largest ratio that fits, canvases on whole device pixels', async () => {
  // viewport, the browser's ratio, the pictures' ratio: the largest eighth at which the whole
  // form with both panels fits, never below the browser's own ratio, at most the largest baked.
  const cases = [
    [{ width: 640, height: 560 }, 1, 1],
    [{ width: 1300, height: 1100 }, 1, 1.25],
    [{ width: 1920, height: 1080 }, 1, 1.5],
    [{ width: 2560, height: 1300 }, 1, 1.875],
    [{ width: 1536, height: 730 }, 1.25, 1.25],
    [{ width: 1180, height: 820 }, 2, 2.25],
    [{ width: 800, height: 700 }, 2, 2],
    [{ width: 1000, height: 820 }, 3, 3],
    [{ width: 2000, height: 1300 }, 2, 3.375],
  ];
  for (const [viewport, scale, ratio] of cases) {
    if (!engine.can.scale(scale)) continue;
    const page = await engine.open({ viewport, scale });
    const what = `${viewport.width}×${viewport.height} at ${scale}`;
    // 表 and グラフ change the form's size, never its ratio.
    for (const toggle of [null, 'Check2', 'Check3', 'Check2']) {
      if (toggle) await click(page, toggle);
      await click(page, 'susumu');
      const s = await state(page);
      equal(s.ratio, ratio, `${what}${toggle ? ' after ' + toggle : ''}: ratio`);
      const got = await page.evaluate(() => [...document.querySelectorAll('.picture canvas')].map((c) => {
        const r = c.getBoundingClientRect(), d = devicePixelRatio;
        return { id: c.parentElement.id, w: c.width, h: c.height, x: r.left * d, y: r.top * d,
          cw: r.width * d, ch: r.height * d };
      }));
      for (const c of got) {
        const at = `${what}: ${c.id}`;
        check(Math.abs(c.cw - c.w) < 0.02 && Math.abs(c.ch - c.h) < 0.02, `${at} shown at ${c.cw}×${c.ch} for ${c.w}×${c.h}`);
        check(Math.abs(c.x - Math.round(c.x)) < 0.02 && Math.abs(c.y - Math.round(c.y)) < 0.02, `${at} at ${c.x}, ${c.y}`);
      }
      const k = got.find((c) => c.id === 'kokuban');
      equal([k.w, k.h], [Math.ceil(board.w * ratio - 1e-9), Math.ceil(board.h * ratio - 1e-9)], `${what}: board size`);
      // The form is centred in the window, to the device pixel.
      const [left, right] = await page.evaluate(() => {
        const r = document.getElementById('Form1').getBoundingClientRect(), d = devicePixelRatio;
        return [r.left * d, (document.documentElement.clientWidth - r.right) * d];
      });
      check(left < 0.5 && right < 1.5 || Math.abs(left - right) <= 1.5, `${what}: form ${left} from the left, ${right} from the right`);
    }
    equal((await state(page)).glyphMisses, 0, `${what}: texts without baked glyphs`);
    await done(page);
  }
  // Shrinking the window refits the form at once, and every picture is drawn afresh at the new
  // ratio: the desktop's pictures at ratio 1, the table's and the graph's history included.
  const seq = goldenSequences().find((q) => q.name === 'worked-example');
  const page = await engine.open({ viewport: { width: 1300, height: 1100 } });
  for (const e of seq.events) await play(page, 'mouse', e);
  equal((await state(page)).ratio, 1.25, 'with グラフ');
  await page.resize(700, 600);
  await page.waitFor(() => window.tolvane.state().ratio === 1);
  for (const box of ['kokuban', 'hyo', 'gamen']) {
    equal(await hash(page, box), seq.expected[box], `${box} redrawn at ratio 1`);
    equal(await shownHash(page, box), seq.expected[box], `${box} shown at ratio 1`);
  }
  await done(page);
});

test('終了 ends the lesson, also during a run, and leaves a notice to start again', async () => {
  const page = await engine.open();
  await fill(page, 'Combo1', '50');
  await click(page, 'jidou');
  await waitState(page, (s) => s.sleeping && s.px < 310);
  await click(page, 'end');
  const s = await state(page);
  check(s.ended, 'the program ended');
  await pause(600);
  equal((await state(page)).px, s.px, 'no step after 終了');
  check(!(await page.evaluate(() => window.closeTried)), 'the tab left open');
  check((await page.evaluate(() => document.body.textContent)).includes('授業を終了しました'), 'notice');
  await click(page, 'restart');
  await page.waitFor(() => window.tolvane && document.querySelector('#kokuban canvas')?.width > 0);
  const again = await state(page);
  equal([again.ended, again.px], [false, 310], 'started again');
  await done(page);
});

test('the licences are in the file, and the 終了 notice shows them on request', async () => {
  const html = readFileSync(pagePath, 'utf8');
  const version = readFileSync(new URL('../../CMakeLists.txt', import.meta.url), 'utf8')
    .match(/^project\(Tolvane VERSION ([0-9.]+)/m)[1];
  for (const text of [`Tolvane ${version}\nMIT License`, 'the Tolvane lesson developers',
    'IPA Font License Agreement v1.0', 'Tolvane Controls'])
    check(html.includes(text), `the file holds ${text}`);
  check(!/<!--[^]*?License[^]*?-->/.test(html), 'a licence hidden in a comment');
  const page = await engine.open();
  await click(page, 'end');
  const shown = () => page.evaluate(() => document.querySelector('#licences pre')?.checkVisibility());
  check(await shown() === false, 'the licences are folded away at first');
  await clickAt(page, 'mouse', '#licences summary');
  check(await shown(), 'the licences are shown after a click');
  const text = await page.evaluate(() => document.querySelector('#licences pre').innerText);
  for (const part of ['Permission is hereby granted', 'Copyright (c) the Tolvane lesson developers',
    'IPA Font License Agreement v1.0', 'a subset of the font Monapo'])
    check(text.includes(part), `the notice shows ${part}`);
  await done(page);
});

screenTests(test, () => engine);
pupilTests(test, { check, equal, done, engine: () => engine });

// The desktop program beside the page: two lessons at ratio 1 and one at ratio 2, with seeds of
// each engine's own so that the engines together try more lessons; or every seed of
// TOLVANE_LESSON_SEEDS at every ratio of TOLVANE_LESSON_RATIOS, TOLVANE_LESSON_ACTIONS long.
const words = (v) => v.split(' ').filter(Boolean).map(Number);
const firstSeed = 1 + 2 * Math.max(0, engineNames.indexOf(engineName));
const lessons = process.env.TOLVANE_LESSON_SEEDS || process.env.TOLVANE_LESSON_RATIOS
  ? words(process.env.TOLVANE_LESSON_RATIOS ?? '1 2').flatMap((scale) =>
    words(process.env.TOLVANE_LESSON_SEEDS ?? String(firstSeed)).map((seed) => [scale, seed]))
  : [[1, firstSeed], [1, firstSeed + 1], [2, firstSeed]];
for (const [scale, seed] of lessons)
  test(`the desktop and the page agree action by action on a random lesson: seed ${seed} at ratio ${scale}`,
    () => compareLesson(engine, { seed, scale, actions: Number(process.env.TOLVANE_LESSON_ACTIONS ?? 30) }));

engine = await startEngine(engineName);
const open = engine.open;
engine.open = async (options) => {
  const page = await open(options);
  opened.add(page);
  return page;
};
const only = args[0];
const testLimitMs = 180000; // a hung engine fails its test rather than the whole run
let failed = 0, ran = 0;
for (const { name, fn, needs } of tests) {
  if (only && !name.includes(only)) continue;
  if (needs && !engine.can[needs]) {
    console.log(`ok - ${name} # skip: no ${needs} input in ${engine.name}`);
    continue;
  }
  ++ran;
  const t0 = Date.now();
  try {
    await Promise.race([fn(), pause(testLimitMs).then(() => { throw new Error(`no end within ${testLimitMs / 1000} s`); })]);
    console.log(`ok - ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
  } catch (e) {
    ++failed;
    console.log(`not ok - ${name}\n  ${e.message.split('\n').join('\n  ')}`);
  }
  for (const page of opened) await page.close().catch(() => {});
  opened.clear();
}
if (engine.foreign.length) {
  ++failed;
  console.log(`not ok - requests beyond the file: ${[...new Set(engine.foreign)].join(', ')}`);
}
await engine.stop();
console.log(failed ? `${failed} failed` : `all ${ran} passed`);
process.exit(failed ? 1 : 0);
