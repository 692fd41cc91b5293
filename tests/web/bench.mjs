// The browser's figures in each engine, printed and never asserted: the first frame, also with
// the CPU slowed 4× where the engine's driver can slow it, one full step against native, and a
// run at speed 20 with its wall time and CPU; in Chromium the run's CPU by process and thread.
// usage: node bench.mjs [NATIVE_STEP_US [NATIVE_STEP_AND_REPAINT_US]]; TOLVANE_WEB_ENGINES names
// the engines (all three by default), measured one after the other. With TOLVANE_NATIVE_BENCH,
// the desktop's benchmark program, the native figures are taken by it beside each engine's.
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { click, drag, fill, pagePath, pause, waitState } from './common.mjs';
import { engineNames, startEngine } from './engines.mjs';

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const nativeBench = process.env.TOLVANE_NATIVE_BENCH;
const givenNative = { step: Number(process.argv[2]) || 0, repaint: Number(process.argv[3]) || 0 };
const pct = (x, wall) => `${(100 * x / wall).toFixed(2)} %`;
const sum = (o) => Object.values(o).reduce((a, b) => a + b, 0);

// The native step and the step with its repaint in µs, medians of 9 runs of the desktop's own
// benchmark on its headless platform. On a shared machine every figure, native and browser alike,
// moved by up to twice as much between calls minutes apart: a ratio compares figures taken just
// before and just after the browser's own.
function nativeFigures() {
  const out = execFileSync(nativeBench, ['--benchmark_filter=^BM_susumuStep',
    '--benchmark_repetitions=9', '--benchmark_report_aggregates_only=true'],
  { env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' }, encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
  const us = (name) => {
    const m = out.match(new RegExp(`^${name}/manual_time_median\\s+([\\d.]+) (ns|us|ms)`, 'm'));
    if (!m) throw new Error(`no median of ${name} in the native benchmark's output`);
    return Number(m[1]) * { ns: 1e-3, us: 1, ms: 1e3 }[m[2]];
  };
  return { step: us('BM_susumuStep'), repaint: us('BM_susumuStepAndRepaint') };
}

// Navigation start to the first frame with the board's green on its canvas, median of n.
async function firstFrame(engine, n, options = {}) {
  const firsts = [];
  for (let i = 0; i < n; ++i) {
    const page = await engine.open(options);
    firsts.push(await page.evaluate(() => window.firstGreenMs));
    await page.close();
  }
  return median(firsts);
}

// The smallest step of the page's clock seen over a short spin.
const clockStep = (page) => page.evaluate(() => {
  let step = Infinity, last = performance.now();
  for (const end = last + 20; last < end;) {
    const t = performance.now();
    if (t > last) step = Math.min(step, t - last);
    last = t;
  }
  return step * 1000;
});

// A page gets the engine's finest clock only when cross-origin isolated: the same file, the
// same code and pixels, served with the two headers that make it so. From a file, Firefox's
// and WebKit's clock moves in whole milliseconds against a batch's five, and Chromium's in
// tenths: a batch's figure would be a whole number of them.
async function isolatedServer() {
  const server = createServer((req, res) => {
    res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8',
      'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' });
    res.end(readFileSync(pagePath));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/tolvane-kansu.html`, close: () => server.close() };
}

// Every view on, the mixed figure, as the native figure has it. Each batch: thirty 出す from B
// through the exported handler, the canvas copies included; 最初に before it, outside the
// interval. And the same steps through the handler alone, as the native figure times them, what
// they drew shown in between, outside each step's interval. The native code is compiled before
// it runs; the page's is optimised while it runs, so both kinds of batch are run untimed first
// until it has been, and the first timed batch of each kind is also given apart. A figure is
// the median of 15 blocks, each the mean step of four batches: the clock's rounding of each
// interval, up or down, averages out over a block's 120, and the median leaves out the blocks
// that the machine's other work slowed. The check beside it times ten whole batches in one
// interval, 最初に included, less ten 最初に timed alike.
async function stepFigures(page) {
  for (const id of ['Check1', 'Check2', 'Check3']) await click(page, id);
  await drag(page, 'mouse', 250, 50, 355, 225);
  await drag(page, 'mouse', 350, 50, 445, 225);
  await drag(page, 'mouse', 540, 50, 535, 225);
  const figures = await page.evaluate(() => {
    const Susumu = 4, Command2 = 6, steps = 30, perBlock = 4;
    const saisho = () => window.tolvane.click(Command2);
    const batchWithCopy = () => {
      saisho();
      const t0 = performance.now();
      for (let i = 0; i < steps; ++i) window.tolvane.click(Susumu);
      return performance.now() - t0;
    };
    const batchHandlerOnly = () => {
      saisho();
      let sum = 0;
      for (let i = 0; i < steps; ++i) {
        const t0 = performance.now();
        window.tolvane.steps(1);
        sum += performance.now() - t0;
        window.tolvane.present();
      }
      return sum;
    };
    const block = (batch) => {
      let sum = 0;
      for (let b = 0; b < perBlock; ++b) sum += batch();
      return sum / (perBlock * steps);
    };
    // Ten whole batches in one interval, less ten 最初に timed alone, each after its 30 steps
    // as in the batches: after them it costs twice what it does on a board just cleared.
    const longRun = () => {
      const t0 = performance.now();
      for (let b = 0; b < 10; ++b) {
        saisho();
        for (let i = 0; i < steps; ++i) window.tolvane.click(Susumu);
      }
      const all = performance.now() - t0;
      let saishoSum = 0;
      for (let b = 0; b < 10; ++b) {
        for (let i = 0; i < steps; ++i) window.tolvane.click(Susumu);
        const t1 = performance.now();
        saisho();
        saishoSum += performance.now() - t1;
      }
      return (all - saishoSum) / (10 * steps);
    };
    const cold = { withCopy: batchWithCopy() / steps, handlerOnly: batchHandlerOnly() / steps };
    // An engine swaps in its optimised code when its compiler is done, seconds in and at a time
    // of its own, each function apart: the page is run until its step has stopped getting
    // faster for a second, and for two seconds at least.
    const start = performance.now();
    let best = Infinity, bestAt = start;
    for (let now = start; now - start < 2000 || (now - bestAt < 1000 && now - start < 10000);) {
      const t = block(batchWithCopy);
      block(batchHandlerOnly);
      now = performance.now();
      if (t < 0.97 * best) bestAt = now;
      best = Math.min(best, t);
    }
    const warmS = (performance.now() - start) / 1000;
    const withCopy = [], handlerOnly = [], long = [];
    for (let k = 0; k < 15; ++k) {
      withCopy.push(block(batchWithCopy));
      handlerOnly.push(block(batchHandlerOnly));
      if (k % 5 === 4) long.push(longRun());
    }
    return { withCopy, handlerOnly, cold, long, warmS };
  });
  const us = (ms) => ms * 1000;
  return { stepUs: us(median(figures.withCopy)), handlerUs: us(median(figures.handlerOnly)),
    coldStepUs: us(figures.cold.withCopy), coldHandlerUs: us(figures.cold.handlerOnly),
    longRunUs: us(median(figures.long)), warmS: figures.warmS };
}

const threadNs = (pid) => {
  try {
    return readdirSync(`/proc/${pid}/task`).map((tid) => ({ main: tid === String(pid),
      ns: Number(readFileSync(`/proc/${pid}/task/${tid}/schedstat`, 'utf8').split(' ')[0]) }));
  } catch { return null; }
};

// CPU seconds of every process below the engine's own, to the nanosecond from /proc.
function treeCpu(roots) {
  const parent = new Map();
  for (const pid of readdirSync('/proc').filter((d) => /^\d+$/.test(d)))
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      parent.set(pid, stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
    } catch { /* gone */ }
  const within = (pid) => {
    for (let p = pid; p && p !== '0' && p !== '1'; p = parent.get(p)) if (roots.includes(p)) return true;
    return false;
  };
  let s = 0;
  for (const pid of parent.keys())
    if (within(pid)) s += (threadNs(pid) ?? []).reduce((a, t) => a + t.ns, 0) / 1e9;
  return { parts: { browser: s }, exact: true };
}

// Chromium's own account of its processes: CPU seconds by part, the renderer's main thread, its
// other threads (compositor, raster), the GPU process (here the display compositor), the
// browser process, the rest; and its page's metrics.
async function chromiumCpu(browser) {
  const cdp = await browser.newBrowserCDPSession();
  const gpu = (await cdp.send('SystemInfo.getInfo')).gpu.featureStatus.gpu_compositing;
  const processes = async () => (await cdp.send('SystemInfo.getProcessInfo')).processInfo;
  async function cpuParts() {
    const parts = { main: 0, rendererOther: 0, gpu: 0, browser: 0, other: 0 };
    let exact = true;
    for (const p of await processes()) {
      const threads = threadNs(p.id);
      if (!threads) exact = false;
      const add = (key, s) => { parts[key] += s; };
      if (p.type === 'renderer') {
        if (threads) for (const t of threads) add(t.main ? 'main' : 'rendererOther', t.ns / 1e9);
        else add('main', p.cpuTime);
      } else {
        const key = p.type === 'GPU' ? 'gpu' : p.type === 'browser' ? 'browser' : 'other';
        add(key, threads ? threads.reduce((sum, t) => sum + t.ns, 0) / 1e9 : p.cpuTime);
      }
    }
    return { parts, exact };
  }
  return { gpu, cpuParts };
}
const since = (a, b) => Object.fromEntries(Object.keys(b.parts).map((k) => [k, b.parts[k] - a.parts[k]]));
const pageMetrics = async (session) => Object.fromEntries(
  (await session.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));

// 自動 at speed 20 from B: thirty steps, each followed by its 100 ms pause, three times. Its end
// is the moment ストップ is disabled again. cpu() gives the CPU seconds by part so far.
async function runs(page, cpu) {
  await fill(page, 'Combo1', '20');
  // The first process query sets off memory bookkeeping of its own in the browser: done before.
  await cpu();
  await pause(500);
  const out = [];
  let exact = true;
  for (let r = 0; r < 3; ++r) {
    await page.evaluate(() => window.tolvane.click(6));
    await pause(300);
    const c0 = await cpu(), m0 = page.cdp && await pageMetrics(page.cdp);
    // The program's own time: from the click, and from each resume, to its next pause or its end.
    const { wall, own } = await page.evaluate(() => new Promise((resolve) => {
      const stop = document.getElementById('tomeru');
      const sleepUntil = Tolvane.sleepUntil;
      let t0 = 0, from = 0, own = 0;
      Tolvane.sleepUntil = (until) => {
        own += performance.now() - from;
        return sleepUntil(until).then(() => { from = performance.now(); });
      };
      new MutationObserver((_, obs) => {
        if (!stop.disabled) return;
        obs.disconnect();
        const end = performance.now();
        Tolvane.sleepUntil = sleepUntil;
        resolve({ wall: end - t0, own: own + end - from });
      }).observe(stop, { attributes: true, attributeFilter: ['disabled'] });
      t0 = from = performance.now();
      window.tolvane.click(2);
    }));
    await waitState(page, (s) => !s.running);
    const c1 = await cpu(), m1 = page.cdp && await pageMetrics(page.cdp);
    exact &&= c0.exact && c1.exact;
    const metric = (k) => (m1 ? m1[k] - m0[k] : 0);
    const parts = since(c0, c1);
    out.push({ wall: wall / 1000, own: own / 1000, parts, cpu: sum(parts), exact,
      script: metric('ScriptDuration'), styleLayout: metric('RecalcStyleDuration') + metric('LayoutDuration'),
      task: metric('TaskDuration') });
  }
  return out.sort((a, b) => a.wall - b.wall)[1];
}

// The floor of this browser: a bare page that changes one text box and one canvas thirty
// times, 100 ms apart, as a run does.
async function barePage(browser, cpuParts) {
  const bare = await browser.newContext({ viewport: { width: 1100, height: 720 } });
  const barePage = await bare.newPage();
  await barePage.setContent(`<input id="t"><canvas id="c" width="597" height="397"></canvas>`);
  await barePage.waitForTimeout(300);
  const b0 = await cpuParts();
  const bareWall = await barePage.evaluate(() => new Promise((resolve) => {
    const ctx = document.getElementById('c').getContext('2d');
    const t0 = performance.now();
    let n = 0;
    const tick = () => {
      document.getElementById('t').value = String(++n / 2);
      ctx.fillStyle = n % 2 ? '#080' : '#fff';
      ctx.fillRect(0, 0, 300, 100);
      if (n < 30) setTimeout(tick, 100); else resolve(performance.now() - t0 + 100);
    };
    tick();
  })) / 1000;
  const bareParts = since(b0, await cpuParts());
  const bareCpu = Object.values(bareParts).reduce((a, b) => a + b, 0);
  await bare.close();
  return { bareWall, bareParts, bareCpu };
}

async function figures(name) {
  const engine = await startEngine(name);
  const first = await firstFrame(engine, 9);
  const slowed = engine.can.slowdown ? await firstFrame(engine, 5, { slowdown: 4 }) : null;
  const server = await isolatedServer();
  const isolated = await engine.open({ viewport: { width: 1100, height: 720 }, url: server.url });
  const fineClockUs = await clockStep(isolated);
  const nativeBefore = nativeBench ? nativeFigures() : givenNative;
  const { stepUs, handlerUs, coldStepUs, coldHandlerUs, longRunUs, warmS } = await stepFigures(isolated);
  const nativeAfter = nativeBench ? nativeFigures() : givenNative;
  await isolated.close();
  server.close();
  const page = await engine.open({ viewport: { width: 1100, height: 720 } });
  const fileClockUs = await clockStep(page);
  if (engine.can.cdp) await page.cdp.send('Performance.enable');
  const chromium = engine.can.cdp ? await chromiumCpu(engine.browser) : null;
  const roots = (await engine.pids()).map(String);
  const run = await runs(page, chromium ? chromium.cpuParts : async () => treeCpu(roots));
  await page.close();
  const bare = chromium ? await barePage(engine.browser, chromium.cpuParts) : null;
  await engine.stop();

  console.log(`${name}:`);
  console.log(`  first frame (navigation start to the first green pixel, median of 9): ${first.toFixed(0)} ms (target < 300 ms)` +
    (engine.can.firstFrame === 'after load' ? '; seen by a probe started at the load event, as WebDriver runs nothing before it' : ''));
  console.log(slowed === null
    ? '  first frame with the CPU slowed 4×: not measured, the engine\'s driver cannot slow its CPU (target < 800 ms)'
    : `  first frame with the CPU slowed 4× (median of 5): ${slowed.toFixed(0)} ms (target < 800 ms)`);
  console.log(`  one full 出す step with every view on, in the page: ${handlerUs.toFixed(1)} µs through the handler, ` +
    `${stepUs.toFixed(1)} µs through the export with the canvas copy; the first batch, while the page's code ` +
    `was still being optimised: ${coldHandlerUs.toFixed(0)} and ${coldStepUs.toFixed(0)} µs`);
  console.log(`    the page's clock moves in steps of ${fileClockUs.toFixed(1)} µs opened from a file, ${fineClockUs.toFixed(1)} µs ` +
    `served cross-origin isolated, as the step figures are taken, after ${warmS.toFixed(1)} s of untimed batches; ` +
    `ten whole batches in one interval, 最初に included less its own time, give ${longRunUs.toFixed(1)} µs a step with the canvas copy`);
  const native = (key) => (nativeBefore[key] + nativeAfter[key]) / 2;
  const nativeText = (key) => (nativeBench
    ? `${nativeBefore[key].toFixed(0)} µs just before the browser's steps and ${nativeAfter[key].toFixed(0)} µs just after`
    : `${native(key).toFixed(0)} µs`);
  const against = nativeBench ? 'their mean' : 'native';
  if (native('step'))
    console.log(`    native step: ${nativeText('step')}; browser / ${against}: ${(handlerUs / native('step')).toFixed(2)}× (target ≤ 3×)`);
  if (native('repaint'))
    console.log(`    native step with its repaint: ${nativeText('repaint')}; browser with its canvas copy / ${against}: ` +
      `${(stepUs / native('repaint')).toFixed(2)}× (target ≤ 1.5×)`);
  const moved = (key) => Math.abs(nativeBefore[key] - nativeAfter[key]) > 0.15 * native(key);
  if (nativeBench && (moved('step') || moved('repaint')))
    console.log('    the native figures before and after differ by more than 15 %: the machine\'s speed moved ' +
      'during these figures, and their ratios are not to be trusted');
  console.log(`  自動 at speed 20, 30 steps (median of 3): wall ${run.wall.toFixed(3)} s (target 3.000 s ± 1 %: ` +
    `30 pauses of 100 ms, each from its step's end, and the 30 steps), ` +
    `CPU of all browser processes ${pct(run.cpu, run.wall)} of the wall time (target < 2 %); ` +
    `the program's own code from each resume to its next pause ${pct(run.own, run.wall)}`);
  if (!chromium) return;
  const breakdown = (p, wall) => `renderer main thread ${pct(p.main, wall)}, renderer's other threads ` +
    `${pct(p.rendererOther, wall)}, GPU process ${pct(p.gpu, wall)}, browser process ${pct(p.browser, wall)}, ` +
    `other ${pct(p.other, wall)}`;
  console.log(`    by part${run.exact ? ' (per thread, from /proc)' : ' (per process, in 10 ms ticks)'}: ${breakdown(run.parts, run.wall)}`);
  console.log(`    the renderer's main thread: ${pct(run.task, run.wall)} in tasks, of which script (the program's and the page's) ` +
    `${pct(run.script, run.wall)} and style and layout ${pct(run.styleLayout, run.wall)}; the rest is the browser making and committing frames`);
  console.log(`    a bare page changing a text box and a canvas as often: ${pct(bare.bareCpu, bare.bareWall)} (${breakdown(bare.bareParts, bare.bareWall)})`);
  console.log(`    the rest beside the program's own, as on the bare page, is headless Chromium drawing each frame in software ` +
    `(GPU compositing: ${chromium.gpu}), much of which a device compositing on its GPU does not pay`);
}

for (const name of (process.env.TOLVANE_WEB_ENGINES ?? engineNames.join(' ')).split(' ').filter(Boolean))
  await figures(name);
const size = statSync(pagePath).size;
console.log(`file size: ${size} bytes = ${(size / 1048576).toFixed(2)} MiB (target ≤ 2 MB)`);
