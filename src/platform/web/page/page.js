// The page's half of the browser backend: fits the form to the window, sizes the canvases in
// device pixels, passes DOM events to the program's exports and does what it asks of the page.
'use strict';

var Module = { print() {}, printErr(e) { console.warn(e); } };

var Tolvane = (() => {
  const ratios = [1, 1.25, 1.5, 2, 2.5, 3];
  const pointerTypes = { mouse: 0, touch: 1, pen: 2 };
  const byId = (id) => document.getElementById(id);
  const stage = byId('stage');
  const form = byId('Form1');
  const canvases = [...document.querySelectorAll('canvas[data-box]')]
    .sort((a, b) => a.dataset.box - b.dataset.box);
  let formW = 630, formH = 541, fit = 0, device = 0, ended = false;

  // The program runs only between its calls; after 終了 nothing reaches it any more.
  const call = (name, ...args) => { if (!ended) Module[name](...args); };

  function fittedRatio() {
    const vw = document.documentElement.clientWidth, vh = document.documentElement.clientHeight;
    let best = 1;
    for (const r of ratios) if (formW * r <= vw && formH * r <= vh) best = r;
    return best;
  }

  function refit() {
    if (ended) return;
    fit = fittedRatio();
    form.style.width = formW + 'px';
    form.style.height = formH + 'px';
    form.style.transform = fit === 1 ? '' : `scale(${fit})`;
    stage.style.width = formW * fit + 'px';
    stage.style.height = formH * fit + 'px';
    const d = fit * window.devicePixelRatio;
    if (d === device) return;
    device = d;
    for (const c of canvases) {
      // New backing stores at the new density; the program repaints them all.
      c.width = Math.round(c.dataset.w * d);
      c.height = Math.round(c.dataset.h * d);
      c.style.width = c.dataset.w + 'px';
      c.style.height = c.dataset.h + 'px';
    }
    if (Module.calledRun) call('_tolvane_ratio_changed', d);
  }

  function watchDensity() {
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`)
      .addEventListener('change', () => { refit(); watchDensity(); }, { once: true });
  }

  function pointer(kind, e) {
    if (!e.isPrimary) return;
    const c = e.currentTarget, r = c.getBoundingClientRect();
    call('_tolvane_pointer', kind, pointerTypes[e.pointerType] ?? 0,
      (e.clientX - r.left) * c.dataset.w / r.width, (e.clientY - r.top) * c.dataset.h / r.height);
  }

  const board = byId('kokuban');
  board.addEventListener('pointerdown', (e) => {
    if (e.isPrimary) board.setPointerCapture(e.pointerId);
    pointer(0, e);
    e.preventDefault();
  });
  board.addEventListener('pointermove', (e) => pointer(1, e));
  board.addEventListener('pointerup', (e) => pointer(2, e));
  board.addEventListener('pointercancel', (e) => pointer(3, e));
  window.addEventListener('resize', refit);
  watchDensity();

  return {
    bind(index, id) { byId(id).addEventListener('click', () => call('_tolvane_click', index)); },
    deviceRatio() { if (!device) refit(); return device; },
    fittedRatio() { return fit; },
    put(box, bytes, x, y, w, h) {
      if (ended) return;
      const data = new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, w * h * 4);
      canvases[box].getContext('2d').putImageData(new ImageData(data, w, h), x, y);
    },
    value(id) { return byId(id).value; },
    setText(id, text) { byId(id).value = text; },
    checked(id) { return byId(id).checked; },
    enable(id, on) { byId(id).disabled = !on; },
    formSize(w, h) { formW = w; formH = h; refit(); },
    status(json) { window.tolvaneStatus = JSON.parse(json); },
    quit() {
      ended = true;
      window.close(); // allowed only for a window a script opened; otherwise ignored
      const notice = byId('ended').content.cloneNode(true);
      document.body.replaceChildren(notice);
      byId('restart').addEventListener('click', () => location.reload());
    },
  };
})();
