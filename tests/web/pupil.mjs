// The page in a pupil's hands: gestures, several fingers, a lost pointer, taps then clicks, held
// keys, 終了, a pasted megabyte and a lesson left open all day, each with real input.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { createServer } from 'node:http';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  boardPoint, click, drag, hash, pagePath, pageUrl, state, waitState,
} from './common.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

const buttons = { jidou: 2, tomeru: 3, susumu: 4, modoru: 5 };

// The tests that drive Chromium through its DevTools protocol need 'cdp' of the engine; page is
// the harness's page, page.playwright the browser's own.
export function register(test, { check, equal, done, engine }) {
  // Fingers as CDP touch events: every point given is down, any left out is lifted.
  const fingers = (page) => ({
    cdp: page.cdp,
    touch: (type, points) => page.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points }),
  });
  const centre = async (page, sel) => {
    const r = await page.playwright.locator(sel).boundingBox();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
  };
  // A place of the form's own olive background, away from every control.
  const background = async (page) => {
    const r = await page.playwright.locator('#Form1').boundingBox();
    return { x: r.x + 4, y: r.y + r.height - 4 };
  };
  // Opened as from a link: the history has a page to go back to.
  const fromLink = async (page) => {
    await page.playwright.goto('about:blank');
    await page.playwright.goto(pageUrl);
    await page.waitFor(() => window.tolvane && window.firstGreenMs);
  };

  test('no swipe or pinch leaves or zooms the lesson, wherever it starts', async () => {
    const page = await engine().open({ touch: true, viewport: { width: 1100, height: 720 } });
    await fromLink(page);
    await click(page, 'susumu');
    const { touch } = fingers(page);
    const starts = { '出す': await centre(page, '#susumu'), '方眼': await centre(page, '#Check1Box'),
      '速度': await centre(page, '#Combo1'), 'the readout': await centre(page, '#Text1'),
      'the background': await background(page), 'the title': await centre(page, '#Label6') };
    for (const [where, p] of Object.entries(starts)) {
      await touch('touchStart', [{ ...p, id: 1 }]);
      for (let i = 1; i <= 10; ++i) await touch('touchMove', [{ x: p.x + 50 * i, y: p.y, id: 1 }]);
      await touch('touchEnd', []);
      await page.playwright.waitForTimeout(700);
      equal(page.playwright.url(), pageUrl, `a swipe from ${where}: the page`);
      equal((await state(page)).px, 301, `a swipe from ${where}: the lesson`);
      await touch('touchStart', [{ x: p.x - 10, y: p.y, id: 1 }, { x: p.x + 10, y: p.y, id: 2 }]);
      for (let i = 1; i <= 5; ++i)
        await touch('touchMove', [{ x: p.x - 10 - 20 * i, y: p.y, id: 1 }, { x: p.x + 10 + 20 * i, y: p.y, id: 2 }]);
      await touch('touchEnd', []);
      equal(await page.evaluate(() => visualViewport.scale), 1, `a pinch on ${where}: the zoom`);
    }
    await done(page);
  }, 'cdp');

  test('a capture lost mid-drag drops the piece where the pointer last was', async () => {
    const page = await engine().open();
    await page.evaluate(() => document.querySelector('#kokuban canvas')
      .addEventListener('pointerdown', (e) => { window.heldPointer = e.pointerId; }));
    const from = await boardPoint(page, 350, 50), to = await boardPoint(page, 355, 225);
    await page.mouseMove(from.x, from.y);
    await page.mouseDown();
    for (let i = 1; i <= 4; ++i)
      await page.mouseMove(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4);
    equal((await state(page)).dragKind, 2, 'the triangle in the hand');
    // As when a tab opens or the system takes the pointer: the capture goes, no release comes.
    // The loss is told before the pointer's next event.
    await page.evaluate(() => document.querySelector('#kokuban canvas').releasePointerCapture(window.heldPointer));
    const away = await boardPoint(page, 450, 100);
    await page.mouseMove(away.x, away.y);
    const s = await state(page);
    equal([s.dragKind, s.cells], [0, [2, 0, 0]], 'dropped in the first cell');
    await page.mouseUp();
    await page.mouseDown();
    await page.mouseUp();
    equal((await state(page)).cells, [2, 0, 0], 'nothing more after the lost capture');
    await done(page);
  });

  test('a resting finger blocks no other: buttons, boxes and drags by a second finger', async () => {
    const page = await engine().open({ touch: true, viewport: { width: 1100, height: 720 } });
    const { touch } = fingers(page);
    const resting = { ...(await background(page)), id: 1 };
    await touch('touchStart', [resting]);
    const go = { ...(await centre(page, '#susumu')), id: 2 };
    await touch('touchStart', [resting, go]);
    await touch('touchEnd', [go]);
    await waitState(page, (s) => s.px === 301);
    const tick = { ...(await centre(page, '#Check1')), id: 3 };
    await touch('touchStart', [resting, tick]);
    await touch('touchEnd', [tick]);
    await waitState(page, (s) => s.checks[0] === 1);
    // A drag by the second finger while the first still rests.
    const a = await boardPoint(page, 350, 50), b = await boardPoint(page, 445, 225);
    const along = (i) => ({ x: a.x + (b.x - a.x) * i / 4, y: a.y + (b.y - a.y) * i / 4, id: 4 });
    await touch('touchStart', [resting, along(0)]);
    for (let i = 1; i <= 4; ++i) await touch('touchMove', [resting, along(i)]);
    await touch('touchEnd', [along(4)]);
    equal((await state(page)).cells, [0, 2, 0], 'the second finger dropped the triangle');
    await touch('touchEnd', [resting]);
    // The first finger on the board drives its drag; a second on the board changes nothing
    // there, and one on 出す still steps.
    const px = (await state(page)).px;
    const c = await boardPoint(page, 450, 50), d = { ...(await boardPoint(page, 355, 225)), id: 5 };
    const mid = { x: (c.x + d.x) / 2, y: (c.y + d.y) / 2, id: 5 };
    const other = { ...(await boardPoint(page, 540, 50)), id: 6 };
    const otherMoved = { x: other.x - 100, y: other.y + 150, id: 6 };
    await touch('touchStart', [{ ...c, id: 5 }]);
    await touch('touchMove', [mid]);
    await touch('touchStart', [mid, other]);
    await touch('touchMove', [d, otherMoved]);
    await touch('touchEnd', [otherMoved]);
    equal((await state(page)).dragKind, 3, 'the half square still in the first finger');
    const step = { ...go, id: 7 };
    await touch('touchStart', [d, step]);
    await touch('touchEnd', [step]);
    equal((await state(page)).px, px - 9, '出す pressed by a finger during the drag');
    await touch('touchEnd', [d]);
    const s = await state(page);
    equal([s.cells[0], s.dragKind], [3, 0], 'the first finger dropped its half square where it was lifted');
    await done(page);
  }, 'cdp');

  test('each press counts once, whatever made it: a tap, then the mouse, then keys', async () => {
    const page = await engine().open({ touch: true, viewport: { width: 1100, height: 720 } });
    const pw = page.playwright;
    await drag(page, 'touch', 350, 50, 355, 225);
    await pw.tap('#susumu');
    await pw.waitForTimeout(300);
    equal((await state(page)).px, 301, 'the tap, once');
    await pw.click('#susumu');
    equal((await state(page)).px, 292, 'the click 300 ms after the tap');
    // Enter clicks on its press, so it may come before the tap's own click. Space clicks on
    // its release only while the button still looks pressed, and Chromium ends a tap's pressed
    // look up to 150 ms late, which would cancel a Space pressed in between.
    await pw.tap('#susumu');
    await pw.focus('#susumu');
    await pw.keyboard.press('Enter');
    await pw.waitForTimeout(300);
    await pw.keyboard.press('Space');
    await pw.waitForTimeout(300);
    equal((await state(page)).px, 265, 'a tap, Enter and Space: three steps');
    await pw.tap('#Check3');
    await pw.waitForTimeout(300);
    await pw.click('#Check3');
    equal((await state(page)).checks[2], 0, 'a box tapped, then clicked');
    await done(page);
  }, 'cdp');

  test('a held key presses once, also where the press moved the focus', async () => {
    const page = await engine().open();
    const pw = page.playwright;
    await pw.fill('#Combo1', '40');
    // Enter presses on its first press, Space on its release; either way the repeats between
    // press nothing, 自動 once and ストップ (which the run gives the focus) never.
    for (const key of ['Enter', 'Space']) {
      await pw.focus('#jidou');
      await pw.keyboard.down(key);
      // Playwright marks a press of a key still down as its repeat.
      for (let i = 0; i < 30; ++i) await pw.keyboard.down(key);
      await pw.keyboard.up(key);
      await pw.waitForTimeout(100);
      check((await state(page)).running, `${key} held on 自動: the run goes on, ストップ not pressed`);
      equal(await page.evaluate(() => document.activeElement.id), 'tomeru', `${key}: the focus`);
      await pw.click('#tomeru');
      await waitState(page, (t) => !t.running);
      await pw.click('#Command1');
    }
    await pw.focus('#Check1');
    await pw.keyboard.down('Space');
    for (let i = 0; i < 30; ++i) await pw.keyboard.down('Space');
    await pw.keyboard.up('Space');
    equal((await state(page)).checks[0], 1, 'Space held on 方眼 ticks it once');
    await done(page);
  }, 'cdp');

  test('終了 never closes the tab, however it was opened, and leaves the notice', async () => {
    for (const linked of [false, true]) {
      const page = await engine().open();
      if (linked) await fromLink(page);
      await click(page, 'end');
      check(!(await page.evaluate(() => window.closeTried)), 'no attempt to close the tab');
      equal(await page.evaluate(() => document.getElementById('restart')?.textContent), 'もう一度始める',
        'the button to start again');
      await done(page);
    }
  }, 'cdp');

  // Figures, not limits: the longest task of a run and of a step after a megabyte pasted into a
  // box, with the processor slowed four times. A button is pressed as a hand presses it, the
  // release a moment after the press; Playwright's click would send both at once, with its own
  // check of what they hit run in the page's task.
  const press = async (page, sel) => {
    const at = await centre(page, sel);
    await page.playwright.mouse.move(at.x, at.y);
    await page.playwright.mouse.down();
    await page.playwright.waitForTimeout(100);
    await page.playwright.mouse.up();
  };
  for (const [where, box] of [['速度', '#Combo1'], ['the readout', '#Text1']])
    test(`a pasted megabyte in ${where} leaves the page answering`, async () => {
      const page = await engine().open();
      const pw = page.playwright;
      await page.evaluate(() => {
        window.longest = 0;
        new PerformanceObserver((l) => {
          for (const e of l.getEntries()) window.longest = Math.max(window.longest, e.duration);
        }).observe({ type: 'longtask' });
      });
      // A long paste before what was typed leaves the caret after it.
      await pw.fill(box, '12');
      await pw.keyboard.press('Home');
      await pw.keyboard.insertText('x'.repeat(2000));
      const caret = () => pw.evaluate((sel) => {
        const el = document.querySelector(sel);
        return [el.value.length, el.value.indexOf('12'), el.selectionStart, el.selectionEnd];
      }, box);
      equal(await caret(), [2002, 2000, 2000, 2000], 'the text and the caret after a paste');
      await pw.fill(box, 'x'.repeat(1 << 20));
      equal((await caret())[0], 32767, 'the box cut at its length');
      await pw.waitForTimeout(200);
      await page.evaluate(() => { window.longest = 0; });
      await page.cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
      await press(page, '#jidou');
      // Watched on the page itself: the state hook reads the whole box, as the lesson does not.
      await page.waitFor(() => document.getElementById('tomeru').disabled);
      const run = await page.evaluate(() => window.longest);
      await pw.click('#Command2');
      await page.evaluate(() => { window.longest = 0; });
      await press(page, '#susumu');
      await pw.waitForTimeout(200);
      const step = await page.evaluate(() => window.longest);
      await page.cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
      const s = await state(page);
      equal([s.pauseMs, s.px], [box === '#Combo1' ? 0 : 100, 301], 'the run, then a step');
      // The browser reports only tasks over 50 ms, the most a task may take to feel immediate.
      const figure = (ms) => (ms ? `${Math.round(ms)} ms` : 'none over 50 ms');
      console.log(`# 1 MB in ${where} at 4× slowdown, against 50 ms: the longest task of a run ${figure(run)}, of a step by 出す ${figure(step)}`);
      await done(page);
    }, 'cdp');

  // A run at speed 0 lets the page draw and take input between its steps, yet serves nothing
  // until its end, as the desktop, whose queue holds the events meanwhile: a press of ストップ
  // stops nothing, a tick of 方眼 counts once the run is over. The processor is slowed so much
  // that the run's first steps alone outlast a breath.
  test('a run at speed 0 gives the page turns and serves what came meanwhile at its end', async () => {
    const page = await engine().open();
    const pw = page.playwright;
    await pw.fill('#Combo1', '0');
    // The graph and the table make each step longer than the handling of a press.
    await pw.click('#Check2');
    await pw.click('#Check3');
    const places = [];
    for (const sel of ['#jidou', '#tomeru', '#Check1']) places.push(await centre(page, sel));
    await page.cdp.send('Emulation.setCPUThrottlingRate', { rate: 20 });
    // Sent at once, the presses after 自動's wait in the browser's queue while the run goes on.
    const mouse = (type, at) => page.cdp.send('Input.dispatchMouseEvent',
      { type, ...at, button: 'left', buttons: type === 'mousePressed' ? 1 : 0, clickCount: 1 });
    await Promise.all(places.flatMap((at) =>
      [mouse('mouseMoved', at), mouse('mousePressed', at), mouse('mouseReleased', at)]));
    await waitState(page, (s) => !s.running);
    await page.cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    const s = await state(page);
    equal([s.px, s.stopRequested, s.checks, s.enabled.tomeru, s.enabled.jidou], [40, 0, [1, 1, 1, 1], false, true],
      'the run went to the end; 方眼 ticked after it');
    check(s.breaths > 0, 'the run gave the page a turn');
    equal(await page.evaluate(() => window.tolvane.heldCalls()), 2, 'the presses that waited for the end');
    equal(await page.evaluate(() => document.getElementById('Check1').checked), true, 'the box shows its tick');
    await done(page);
  }, 'cdp');

  // A lesson never reset, then a new ratio: the graph and the table are what a lesson drawn at
  // that ratio shows. The lesson's length and the redraw are printed as figures.
  test('a long lesson redraws exactly at a new ratio', async () => {
    const pairs = Number(process.env.TOLVANE_WEB_PAIRS ?? 25001);
    const open = async (viewport) => {
      const page = await engine().open({ viewport });
      for (const id of ['Check2', 'Check3', 'susumu']) await click(page, id);
      return page;
    };
    const small = { width: 1100, height: 720 }, large = { width: 1500, height: 1000 };
    const fresh = await open(large);
    await fresh.evaluate((b) => { window.tolvane.click(b.susumu); window.tolvane.click(b.modoru); }, buttons);
    const want = { gamen: await hash(fresh, 'gamen'), hyo: await hash(fresh, 'hyo') };
    const ratio = (await state(fresh)).ratio;
    await done(fresh);
    const page = await open(small);
    const smallRatio = (await state(page)).ratio;
    const t0 = Date.now();
    await page.evaluate(([n, b]) => {
      for (let i = 0; i < n; ++i) { window.tolvane.click(b.susumu); window.tolvane.click(b.modoru); }
    }, [pairs, buttons]);
    const lessonMs = Date.now() - t0;
    await page.resize(large.width, large.height);
    await waitState(page, (s, r) => s.ratio === r, ratio);
    equal({ gamen: await hash(page, 'gamen'), hyo: await hash(page, 'hyo') }, want, `after ${pairs} pairs of 出す and 戻す`);
    // A redraw of all three pictures, timed: to the smaller window's ratio and back.
    const redraw = await page.evaluate(([there, back]) => {
      const t = performance.now();
      Module._tolvane_ratio(there);
      const ms = performance.now() - t;
      Module._tolvane_ratio(back);
      return ms;
    }, [smallRatio, ratio]);
    const memory = await page.evaluate(() => Module.HEAPU8.length / 2 ** 20);
    console.log(`# ${pairs} pairs of 出す and 戻す with グラフ and 表 in ${lessonMs} ms; then a redraw of the three pictures at a new ratio in ${redraw.toFixed(1)} ms, WebAssembly memory ${memory} MB`);
    await done(page);
  });

  // The policy exactly as the README gives it for the one file, served from 127.0.0.1; then
  // without WebAssembly, and without JavaScript, where the page says what is missing.
  test('a page a school may host: its policy, and a word where it cannot run', async () => {
    const readme = readFileSync(join(here, '../../README.md'), 'utf8');
    const policy = readme.slice(readme.indexOf('一つのファイルを学校のウェブサーバーに置くとき'))
      .match(/^ {4,}Content-Security-Policy: (.+)$/m)?.[1];
    check(policy?.includes("'wasm-unsafe-eval'"), 'the README gives the policy');
    let served = policy;
    const server = createServer((req, res) => {
      res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Content-Security-Policy': served });
      res.end(readFileSync(pagePath));
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    try {
      const url = `http://127.0.0.1:${server.address().port}/tolvane-kansu.html`;
      const page = await engine().open({ url });
      await click(page, 'susumu');
      equal((await state(page)).px, 301, 'the lesson under the policy');
      equal(await page.evaluate(() => document.documentElement.getAttribute('translate')), 'no',
        'not offered for translation');
      await done(page);
      served = policy.replace(" 'wasm-unsafe-eval'", '');
      const refused = await engine().browser.newContext();
      const shown = await refused.newPage();
      await shown.goto(url);
      await shown.waitForSelector('.notice');
      const text = await shown.innerText('body');
      for (const part of ['WebAssembly', 'Content-Security-Policy', "'wasm-unsafe-eval'", '管理者'])
        check(text.includes(part), `without WebAssembly the page says ${part}: ${text}`);
      check(!(await shown.$('#Form1')), 'no empty form');
      await refused.close();
    } finally {
      server.close();
    }
    const scriptless = await engine().browser.newContext({ javaScriptEnabled: false });
    const off = await scriptless.newPage();
    await off.goto(pageUrl);
    const text = await off.innerText('body');
    check(text.includes('JavaScript') && text.includes('有効'), `without JavaScript the page says so: ${text}`);
    await scriptless.close();
  }, 'cdp');

  // axe-core's WCAG 2.1 A and AA rules at the start, with both panels open and during a run.
  // The one finding allowed is the design's own colours: 速度 in white on olive.
  test('no accessibility violation but the design\'s colours; the board and the readout told', async () => {
    const page = await engine().open({ viewport: { width: 1100, height: 760 } });
    await page.evaluate(axeSource);
    const allowed = (v) => v.id === 'color-contrast' && v.nodes.every((n) => n.target.join(' ') === '#Label3');
    const audit = async (when) => {
      const found = await page.evaluate(async () => (await axe.run(document, {
        runOnly: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] })).violations
        .map((v) => ({ id: v.id, nodes: v.nodes.map((n) => ({ target: n.target })) })));
      equal(found.filter((v) => !allowed(v)).map((v) => [v.id, v.nodes.map((n) => n.target.join(' '))]), [], `${when}: violations`);
    };
    await audit('at the start');
    await click(page, 'Check2');
    await click(page, 'Check3');
    await audit('both panels open');
    await drag(page, 'mouse', 350, 50, 355, 225);
    await page.playwright.fill('#Combo1', '400');
    await click(page, 'jidou');
    await waitState(page, (s) => s.running && s.sleeping && s.px <= 292);
    await audit('during a run');
    const told = await page.evaluate(() => document.getElementById('kokuban').getAttribute('aria-description'));
    check(/^ます1 三角形、ます2 空き、ます3 空き、距離 x \d+(\.\d)? cm$/.test(told), `the board told: ${told}`);
    // The readout is told once it settles: in a long pause, and once a fast run has ended,
    // not at each of its steps.
    await page.playwright.waitForTimeout(600);
    await page.evaluate(() => {
      window.told = [];
      new MutationObserver(() => window.told.push(document.querySelector('[aria-live]').textContent))
        .observe(document.querySelector('[aria-live]'), { childList: true, characterData: true, subtree: true });
    });
    await page.playwright.fill('#Combo1', '0');
    await waitState(page, (s) => !s.running);
    await page.playwright.waitForTimeout(600);
    const end = (await state(page)).readout.trim();
    equal(await page.evaluate(() => window.told), [`距離 x ${end} cm`], 'the readout told once, at the end');
    const names = await page.evaluate(() => [...document.querySelectorAll('#Check4Box [aria-hidden=true]')].map((e) => e.textContent));
    equal(names, ['Check4'], 'the covered caption not read out');
    await done(page);
  }, 'cdp');
}
