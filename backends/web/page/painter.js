// The page's painter of the game's draw lists (records written by backends/web/canvas_painter.cpp)
// and the page's side of the game: its query, its script, its events and its output.
'use strict';

Module.ffPainter = (function () {
  const WORDS = 20;  // CanvasPainter::kWords
  const canvas = () => Module.canvas;
  let ctx = null;
  let box = {x: 0, y: 0, w: 0, h: 0};
  const sprites = new Map();  // handle -> {image, art, ready, rasters, lastSize}
  const wraps = new Map();    // text layout cache: key -> lines
  const decoder = new TextDecoder('utf-8');
  let painted = 0;

  function context() {
    if (!ctx) ctx = canvas().getContext('2d', {alpha: false});
    return ctx;
  }

  function nameSprite(handle, file) {
    const s = {image: null, art: file.endsWith('.svg'), ready: false, rasters: new Map(),
               lastKey: '', tints: new Map()};
    sprites.set(handle, s);
    if (!file) return;
    let bytes;
    try {
      bytes = FS.readFile(file);
    } catch (e) {
      console.warn('fridgefill: cannot read picture ' + file);
      return;
    }
    const type = s.art ? 'image/svg+xml' : file.endsWith('.png') ? 'image/png' : 'image/bmp';
    const url = URL.createObjectURL(new Blob([bytes], {type}));
    const image = new Image();
    image.onload = () => { s.image = image; s.ready = true; };
    image.onerror = () => console.warn('fridgefill: cannot decode picture ' + file);
    image.src = url;
  }

  // Art is drawn from a raster of the size it shows at, made once that size held for two
  // frames running (an animation that scales it draws the picture itself meanwhile).
  function pictureAt(s, w, h) {
    const key = w + 'x' + h;
    let r = s.rasters.get(key);
    if (r) return r;
    if (s.lastKey !== key || !s.art || w <= 0 || h <= 0 || w > 4096 || h > 4096) {
      s.lastKey = key;
      return s.image;
    }
    r = document.createElement('canvas');
    r.width = w;
    r.height = h;
    r.getContext('2d').drawImage(s.image, 0, 0, w, h);
    if (s.rasters.size > 16) s.rasters.delete(s.rasters.keys().next().value);
    s.rasters.set(key, r);
    return r;
  }

  // A sprite tinted by the item's colour (art takes only its alpha).
  function tinted(s, r, g, b) {
    if (s.art || (r >= 1 && g >= 1 && b >= 1)) return s.image;
    const key = r.toFixed(3) + ',' + g.toFixed(3) + ',' + b.toFixed(3);
    let t = s.tints.get(key);
    if (t) return t;
    t = document.createElement('canvas');
    t.width = s.image.naturalWidth || 1;
    t.height = s.image.naturalHeight || 1;
    const c = t.getContext('2d');
    c.drawImage(s.image, 0, 0);
    c.globalCompositeOperation = 'multiply';
    c.fillStyle = css(r, g, b, 1);
    c.fillRect(0, 0, t.width, t.height);
    c.globalCompositeOperation = 'destination-in';
    c.drawImage(s.image, 0, 0);
    if (s.tints.size > 16) s.tints.delete(s.tints.keys().next().value);
    s.tints.set(key, t);
    return t;
  }

  function channel(v) { return Math.round(Math.min(1, Math.max(0, v)) * 255); }
  function css(r, g, b, a) {
    return 'rgba(' + channel(r) + ',' + channel(g) + ',' + channel(b) + ',' +
           Math.min(1, Math.max(0, a)) + ')';
  }

  function begin(width, height, x, y, w, h) {
    const c = context();
    box = {x, y, w, h};
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.globalAlpha = 1;
    c.fillStyle = '#000';
    c.fillRect(0, 0, width, height);
  }

  // Where SDL_ttf would break `text` at `width` pixels: after the last blank that lets the
  // line fit, else inside the word; at every newline.
  function wrap(c, text, width) {
    const key = c.font + '|' + width + '|' + text;
    let lines = wraps.get(key);
    if (lines) return lines;
    lines = [];
    for (const para of text.split('\n')) {
      let line = '';
      let lastBlank = -1;
      for (const ch of para) {
        const next = line + ch;
        if (line !== '' && c.measureText(next).width > width) {
          if (lastBlank >= 0 && ch !== ' ') {
            lines.push(line.slice(0, lastBlank + 1));
            line = line.slice(lastBlank + 1) + ch;
          } else if (ch === ' ') {
            lines.push(line + ch);
            line = '';
          } else {
            lines.push(line);
            line = ch;
          }
          lastBlank = -1;
          for (let i = line.length - 1; i >= 0; --i)
            if (line[i] === ' ' || line[i] === '\t') { lastBlank = i; break; }
          continue;
        }
        line = next;
        if (ch === ' ' || ch === '\t') lastBlank = line.length - 1;
      }
      lines.push(line);
    }
    if (wraps.size > 512) wraps.clear();
    wraps.set(key, lines);
    return lines;
  }

  function pathShape(c, shape, x, y, w, h) {
    c.beginPath();
    switch (shape) {
      case 1: {  // rounded box
        const rad = Math.min(w, h) * 0.18;
        c.roundRect(x, y, w, h, rad);
        break;
      }
      case 2:  // can: its body, the ends added by paintCan
        c.ellipse(x + w / 2, y + h / 2, w / 2, h / 2, 0, 0, 2 * Math.PI);
        break;
      case 3:  // circle
        c.ellipse(x + w / 2, y + h / 2, w / 2, h / 2, 0, 0, 2 * Math.PI);
        break;
      default:
        c.rect(x, y, w, h);
    }
  }

  function lighter(v, k) { return v + (1 - v) * k; }

  function paintCan(c, x, y, w, h, r, g, b, a) {
    const e = Math.min(h * 0.12, w * 0.25);
    const cx = x + w / 2, rx = w / 2;
    c.fillStyle = css(r, g, b, a);
    c.beginPath();
    c.ellipse(cx, y + e, rx, e, 0, Math.PI, 2 * Math.PI);
    c.lineTo(x + w, y + h - e);
    c.ellipse(cx, y + h - e, rx, e, 0, 0, Math.PI);
    c.closePath();
    c.fill();
    c.fillStyle = css(1, 1, 1, a * 0.28);
    c.fillRect(x + w * 0.16, y + e, w * 0.12, h - 2 * e);
    c.fillStyle = css(0, 0, 0, a * 0.18);
    c.fillRect(x + w * 0.78, y + e, w * 0.22, h - 2 * e);
    const lr = lighter(r, 0.35), lg = lighter(g, 0.35), lb = lighter(b, 0.35);
    c.fillStyle = css(lr, lg, lb, a);
    c.beginPath();
    c.ellipse(cx, y + e, rx, e, 0, 0, 2 * Math.PI);
    c.fill();
    c.fillStyle = css(lr * 0.88, lg * 0.88, lb * 0.88, a);
    c.beginPath();
    c.ellipse(cx, y + e, rx * 0.8, e * 0.7, 0, 0, 2 * Math.PI);
    c.fill();
  }

  // Paints `count` records at `ptr` into the viewport.
  function paint(ptr, count, screenW, screenH, br, bg, bb, ba) {
    const c = context();
    const sx = box.w / screenW, sy = box.h / screenH;
    if (ba > 0) {
      c.setTransform(1, 0, 0, 1, 0, 0);
      c.globalAlpha = 1;
      c.fillStyle = css(br, bg, bb, 1);
      c.fillRect(box.x, box.y, box.w, box.h);
    }
    const f = HEAPF32, u = HEAPU32, base = ptr >> 2;
    for (let i = 0; i < count; ++i) {
      const o = base + i * WORDS;
      const head = u[o];
      const kind = head & 15, shape = (head >> 4) & 15, fillMethod = (head >> 8) & 15;
      const alignment = (head >> 12) & 15;
      const x = f[o + 1], y = f[o + 2], w = f[o + 3], h = f[o + 4], rot = f[o + 5];
      const r = f[o + 6], g = f[o + 7], b = f[o + 8], a = f[o + 9];
      const sprite = u[o + 10];
      const fill = Math.min(1, Math.max(0, f[o + 11]));
      const fontSize = u[o + 12] | 0;
      const clipX = f[o + 15], clipY = f[o + 16], clipW = f[o + 17], clipH = f[o + 18];
      if (a <= 0 || clipW <= 0 || clipH <= 0) continue;
      c.save();
      // Engine pixels onto device pixels, the clip first.
      c.setTransform(sx, 0, 0, sy, box.x, box.y);
      c.beginPath();
      c.rect(clipX, clipY, clipW, clipH);
      c.clip();
      if (rot !== 0) {
        c.translate(x + w / 2, y + h / 2);
        c.rotate(-rot * Math.PI / 180);
        c.translate(-(x + w / 2), -(y + h / 2));
      }
      const s = sprite ? sprites.get(sprite) : null;
      if (kind === 2) {  // text
        const len = u[o + 14];
        if (len > 0 && fontSize > 0) {
          const text = decoder.decode(HEAPU8.subarray(u[o + 13], u[o + 13] + len));
          paintText(c, text, fontSize, alignment, x, y, w, h, r, g, b, a, rot === 0);
        }
      } else if (s && !s.ready) {
        // the picture is still decoding: nothing yet
      } else if (kind === 1 && fill < 1 && fill > 0 && fillMethod === 2) {
        c.beginPath();
        const cx = x + w / 2, cy = y + h / 2, rad = Math.hypot(w, h);
        c.moveTo(cx, cy);
        c.arc(cx, cy, rad, -Math.PI / 2, -Math.PI / 2 + fill * 2 * Math.PI);
        c.closePath();
        c.clip();
        paintPicture(c, s, x, y, w, h, r, g, b, a, sx, sy, 0, 0, 1, 1);
      } else if (kind === 1) {
        if (fill <= 0) { c.restore(); continue; }
        let u1 = 1, v0 = 0;
        if (fillMethod === 0) u1 = fill;
        if (fillMethod === 1) v0 = 1 - fill;
        paintPicture(c, s, x, y, w, h, r, g, b, a, sx, sy, 0, v0, u1, 1);
      } else if (s) {
        paintPicture(c, s, x, y, w, h, r, g, b, a, sx, sy, 0, 0, 1, 1);
      } else if (shape === 2) {
        paintCan(c, x, y, w, h, r, g, b, a);
      } else {
        c.fillStyle = css(r, g, b, a);
        pathShape(c, shape, x, y, w, h);
        c.fill();
      }
      c.restore();
    }
    if (painted++ === 0) Module.ffFirstFrame();
  }

  // Part u0..u1 × v0..v1 of the picture (or of a plain fill) over the item's rectangle.
  function paintPicture(c, s, x, y, w, h, r, g, b, a, sx, sy, u0, v0, u1, v1) {
    const dx = x + w * u0, dy = y + h * v0, dw = w * (u1 - u0), dh = h * (v1 - v0);
    if (!s || !s.image) {
      if (s) return;  // a picture that cannot be read shows nothing
      c.fillStyle = css(r, g, b, a);
      c.fillRect(dx, dy, dw, dh);
      return;
    }
    c.globalAlpha = Math.min(1, a);
    const pw = Math.round(Math.abs(w * sx)), ph = Math.round(Math.abs(h * sy));
    const src = s.art ? pictureAt(s, pw, ph) : tinted(s, r, g, b);
    const iw = src.width || src.naturalWidth, ih = src.height || src.naturalHeight;
    if (!iw || !ih) return;
    c.drawImage(src, iw * u0, ih * v0, iw * (u1 - u0), ih * (v1 - v0), dx, dy, dw, dh);
  }

  function paintText(c, text, fontSize, alignment, x, y, w, h, r, g, b, a, straight) {
    const col = alignment % 3, row = Math.floor(alignment / 3);
    c.font = fontSize + 'px "WenQuanYi Micro Hei", "Noto Sans CJK SC", "Microsoft YaHei", ' +
             '"PingFang SC", sans-serif';
    c.textBaseline = 'top';
    c.textAlign = col === 0 ? 'left' : col === 1 ? 'center' : 'right';
    c.fillStyle = css(r, g, b, a);
    if (straight) {  // a label shows only inside its own rectangle
      c.beginPath();
      c.rect(x, y, w, h);
      c.clip();
    }
    const lines = (text.indexOf('\n') >= 0 || c.measureText(text).width > w)
                      ? wrap(c, text, Math.max(1, Math.floor(w))) : [text];
    const lineHeight = Math.round(fontSize * 1.2);
    const total = lines.length * lineHeight;
    let top = row === 0 ? y : row === 1 ? y + (h - total) / 2 : y + h - total;
    const left = col === 0 ? x : col === 1 ? x + w / 2 : x + w;
    for (const line of lines) {
      c.fillText(line.replace(/[ \t]+$/, ''), left, top + (lineHeight - fontSize) / 2);
      top += lineHeight;
    }
  }

  return {begin, paint, nameSprite};
})();
