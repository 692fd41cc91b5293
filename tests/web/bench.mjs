// The browser's figures, printed and never asserted: first frame, one full step, a run's CPU.
// usage: node bench.mjs [NATIVE_STEP_US [NATIVE_STEP_AND_REPAINT_US]]
import { statSync } from 'node:fs';
import { drag, launch, openPage, pagePath, waitState } from './common.mjs';

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const nativeStepUs = Number(process.argv[2]) || 0;
const nativeRepaintUs = Number(process.argv[3]) || 0;
const browser = await launch();

// Navigation start to the first frame with the board's green on its canvas.
const firsts = [];
for (let i = 0; i < 9; ++i) {
  const { context, page } = await openPage(browser);
  firsts.push(await page.evaluate(() => window.firstGreenMs));
  await context.close();
}

// Every view on, the mixed figure, as the native figure has it.
const { context, page } = await openPage(browser, { viewport: { width: 1100, height: 720 } });
for (const id of ['Check1', 'Check2', 'Check3']) await page.click(`#${id}`);
await drag(page, 'mouse', 250, 50, 355, 225);
await drag(page, 'mouse', 350, 50, 445, 225);
await drag(page, 'mouse', 540, 50, 535, 225);

// Each batch: thirty 出す from B through the exported handler, the canvas copies included;
// 最初に in between, untimed. And the same steps through the handler alone, as the native
// figure times them, what they drew shown in between, untimed.
const { withCopy, handlerOnly } = await page.evaluate(() => {
  const Susumu = 4, Command2 = 6, withCopy = [], handlerOnly = [];
  for (let b = 0; b < 15; ++b) {
    window.tolvane.click(Command2);
    const t0 = performance.now();
    for (let i = 0; i < 30; ++i) window.tolvane.click(Susumu);
    withCopy.push((performance.now() - t0) / 30);
  }
  for (let b = 0; b < 15; ++b) {
    window.tolvane.click(Command2);
    let sum = 0;
    for (let i = 0; i < 30; ++i) {
      const t0 = performance.now();
      window.tolvane.steps(1);
      sum += performance.now() - t0;
      window.tolvane.present();
    }
    handlerOnly.push(sum / 30);
  }
  return { withCopy, handlerOnly };
});
const stepUs = median(withCopy) * 1000;
const handlerUs = median(handlerOnly) * 1000;

// 自動 at speed 20 from B: thirty steps, each followed by its 100 ms pause. Its end is the
// moment ストップ is disabled again.
await page.fill('#Combo1', '20');
const cdp = await browser.newBrowserCDPSession();
const cpu = async () => (await cdp.send('SystemInfo.getProcessInfo')).processInfo
  .reduce((sum, p) => sum + p.cpuTime, 0);
const runs = [];
for (let r = 0; r < 3; ++r) {
  await page.evaluate(() => window.tolvane.click(6));
  await page.waitForTimeout(300);
  const c0 = await cpu();
  const wall = await page.evaluate(() => new Promise((resolve) => {
    const stop = document.getElementById('tomeru');
    let t0 = 0;
    new MutationObserver((_, obs) => {
      if (stop.disabled) { obs.disconnect(); resolve(performance.now() - t0); }
    }).observe(stop, { attributes: true, attributeFilter: ['disabled'] });
    t0 = performance.now();
    window.tolvane.click(2);
  }));
  await waitState(page, (s) => !s.running);
  const c1 = await cpu();
  runs.push({ wall: wall / 1000, cpu: c1 - c0 });
}
await context.close();

// The floor of this browser: a bare page that changes one text box and one canvas thirty
// times, 100 ms apart, as a run does.
const bare = await browser.newContext({ viewport: { width: 1100, height: 720 } });
const barePage = await bare.newPage();
await barePage.setContent(`<input id="t"><canvas id="c" width="597" height="397"></canvas>`);
await barePage.waitForTimeout(300);
const b0 = await cpu();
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
}));
const bareCpu = (await cpu()) - b0;
await bare.close();
await browser.close();

const run = runs.sort((a, b) => a.wall - b.wall)[1];
const size = statSync(pagePath).size;
console.log(`first frame (navigation start to the first green pixel, median of 9): ${median(firsts).toFixed(0)} ms (target < 500 ms)`);
console.log(`one full 出す step with every view on, in the page: ${handlerUs.toFixed(0)} µs through the handler, ` +
  `${stepUs.toFixed(0)} µs through the export with the canvas copy`);
if (nativeStepUs)
  console.log(`  native step: ${nativeStepUs.toFixed(0)} µs; browser / native: ${(handlerUs / nativeStepUs).toFixed(2)}× (target ≤ 3×)`);
if (nativeRepaintUs)
  console.log(`  native step with its repaint: ${nativeRepaintUs.toFixed(0)} µs; browser with its canvas copy / native: ${(stepUs / nativeRepaintUs).toFixed(2)}×`);
console.log(`自動 at speed 20, 30 steps (median of 3): wall ${run.wall.toFixed(3)} s (target 3.000 s ± 1 %), ` +
  `CPU of all browser processes ${(100 * run.cpu / run.wall).toFixed(2)} % of the wall time (target < 2 %)`);
console.log(`  a bare page changing a text box and a canvas as often: ${(100 * bareCpu / (bareWall / 1000)).toFixed(2)} % (this browser's floor)`);
console.log(`file size: ${size} bytes = ${(size / 1048576).toFixed(2)} MiB (target ≤ 2 MB)`);
