// The page's half of the browser backend: makes the elements the program asks for, fits the
// form to the window, passes DOM events to the program's exports and shows its pixels.
'use strict';

var Module = { print() {}, printErr(e) { console.warn(e); } };

var Tolvane = (() => {
  const fitted = [1, 1.25, 1.5, 2, 2.5, 3];
  // The design's kinds, in the order of window::Kind.
  const Label = 0, Button = 1, CheckBox = 2, ComboBox = 3, TextBox = 4, PictureBox = 5;
  const byId = (id) => document.getElementById(id);
  const stage = byId('stage');
  const form = byId('Form1');
  const canvases = {}, contexts = {};
  let formW = 630, formH = 541, fit = 1, device = 0, ready = false, ended = false;
  let wakeSleep = null;
  // A task as soon as the browser can run one, without the clamping of timers.
  const channel = new MessageChannel();
  let nudged = null;
  channel.port1.onmessage = () => { const f = nudged; nudged = null; if (f) f(); };
  const nudge = (f) => { nudged = f; channel.port2.postMessage(0); };

  // Nothing reaches the program before it is up or after 終了.
  const call = (name, ...args) => { if (ready && !ended) Module[name](...args); };

  const rgb = (v) => '#' + (v & 0xFFFFFF).toString(16).padStart(6, '0');

  function fittedRatio() {
    const vw = document.documentElement.clientWidth, vh = document.documentElement.clientHeight;
    let best = 1;
    for (const r of fitted) if (formW * r <= vw && formH * r <= vh) best = r;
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
    device = fit * window.devicePixelRatio;
    call('_tolvane_ratio', device);
  }

  function watchDensity() {
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`)
      .addEventListener('change', () => { refit(); watchDensity(); }, { once: true });
  }

  // Mouse, finger and pen alike; the board keeps the pointer until it is released.
  function watchBoard(canvas) {
    const send = (kind, e) => {
      if (!e.isPrimary) return;
      const r = canvas.getBoundingClientRect();
      call('_tolvane_pointer', kind, (e.clientX - r.left) * canvas.dataset.w / r.width,
        (e.clientY - r.top) * canvas.dataset.h / r.height);
    };
    canvas.addEventListener('pointerdown', (e) => {
      if (!e.isPrimary) return;
      canvas.setPointerCapture(e.pointerId);
      canvas.parentElement.focus({ preventScroll: true });
      e.preventDefault();
      send(0, e);
    });
    canvas.addEventListener('pointermove', (e) => send(1, e));
    canvas.addEventListener('pointerup', (e) => send(2, e));
    // A cancelled touch (the browser took it) ends the drag where it was.
    canvas.addEventListener('pointercancel', (e) => send(2, e));
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  }

  function control(c) {
    let el;
    const parent = c.inBoard ? byId('kokuban') : form;
    // In the board, places count from its client area, inside its border and padding.
    const inset = c.inBoard ? 1 : 0;
    switch (c.kind) {
      case Label:
        el = document.createElement('div');
        el.className = 'label';
        el.textContent = c.caption;
        break;
      case Button:
        el = document.createElement('button');
        el.type = 'button';
        el.textContent = c.caption;
        el.addEventListener('click', () => call('_tolvane_click', c.index));
        break;
      case CheckBox: {
        el = document.createElement('label');
        el.className = 'check';
        const box = document.createElement('input');
        box.type = 'checkbox';
        box.id = c.name;
        box.checked = c.value !== 0;
        if (c.aria) box.setAttribute('aria-label', c.aria);
        if (c.tabIndex > 0) box.tabIndex = c.tabIndex;
        box.addEventListener('click', () => call('_tolvane_check', c.index, box.checked ? 1 : 0));
        const text = document.createElement('span');
        text.textContent = c.caption;
        el.append(box, text);
        break;
      }
      case ComboBox: {
        el = document.createElement('input');
        el.type = 'text';
        el.setAttribute('list', c.name + 'List');
        el.autocomplete = 'off';
        el.className = 'edit';
        const list = document.createElement('datalist');
        list.id = c.name + 'List';
        form.append(list);
        break;
      }
      case TextBox:
        el = document.createElement('input');
        el.type = 'text';
        el.autocomplete = 'off';
        el.className = 'edit';
        break;
      case PictureBox: {
        el = document.createElement('div');
        el.className = 'picture';
        el.setAttribute('role', 'img');
        const canvas = document.createElement('canvas');
        canvas.dataset.w = c.width - 4;
        canvas.dataset.h = c.height - 4;
        canvas.style.width = canvas.dataset.w + 'px';
        canvas.style.height = canvas.dataset.h + 'px';
        el.append(canvas);
        canvases[c.name] = canvas;
        // Kept in main memory: the program hands over finished pixels, which a GPU-backed
        // canvas would have to upload at every step.
        contexts[c.name] = canvas.getContext('2d', { alpha: false, willReadFrequently: true });
        if (c.name === 'kokuban') watchBoard(canvas);
        break;
      }
    }
    if (c.kind === CheckBox) el.id = c.name + 'Box';
    else el.id = c.name;
    if (c.aria && c.kind !== CheckBox) el.setAttribute('aria-label', c.aria);
    if (c.tabIndex > 0 && c.kind !== CheckBox) el.tabIndex = c.tabIndex;
    const s = el.style;
    s.left = c.left + inset + 'px';
    s.top = c.top + inset + 'px';
    s.width = c.width + 'px';
    s.height = c.height + 'px';
    s.fontSize = c.fontPx + 'px';
    s.fontWeight = c.bold ? 'bold' : 'normal';
    s.fontFamily = c.designFont ? 'var(--design-font)' : 'var(--default-font)';
    if (c.kind === Button) s.backgroundColor = rgb(c.back);
    else if (c.kind === Label || c.kind === CheckBox) {
      s.color = rgb(c.fore);
      s.backgroundColor = rgb(c.back);
    }
    if (c.kind === Label) s.lineHeight = c.height + 'px';
    parent.append(el);
  }

  // A tap on a button or a check box is its click at once. Chromium may hold back the tap that
  // follows a touch drag on the board, so the page clicks on the finger's release itself and
  // drops the browser's own click of the same tap, if it comes.
  const tappable = (t) => t.closest?.('button, input[type=checkbox], label.check');
  const target = (el) => (el.matches('label.check') ? el.querySelector('input') : el);
  let tapDown = null, tapped = null;
  form.addEventListener('pointerdown', (e) => {
    tapDown = e.pointerType === 'touch' && e.isPrimary ? tappable(e.target) : null;
  });
  form.addEventListener('pointerup', (e) => {
    const el = e.pointerType === 'touch' && e.isPrimary ? tappable(e.target) : null;
    if (!el || el !== tapDown) return;
    tapDown = null;
    const t = target(el);
    if (t.disabled) return;
    tapped = { el: t, at: performance.now() };
    t.click();
  });
  form.addEventListener('click', (e) => {
    if (!e.isTrusted || !tapped) return;
    const el = tappable(e.target);
    if (el && target(el) === tapped.el && performance.now() - tapped.at < 1000) {
      e.preventDefault();
      e.stopImmediatePropagation();
      if (el === tapped.el) tapped = null;
    }
  }, true);

  window.addEventListener('resize', refit);
  watchDensity();

  return {
    control,
    speedItem(text) {
      const o = document.createElement('option');
      o.value = text;
      byId('Combo1List').append(o);
    },
    ready() {
      ready = true;
      refit();
      // The window opens with the focus on the first control of the tab order.
      const first = [...document.querySelectorAll('[tabindex]')]
        .filter((e) => e.tabIndex > 0).sort((a, b) => a.tabIndex - b.tabIndex)[0];
      if (first) first.focus({ preventScroll: true });
    },
    deviceRatio() { fit = fittedRatio(); device = fit * window.devicePixelRatio; return device; },
    fittedRatio() { return fit; },
    canvasSize(id, w, h) {
      const c = canvases[id];
      c.width = w;
      c.height = h;
    },
    put(id, bytes, x, y, w, h) {
      const data = new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, w * h * 4);
      contexts[id].putImageData(new ImageData(data, w, h), x, y);
    },
    describe(id, text) { byId(id).setAttribute('aria-description', text); },
    setEnabled(id, on) { byId(id).disabled = !on; },
    focus(id) { byId(id).focus({ preventScroll: true }); },
    hasFocus(id) { return document.activeElement === byId(id); },
    setChecked(id, on) { byId(id).checked = on; },
    value(id) { return byId(id).value; },
    setValue(id, text) { byId(id).value = text; },
    formSize(w, h) { formW = w; formH = h; refit(); },
    // The run's pause: resolves at the deadline, or soon after wake() once the call that asked
    // for it has returned, so the sleeping stack is never resumed inside another call. Timers
    // fire a millisecond or so late, so the last stretch is waited out on message events.
    sleep(ms) {
      return new Promise((resolve) => {
        const until = performance.now() + ms;
        let timer = 0, done = false;
        const finish = () => {
          if (done) return;
          done = true;
          clearTimeout(timer);
          wakeSleep = null;
          resolve();
        };
        const tick = () => {
          if (done) return;
          const left = until - performance.now();
          if (left <= 0) finish();
          else if (left > 1) timer = setTimeout(tick, left - 1);
          else nudge(tick);
        };
        wakeSleep = () => { clearTimeout(timer); timer = setTimeout(finish, 0); };
        tick();
      });
    },
    wake() { if (wakeSleep) wakeSleep(); },
    quit() {
      ended = true;
      window.close(); // closes only a tab a script opened; otherwise the notice stays
      const notice = byId('ended').content.cloneNode(true);
      document.body.replaceChildren(notice);
      byId('restart').addEventListener('click', () => location.reload());
    },
    result: '',
  };
})();

// Test and figure hooks: a picture's composed pixels hashed as the desktop's golden images are,
// and the lesson's state.
window.tolvane = {
  hash(box) { Module._tolvane_hash(['kokuban', 'hyo', 'gamen'].indexOf(box)); return Tolvane.result; },
  state() {
    Module._tolvane_state();
    return { ...JSON.parse(Tolvane.result), readout: document.getElementById('Text1')?.value };
  },
  fittedRatio: () => Tolvane.fittedRatio(),
  click: (i) => Module._tolvane_click(i),
  steps: (n) => Module._tolvane_steps(n),
  present: () => Module._tolvane_present(),
};
