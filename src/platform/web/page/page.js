// The page's half of the browser backend: makes the elements the program asks for, fits the
// form to the window, passes DOM events to the program's exports and shows its pixels.
'use strict';

var Module = { print() {}, printErr(e) { console.warn(e); } };

var Tolvane = (() => {
  // The design's kinds, in the order of window::Kind.
  const Label = 0, Button = 1, CheckBox = 2, ComboBox = 3, TextBox = 4, PictureBox = 5;
  const byId = (id) => document.getElementById(id);
  const stage = byId('stage');
  const form = byId('Form1');
  const canvases = {}, contexts = {}, pictures = [], described = {};
  // The ms between two writes of a picture's description, and each picture's last write and
  // the timer that writes it when its interval ends.
  const describeEvery = 250, describedAt = [], describeTimers = [];
  let formW = 630, formH = 541, ready = false, ended = false;
  let wakeSleep = null;
  // A task as soon as the browser can run one, without the clamping of timers.
  const channel = new MessageChannel();
  let nudged = null;
  channel.port1.onmessage = () => { const f = nudged; nudged = null; if (f) f(); };
  const nudge = (f) => { nudged = f; channel.port2.postMessage(0); };

  // Nothing reaches the program before it is up or after 終了. While a run that makes no pause
  // gives the page a turn, what the pupil does waits, as it waits in the desktop's queue, and
  // reaches the program in its order once the handler has returned or pauses.
  let breathing = false, heldCalls = 0;
  const held = [];
  const call = (name, ...args) => {
    if (breathing) {
      ++heldCalls;
      held.push(() => call(name, ...args));
    } else if (ready && !ended) {
      Module[name](...args);
    }
  };
  function serveHeld() {
    while (held.length && !breathing) held.shift()();
  }

  const rgb = (v) => '#' + (v & 0xFFFFFF).toString(16).padStart(6, '0');
  // The boxes hold what the desktop's line edits hold at most, so a page of text pasted into
  // one is cut there, not laid out and read again at a megabyte.
  const maxText = 32767;

  // The geometry, all in device pixels: the form is drawn at `ratio` device pixels per pixel of
  // its design, one of the ratios the program has glyphs for. Every element is placed and sized
  // in whole device pixels, rounded as the desktop rounds its widgets, so that no picture is ever
  // resampled; CSS pixels are only the device pixels divided by the browser's own ratio.
  let ratios = [1], wholeW = 1031, wholeH = 682, ratio = 1, dpr = 1;
  const placed = [];
  const dev = (logical) => Math.round(logical * ratio);
  const css = (devicePixels) => devicePixels / dpr + 'px';

  // The largest ratio at which the whole form, both panels open, fits the window; never below
  // the browser's own ratio (its zoom), so that zooming in never makes the form smaller.
  // WebKit zooms without changing devicePixelRatio: its CSS pixel then covers more device
  // pixels than the ratio says, and only the window's outer width, which stays in the screen's
  // own pixels, tells how many more.
  const webKit = /AppleWebKit/.test(navigator.userAgent) && !/Chrome|Chromium|Edg/.test(navigator.userAgent);
  function screenRatio() {
    const r = window.devicePixelRatio || 1;
    const zoom = webKit && window.visualViewport ? window.outerWidth / visualViewport.width : 1;
    return Math.abs(zoom - 1) > 0.01 && zoom > 0 ? r * zoom : r;
  }

  function shownRatio() {
    dpr = screenRatio();
    const el = document.documentElement;
    const fits = Math.min(Math.floor(el.clientWidth * dpr + 0.01) / wholeW,
      Math.floor(el.clientHeight * dpr + 0.01) / wholeH);
    const wanted = Math.max(fits, dpr, 1);
    return ratios.reduce((best, r) => (r <= wanted + 1e-9 ? r : best), ratios[0]);
  }

  function place(p) {
    const c = p.c, s = p.el.style;
    const left = dev(p.x + c.left), top = dev(p.y + c.top);
    s.left = css(left - p.origin(0));
    s.top = css(top - p.origin(1));
    s.width = css(c.kind === PictureBox ? dev(c.width) : dev(p.x + c.left + c.width) - left);
    s.height = css(c.kind === PictureBox ? dev(c.height) : dev(p.y + c.top + c.height) - top);
    s.fontSize = c.fontPx * ratio / dpr + 'px';
    if (c.kind === Label) s.lineHeight = s.height;
    if (c.kind === PictureBox) placeCanvas(canvases[c.name]);
  }

  // The picture inside the box's sunken border, as the desktop paints it: the border's whole
  // device pixels, then the picture's.
  const inset = () => Math.ceil(2 * ratio - 1e-9);
  function placeCanvas(canvas) {
    const s = canvas.style;
    s.left = s.top = css(inset());
    s.width = css(canvas.width);
    s.height = css(canvas.height);
  }

  function refit() {
    if (ended) return;
    ratio = shownRatio();
    call('_tolvane_ratio', ratio);
    const root = document.documentElement;
    root.style.setProperty('--u', String(ratio / dpr));
    root.style.setProperty('--frame-outer', css(Math.max(1, Math.round(ratio))));
    root.style.setProperty('--frame-inset', css(inset()));
    const w = dev(formW), h = dev(formH);
    const room = Math.floor(root.clientWidth * dpr + 0.01);
    stage.style.marginLeft = css(Math.max(0, Math.floor((room - w) / 2)));
    stage.style.width = form.style.width = css(w);
    stage.style.height = form.style.height = css(h);
    for (const p of placed) place(p);
  }

  // A control of the board is placed from the form's origin like the rest, through the board's
  // border, then counted from the board's own device corner.
  let board = null;
  function inBoardOrForm(c, el) {
    if (c.kind === PictureBox && c.name === 'kokuban') board = c;
    if (!c.inBoard) return { c, el, x: 0, y: 0, origin: () => 0 };
    const b = board, border = 2;
    return { c, el, x: b.left + border, y: b.top + border,
      origin: (axis) => dev(axis ? b.top : b.left) };
  }

  // A point of the board in its pixels, from the pointer's place on the canvas.
  function boardPoint(canvas, e) {
    const r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) * dpr / ratio, (e.clientY - r.top) * dpr / ratio];
  }

  function watchDensity() {
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`)
      .addEventListener('change', () => { refit(); watchDensity(); }, { once: true });
  }

  // Mouse, finger and pen alike. The first pointer pressed on the board drives the drag, and
  // the board keeps it until it is released; other fingers change nothing there meanwhile.
  function watchBoard(canvas) {
    let held = null; // the driving pointer and where it was last
    const send = (kind, at) => call('_tolvane_pointer', kind, ...at);
    const mine = (e) => held !== null && e.pointerId === held.id;
    canvas.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      if (held) return;
      held = { id: e.pointerId, at: boardPoint(canvas, e) };
      canvas.setPointerCapture(e.pointerId);
      canvas.parentElement.focus({ preventScroll: true });
      send(0, held.at);
    });
    canvas.addEventListener('pointermove', (e) => {
      if (held ? !mine(e) : !e.isPrimary) return;
      const at = boardPoint(canvas, e);
      if (held) held.at = at;
      send(1, at);
    });
    // A release, a cancelled touch (the browser took it) and a capture lost without either (a
    // tab opened, the system took the pointer) all end the drag where the pointer last was.
    const release = (e, at) => {
      if (!mine(e)) return;
      held = null;
      send(2, at);
    };
    canvas.addEventListener('pointerup', (e) => release(e, boardPoint(canvas, e)));
    canvas.addEventListener('pointercancel', (e) => release(e, held?.at));
    canvas.addEventListener('lostpointercapture', (e) => release(e, held?.at));
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  }

  // Each kind of the design as its page element.
  function label(c) {
    const el = document.createElement('div');
    el.className = 'label';
    el.textContent = c.caption;
    return el;
  }

  function button(c) {
    const el = document.createElement('button');
    el.type = 'button';
    caption(el, c.caption);
    el.addEventListener('click', () => call('_tolvane_click', c.index));
    return el;
  }

  function checkBox(c) {
    const el = document.createElement('label');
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
    // The box has its name; a caption the box covers ("Check4") is not read out.
    if (c.aria) text.setAttribute('aria-hidden', 'true');
    el.append(box, text);
    return el;
  }

  function textBox() {
    const el = document.createElement('input');
    el.type = 'text';
    el.maxLength = maxText;
    el.autocomplete = 'off';
    el.className = 'edit';
    return el;
  }

  function pictureBox(c) {
    const el = document.createElement('div');
    el.className = 'picture';
    // The board holds the readout and a check box, which an image may not: it is a group
    // whose description tells what it shows, and its canvas is only its pixels.
    el.setAttribute('role', c.name === 'kokuban' ? 'group' : 'img');
    const canvas = document.createElement('canvas');
    if (c.name === 'kokuban') canvas.setAttribute('aria-hidden', 'true');
    el.append(canvas);
    canvases[c.name] = canvas;
    // Kept in main memory: the program hands over finished pixels, which a GPU-backed
    // canvas would have to upload at every step.
    contexts[c.name] = canvas.getContext('2d', { alpha: false, willReadFrequently: true });
    if (c.name === 'kokuban') watchBoard(canvas);
    return el;
  }

  const makers = { [Label]: label, [Button]: button, [CheckBox]: checkBox, [ComboBox]: comboBox,
    [TextBox]: textBox, [PictureBox]: pictureBox };

  // A check box and the speed box take their name, focus and order on their inner input.
  function identify(c, el) {
    const inner = c.kind === CheckBox || c.kind === ComboBox;
    if (inner) el.id = c.name + (c.kind === CheckBox ? 'Box' : 'Frame');
    else el.id = c.name;
    const named = c.kind === ComboBox ? el.querySelector('input') : el;
    // A button whose caption is its name spaced out takes the name from the caption, less the
    // hidden spacing, so that the name matches what it shows.
    const shownName = c.kind === Button && c.caption !== c.aria && c.caption.replace(/ {2,}/g, '') === c.aria;
    if (c.aria && c.kind !== CheckBox && !shownName) named.setAttribute('aria-label', c.aria);
    if (c.tabIndex > 0 && c.kind !== CheckBox) named.tabIndex = c.tabIndex;
  }

  function colour(c, el) {
    const s = el.style;
    s.fontWeight = c.bold ? 'bold' : 'normal';
    s.fontFamily = c.designFont ? 'var(--design-font)' : 'var(--default-font)';
    if (c.kind === Button) s.backgroundColor = rgb(c.back);
    else if (c.kind === Label || c.kind === CheckBox) {
      s.color = rgb(c.fore);
      s.backgroundColor = rgb(c.back);
    }
  }

  function control(c) {
    const el = makers[c.kind](c);
    identify(c, el);
    colour(c, el);
    (c.inBoard ? byId('kokuban') : form).append(el);
    placed.push(inBoardOrForm(c, el));
    place(placed.at(-1));
  }

  // A caption's spacing ("自    動") is only its look: a screen reader reads the name it shows.
  function caption(el, text) {
    for (const part of text.split(/( {2,})/)) {
      if (!/^ {2,}$/.test(part)) { el.append(part); continue; }
      const gap = document.createElement('span');
      gap.setAttribute('aria-hidden', 'true');
      gap.textContent = part;
      el.append(gap);
    }
  }

  // The speed box as the desktop's editable combo box: a text field that takes exactly what is
  // typed, and an arrow that opens the whole list below it, whatever the text. A <datalist>
  // would not do: Chromium offers only the items that match the text already in the box.
  let speedList = null;
  function comboBox(c) {
    const box = comboParts(c);
    watchComboPointer(box);
    watchComboKeys(box);
    speedList = box.list;
    return box.frame;
  }

  // The field, its arrow and its list, with the list's state.
  function comboParts(c) {
    const frame = document.createElement('div');
    frame.className = 'combo edit';
    const input = document.createElement('input');
    input.type = 'text';
    input.id = c.name;
    input.maxLength = maxText;
    input.autocomplete = 'off';
    input.spellcheck = false;
    input.setAttribute('autocapitalize', 'off');
    input.setAttribute('autocorrect', 'off');
    input.setAttribute('role', 'combobox');
    input.setAttribute('aria-autocomplete', 'none');
    input.setAttribute('aria-expanded', 'false');
    const arrow = document.createElement('button');
    arrow.type = 'button';
    arrow.className = 'drop';
    arrow.id = c.name + 'Button';
    arrow.tabIndex = -1;
    arrow.setAttribute('aria-label', c.aria ? c.aria + 'の一覧' : '一覧');
    arrow.setAttribute('aria-expanded', 'false');
    const list = document.createElement('div');
    list.id = c.name + 'List';
    list.className = 'comboList';
    list.setAttribute('role', 'listbox');
    list.setAttribute('aria-label', c.aria || c.name);
    list.hidden = true;
    list.style.fontFamily = c.designFont ? 'var(--design-font)' : 'var(--default-font)';
    input.setAttribute('aria-controls', list.id);
    arrow.setAttribute('aria-controls', list.id);
    frame.append(input, arrow);
    document.body.append(list);
    return { c, frame, input, arrow, list, active: -1,
      options: () => [...list.children], isOpen: () => !list.hidden };
  }

  function highlight(box, i) {
    box.options().forEach((o, k) => o.setAttribute('aria-selected', k === i ? 'true' : 'false'));
    box.active = i;
    if (i >= 0) box.input.setAttribute('aria-activedescendant', box.options()[i].id);
    else box.input.removeAttribute('aria-activedescendant');
  }

  // Below the box at the form's scale, or above it when the window has no room below.
  function placeList({ c, frame, list }) {
    const r = frame.getBoundingClientRect();
    list.style.minWidth = css(dev(c.width));
    list.style.fontSize = c.fontPx * ratio / dpr + 'px';
    list.style.lineHeight = (c.fontPx + 3) * ratio / dpr + 'px';
    const h = list.offsetHeight;
    const below = r.bottom + h <= document.documentElement.clientHeight || r.top < h;
    list.style.left = r.left + window.scrollX + 'px';
    list.style.top = (below ? r.bottom : r.top - h) + window.scrollY + 'px';
  }

  function openList(box) {
    if (box.isOpen()) return;
    box.list.hidden = false;
    box.input.setAttribute('aria-expanded', 'true');
    box.arrow.setAttribute('aria-expanded', 'true');
    placeList(box);
    // The item showing in the box is the current one, as on the desktop.
    const at = box.options().findIndex((o) => o.textContent === box.input.value);
    highlight(box, at >= 0 ? at : Math.max(box.active, 0));
  }

  function closeList(box) {
    if (!box.isOpen()) return;
    box.list.hidden = true;
    box.input.setAttribute('aria-expanded', 'false');
    box.arrow.setAttribute('aria-expanded', 'false');
    box.input.removeAttribute('aria-activedescendant');
  }

  function choose(box, i) {
    closeList(box);
    if (i < 0) return;
    const input = box.input;
    input.value = box.options()[i].textContent;
    input.focus({ preventScroll: true });
    input.setSelectionRange(input.value.length, input.value.length);
    input.dispatchEvent(new Event('input', { bubbles: true }));
    input.dispatchEvent(new Event('change', { bubbles: true }));
  }

  function watchComboPointer(box) {
    const { input, arrow, list } = box;
    const optionAt = (e) => box.options().indexOf(e.target.closest?.('[role=option]'));
    const toggle = () => {
      input.focus({ preventScroll: true });
      if (box.isOpen()) closeList(box); else openList(box);
    };
    // The focus stays in the box: a press on the arrow or the list neither moves it nor blurs.
    arrow.addEventListener('mousedown', (e) => e.preventDefault());
    list.addEventListener('mousedown', (e) => e.preventDefault());
    // The list opens on the press, as on the desktop, for mouse, finger and pen alike.
    arrow.addEventListener('pointerdown', (e) => { if (e.button === 0) toggle(); });
    // A click without a press before it (a screen reader's) works the arrow too.
    arrow.addEventListener('click', (e) => { if (e.detail === 0) toggle(); });
    list.addEventListener('pointermove', (e) => {
      const i = optionAt(e);
      if (i >= 0 && i !== box.active) highlight(box, i);
    });
    list.addEventListener('pointerdown', (e) => e.preventDefault());
    // Chosen on the release, so a finger's tap chooses at once, whenever the browser clicks.
    list.addEventListener('pointerup', (e) => choose(box, optionAt(e)));
    list.addEventListener('click', (e) => { if (box.isOpen()) choose(box, optionAt(e)); });
    // A press anywhere else closes the list and goes on to what it pressed.
    document.addEventListener('pointerdown', (e) => {
      if (box.isOpen() && !list.contains(e.target) && e.target !== arrow) closeList(box);
    }, true);
    input.addEventListener('blur', () => closeList(box));
    window.addEventListener('resize', () => closeList(box));
  }

  // The desktop's keys: the arrows, Home, End and the pages move in the open list, Enter
  // chooses, Escape, F4 and Tab close it; Down, Alt+Up and F4 open it.
  function watchComboKeys(box) {
    box.input.addEventListener('keydown', (e) => {
      const n = box.options().length;
      const key = e.key;
      if (!box.isOpen()) {
        if (key === 'ArrowDown' || (e.altKey && key === 'ArrowUp') || key === 'F4') {
          e.preventDefault();
          openList(box);
        }
        return;
      }
      if (e.altKey && (key === 'ArrowUp' || key === 'ArrowDown')) closeList(box);
      else if (key === 'ArrowDown') highlight(box, Math.min(box.active + 1, n - 1));
      else if (key === 'ArrowUp') highlight(box, Math.max(box.active - 1, 0));
      else if (key === 'Home' || key === 'PageUp') highlight(box, 0);
      else if (key === 'End' || key === 'PageDown') highlight(box, n - 1);
      else if (key === 'Enter') choose(box, box.active);
      else if (key === 'Escape' || key === 'F4') closeList(box);
      else if (key === 'Tab') { closeList(box); return; }
      else return;
      e.preventDefault();
    });
  }

  watchTaps();
  watchHeldKeys();

  // A tap of any finger on a button or a check box is its click at once: Chromium may hold back
  // the tap that follows a touch drag on the board, and clicks for no finger but the first, so
  // the page clicks on the finger's release itself. The browser's own click of that same touch,
  // if it comes, is dropped; every other press (the mouse, a pen, a key) counts as it is.
  // The speed box's arrow opens on the press instead.
  function watchTaps() {
    const tappable = (t) => t.closest?.('button:not(.drop), input[type=checkbox], label.check');
    const target = (el) => (el.matches('label.check') ? el.querySelector('input') : el);
    const pressed = new Map(); // a finger's pointer id, and what it pressed
    let tapped = null;
    form.addEventListener('pointerdown', (e) => {
      if (e.pointerType === 'touch') pressed.set(e.pointerId, tappable(e.target));
    });
    form.addEventListener('pointercancel', (e) => pressed.delete(e.pointerId));
    form.addEventListener('pointerup', (e) => {
      const el = pressed.get(e.pointerId);
      pressed.delete(e.pointerId);
      if (e.pointerType !== 'touch' || !el) return;
      // A finger keeps its element to the end, so where it was lifted tells a tap from a swipe.
      // Only then is the place looked up: a lookup lays the page out first.
      const over = document.elementFromPoint(e.clientX, e.clientY);
      if (!over || tappable(over) !== el) return;
      const t = target(el);
      if (t.disabled) return;
      tapped = { el: t, id: e.pointerId, x: e.clientX, y: e.clientY, at: performance.now() };
      t.click();
    });
    // A click names the pointer that made it; a browser whose click does not (older Safari)
    // gives it the tap's own place, soon after the tap.
    const ofTap = (e) => (e instanceof PointerEvent
      ? e.pointerType === 'touch' && e.pointerId === tapped.id
      : e.clientX === tapped.x && e.clientY === tapped.y && performance.now() - tapped.at < 1000);
    form.addEventListener('click', (e) => {
      if (!e.isTrusted || !tapped || !ofTap(e)) return;
      const el = tappable(e.target);
      if (!el || target(el) !== tapped.el) return;
      tapped = null;
      e.preventDefault();
      e.stopImmediatePropagation();
    }, true);
  }

  // A held key presses a button or ticks a box once: its repeats are dropped, also on the
  // control the press moved the focus to (自動 gives it to ストップ).
  function watchHeldKeys() {
    document.addEventListener('keydown', (e) => {
      if (e.repeat && e.target.closest?.('button, input[type=checkbox]')) e.preventDefault();
    }, true);
  }

  // How often each box has been edited: the program reads a box's text again only when this
  // has moved, so a long text pasted into one is not converted at every step.
  const edits = {};
  const edited = (id) => {
    if (breathing) held.push(() => edited(id));
    else edits[id] = (edits[id] ?? 0) + 1;
  };
  document.addEventListener('input', (e) => {
    edited(e.target.id);
    inShortNodes(e);
  }, true);
  document.addEventListener('compositionend', inShortNodes, true);
  // Chromium keeps a long paste as one text node, and while the box has the focus every
  // layout and hit test then walks all of it for the caret; the same text written by the page
  // is held in short nodes. The caret and selection stay where the edit left them; a text
  // still being composed is left to the input method.
  const longText = 1024;
  function inShortNodes(e) {
    const box = e.target;
    if (e.isComposing || !(box instanceof HTMLInputElement) || box.value.length <= longText) return;
    const { value, selectionStart, selectionEnd, selectionDirection } = box;
    box.value = '';
    box.value = value;
    box.setSelectionRange(selectionStart, selectionEnd, selectionDirection);
  }

  // Without WebAssembly (an old browser, or a policy that refuses to compile it) the page says
  // what is missing instead of staying empty. The probe is a module of one memory.copy, as the
  // program copies its rows with the bulk memory operations.
  const probe = [0, 0x61, 0x73, 0x6d, 1, 0, 0, 0, 1, 4, 1, 0x60, 0, 0, 3, 2, 1, 0, 5, 3, 1, 0, 1,
    0x0a, 0x0e, 1, 0x0c, 0, 0x41, 0, 0x41, 0, 0x41, 0, 0xfc, 0x0a, 0, 0, 0x0b];
  function webAssemblyRuns() {
    try {
      return new WebAssembly.Module(new Uint8Array(probe)) !== null;
    } catch {
      return false;
    }
  }
  if (!webAssemblyRuns()) {
    ended = true;
    document.body.replaceChildren(byId('refused').content.cloneNode(true));
  }

  // The readout's distance is told once it has settled, at the end of a step or of a run,
  // not at each of a run's steps.
  const spoken = document.createElement('div');
  spoken.className = 'spoken';
  spoken.setAttribute('aria-live', 'polite');
  document.body.append(spoken);
  // One timer waits out the rest: setting it anew at each of a run's steps would cost each
  // step two timer calls.
  const rest = 400;
  let settle = 0, heard = '', heardAt = 0;
  function speak() {
    const left = heardAt + rest - performance.now();
    if (left > 0) {
      settle = setTimeout(speak, left);
      return;
    }
    settle = 0;
    spoken.textContent = `距離 x ${heard.trim()} cm`;
  }
  function announce(text) {
    heard = text;
    heardAt = performance.now();
    if (!settle) settle = setTimeout(speak, rest);
  }

  window.addEventListener('resize', refit);
  watchDensity();

  return {
    control,
    speedItem(text) {
      const o = document.createElement('div');
      o.setAttribute('role', 'option');
      o.setAttribute('aria-selected', 'false');
      o.id = `${speedList.id}Item${speedList.children.length}`;
      o.textContent = text;
      speedList.append(o);
    },
    ready() {
      ready = true;
      refit();
      // The window opens with the focus on the first control of the tab order.
      const first = [...document.querySelectorAll('[tabindex]')]
        .filter((e) => e.tabIndex > 0).sort((a, b) => a.tabIndex - b.tabIndex)[0];
      if (first) first.focus({ preventScroll: true });
    },
    // The program's baked ratios, and the form's whole size with both panels, which the fit
    // is taken for so that it holds while the panels open and close.
    limits(baked, w, h) { ratios = baked; wholeW = w; wholeH = h; },
    deviceRatio() { ratio = shownRatio(); return ratio; },
    fittedRatio() { return ratio / dpr; },
    screenRatio,
    canvasSize(box, id, w, h) {
      const c = canvases[id];
      c.width = w;
      c.height = h;
      placeCanvas(c);
      pictures[box] = { context: contexts[id], image: null };
    },
    // The ImageData views the program's image where it lies, its pixels already in the canvas's
    // byte order; it is made again only when the image moves or the heap grows, which leaves the
    // old view empty.
    put(box, memory, at, width, height, x, y, w, h) {
      const p = pictures[box];
      const heap = memory.buffer;
      if (!p.image || p.heap !== heap || p.at !== at || p.image.width !== width || p.image.height !== height) {
        p.image = new ImageData(new Uint8ClampedArray(heap, at, width * height * 4), width, height);
        p.heap = heap;
        p.at = at;
      }
      p.context.putImageData(p.image, 0, 0, x, y, w, h);
    },
    // Whether a picture's new description may be written now: at once after describeEvery
    // without a write; else the page asks for the last one when that interval ends.
    mayDescribe(box) {
      if (describeTimers[box]) return 0;
      const now = performance.now();
      if (now - (describedAt[box] ?? -Infinity) >= describeEvery) {
        describedAt[box] = now;
        return 1;
      }
      describeTimers[box] = setTimeout(() => {
        describeTimers[box] = 0;
        describedAt[box] = performance.now();
        if (ready && !ended) Module._tolvane_describe(box);
      }, describedAt[box] + describeEvery - now);
      return 0;
    },
    // A write of what an element already holds is left out: it would still cost a style
    // recalculation, and a step repeats several (ストップ enabled, the same description). Only
    // the page writes the descriptions, so the last one written is what each element holds.
    describe(id, text) {
      if (described[id] === text) return;
      described[id] = text;
      byId(id).setAttribute('aria-description', text);
    },
    setEnabled(id, on) { const el = byId(id); if (el.disabled === on) el.disabled = !on; },
    focus(id) { byId(id).focus({ preventScroll: true }); },
    hasFocus(id) { return document.activeElement === byId(id); },
    setChecked(id, on) { const el = byId(id); if (el.checked !== on) el.checked = on; },
    value(id) { return byId(id).value; },
    edits(id) { return edits[id] ?? 0; },
    // The same text written again would also move the caret of a pupil typing in the box.
    setValue(id, text) {
      const el = byId(id);
      if (el.value === text) return;
      el.value = text;
      if (id === 'Text1' && ready) announce(text);
    },
    formSize(w, h) { formW = w; formH = h; refit(); },
    // The run's pause: resolves at the deadline (a performance.now() time), or soon after
    // wake() once the call that asked for it has returned, so the sleeping stack is never
    // resumed inside another call. Timers fire up to a millisecond late and take whole
    // milliseconds, so the timer aims half a millisecond early and the rest, if any, is waited
    // out on message events. A timer under a millisecond would be a zero timer, and a chain of
    // those is clamped to 4 ms.
    sleepUntil(until) {
      queueMicrotask(serveHeld);
      return new Promise((resolve) => {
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
          else if (left >= 1.5) timer = setTimeout(tick, Math.floor(left - 0.5));
          else nudge(tick);
        };
        wakeSleep = () => { clearTimeout(timer); timer = setTimeout(finish, 0); };
        tick();
      });
    },
    wake() { if (wakeSleep) wakeSleep(); },
    // A turn for the page in a run that makes no pause: a task of its own, after the input and
    // the frame the browser has waiting.
    breathe() {
      breathing = true;
      return new Promise((resolve) => nudge(() => { breathing = false; resolve(); }));
    },
    // Once the program's stack has returned to the page; only what waited is served, so a call
    // that held nothing back queues nothing.
    served() { if (held.length) queueMicrotask(serveHeld); },
    quit() {
      // The tab stays open, whoever opened it: the notice offers to start again.
      ended = true;
      const notice = byId('ended').content.cloneNode(true);
      document.body.replaceChildren(notice);
      byId('restart').addEventListener('click', () => location.reload());
    },
    // How many of the pupil's calls have waited for a run, for the tests.
    heldCalls: () => heldCalls,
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
  heldCalls: () => Tolvane.heldCalls(),
  fittedRatio: () => Tolvane.fittedRatio(),
  screenRatio: () => Tolvane.screenRatio(),
  click: (i) => Module._tolvane_click(i),
  steps: (n) => Module._tolvane_steps(n),
  present: () => Module._tolvane_present(),
};
