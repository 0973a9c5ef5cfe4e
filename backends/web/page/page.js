// The page's side of the game: the query as the game's parameters, the script fetched before
// the game starts, the canvas sized to the window, the page's events, and the output.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  Module.canvas = canvas;
  const problemBox = document.getElementById('problem');
  const api = window.fridgefill = window.fridgefill || {};
  api.ready = false;
  api.exitCode = undefined;
  api.output = undefined;

  // Every parameter goes to the game as "name=value"; it says which it does not take.
  const query = new URLSearchParams(location.search);
  Module.arguments = [];
  let scriptUrl = null;
  for (const [name, value] of query) {
    Module.arguments.push(name + '=' + value);
    if (name === 'script') scriptUrl = value;
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir('/page');
    if (scriptUrl === null) return;
    addRunDependency('script');
    fetch(scriptUrl, {cache: 'no-store'})
        .then(r => {
          if (!r.ok) throw new Error('HTTP ' + r.status);
          return r.arrayBuffer();
        })
        .then(bytes => FS.writeFile('/page/script', new Uint8Array(bytes)))
        .catch(e => FS.writeFile('/page/script.problem', String(e.message || e)))
        .finally(() => removeRunDependency('script'));
  });

  Module.ffOutput = line => console.log(line);
  Module.ffReport = text => {
    console.error('fridgefill: ' + text);
    problemBox.textContent = text;
    problemBox.hidden = false;
  };
  Module.ffScriptEnded = (status, output) => {
    api.output = output;
    api.exitCode = status;
  };
  Module.ffFirstFrame = () => {
    api.firstFrameMs = performance.now();
    api.ready = true;
  };
  Module.print = text => console.log(text);
  Module.printErr = text => console.warn(text);

  api.pagePoint = (x, y) => {
    const out = Module._malloc(8);
    Module._ff_page_point(x, y, out);
    const p = {x: HEAPF32[out >> 2], y: HEAPF32[(out >> 2) + 1]};
    Module._free(out);
    return p;
  };
  api.resetStats = () => Module._ff_stats_reset();
  api.stats = () => {
    const s = JSON.parse(UTF8ToString(Module._ff_stats()));
    s.firstFrameMs = api.firstFrameMs;
    return s;
  };

  // The canvas fills the window at the device's pixel ratio.
  function fit() {
    const dpr = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(canvas.clientWidth * dpr));
    const h = Math.max(1, Math.round(canvas.clientHeight * dpr));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
  }
  fit();
  window.addEventListener('resize', fit);

  const started = () => typeof Module._ff_mouse === 'function' && api.ready;
  const local = e => {
    const r = canvas.getBoundingClientRect();
    return [e.clientX - r.left, e.clientY - r.top];
  };
  canvas.addEventListener('mousedown', e => {
    if (e.button !== 0 || !started()) return;
    Module._ff_mouse(1, ...local(e));
  });
  window.addEventListener('mouseup', e => {
    if (e.button === 0 && started()) Module._ff_mouse(0, ...local(e));
  });
  window.addEventListener('mousemove', e => {
    if (started()) Module._ff_mouse_move(e.movementX, e.movementY);
  });
  const touches = (e, phase) => {
    e.preventDefault();  // no mouse copies of the touch
    if (!started()) return;
    for (const t of e.changedTouches) Module._ff_touch(phase, t.identifier, ...local(t));
  };
  // Where each finger was last, for its movement.
  const fingers = new Map();
  canvas.addEventListener('touchstart', e => {
    for (const t of e.changedTouches) fingers.set(t.identifier, [t.clientX, t.clientY]);
    touches(e, 0);
  }, {passive: false});
  const lift = e => {
    for (const t of e.changedTouches) fingers.delete(t.identifier);
    touches(e, 1);
  };
  canvas.addEventListener('touchend', lift, {passive: false});
  canvas.addEventListener('touchcancel', lift, {passive: false});
  canvas.addEventListener('touchmove', e => {
    e.preventDefault();
    for (const t of e.changedTouches) {
      const was = fingers.get(t.identifier);
      if (!was) continue;
      fingers.set(t.identifier, [t.clientX, t.clientY]);
      if (started()) Module._ff_touch_move(t.identifier, t.clientX - was[0], t.clientY - was[1]);
    }
  }, {passive: false});

  const keyOf = k => k === 'ArrowLeft' ? 0 : k === 'ArrowRight' ? 1 :
                     k === 'Escape' || k === 'GoBack' || k === 'BrowserBack' ? 2 : 3;
  window.addEventListener('keydown', e => {
    if (!started()) return;
    const k = keyOf(e.key);
    if (k === 3) return;
    e.preventDefault();
    Module._ff_key(k, 1, e.repeat ? 1 : 0);
  });
  window.addEventListener('keyup', e => {
    const k = keyOf(e.key);
    if (k !== 3 && started()) Module._ff_key(k, 0, 0);
  });

  // The browser's back is the back key: the page keeps one entry of its own to come back to.
  history.pushState({fridgefill: true}, '');
  window.addEventListener('popstate', () => {
    history.pushState({fridgefill: true}, '');
    if (!started()) return;
    Module._ff_key(2, 1, 0);
    Module._ff_key(2, 0, 0);
  });
  // A hidden page or one that lost the focus is a lost focus.
  document.addEventListener('visibilitychange', () => {
    if (started()) Module._ff_focus(document.hidden ? 0 : 1);
  });
  window.addEventListener('blur', () => started() && Module._ff_focus(0));
  window.addEventListener('focus', () => started() && Module._ff_focus(1));
})();
