// The desktop program on a private Xvfb screen: driven by xdotool, its controls read from its
// accessibility tree, its pictures from the X screen.
import { execFile, spawn } from 'node:child_process';
import { dirname, join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { startXvfb } from './engines.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const desktopPath = resolve(process.env.TOLVANE_DESKTOP ??
  join(process.env.TOLVANE_BUILD_DIR ?? join(here, '../../build'), 'src/tolvane'));

const run = (file, args, env, encoding = 'utf8') => new Promise((ok, fail) =>
  execFile(file, args, { env: { ...process.env, ...env }, encoding, maxBuffer: 64 << 20 },
    (e, out) => (e ? fail(e) : ok(out))));

const xdoKeys = { Control: 'ctrl', Alt: 'alt', Shift: 'shift', Enter: 'Return', Escape: 'Escape',
  Tab: 'Tab', Backspace: 'BackSpace', Delete: 'Delete', Space: 'space', Home: 'Home', End: 'End',
  ArrowUp: 'Up', ArrowDown: 'Down', ArrowLeft: 'Left', ArrowRight: 'Right' };
const xdoCombo = (combo) => combo.split('+').map((k) => xdoKeys[k] ?? k.toLowerCase()).join('+');

// The program at Qt scale `scale`; its window's place, its controls and its screen pixels.
export async function startDesktop(scale) {
  const x = await startXvfb('2600x1600x24');
  const env = { DISPLAY: x.display };
  const helper = spawn('dbus-run-session', ['--', '/usr/bin/python3', join(here, 'desktop_state.py'),
    desktopPath, String(scale)], { env: { ...process.env, ...env }, stdio: ['pipe', 'pipe', 'ignore'] });
  const waiting = [];
  // Qt reports places in logical pixels: on the screen they are `scale` times as many.
  const onScreen = (box) => box.map((v) => v * scale);
  // The accessibility registry, started by the bus, shares the helper's output: its lines are
  // not answers.
  createInterface({ input: helper.stdout }).on('line', (line) => {
    if (line.startsWith('# ')) console.log(line);
    if (!line.startsWith('{')) return;
    const t = JSON.parse(line);
    const w = waiting.shift();
    if (t.error) w?.reject(new Error(t.error));
    else w?.resolve({ window: onScreen(t.window), controls: t.controls.map((c) => ({ ...c, box: onScreen(c.box) })) });
  });
  const ended = new Promise((r) => helper.once('exit', r));
  const tree = () => new Promise((resolve, reject) => {
    waiting.push({ resolve, reject });
    helper.stdin.write('\n', (e) => e && reject(e));
    ended.then(() => reject(new Error('the desktop program ended')));
  });
  const xdo = (...args) => run('xdotool', args, env);
  return {
    scale, tree,
    mouseMove: (px, py) => xdo('mousemove', String(Math.round(px)), String(Math.round(py))),
    mouseDown: () => xdo('mousedown', '1'),
    mouseUp: () => xdo('mouseup', '1'),
    key: (combo) => xdo('key', '--clearmodifiers', xdoCombo(combo)),
    type: (text) => xdo('type', '--delay', '1', '--', text),
    // The screen's pixels in a rectangle, as rows of RGB bytes.
    grab: ({ x: gx, y: gy, width, height }) => run('import', ['-display', x.display, '-window', 'root',
      '-crop', `${width}x${height}+${gx}+${gy}`, '+repage', '-depth', '8', 'rgb:-'], {}, 'buffer'),
    async stop() {
      helper.stdin.end();
      await Promise.race([ended, new Promise((r) => setTimeout(r, 3000))]);
      helper.kill();
      await x.stop();
    },
  };
}
