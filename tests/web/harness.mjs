// What the browser tests share: a static server for the web build and the scenario scripts,
// Chromium through playwright-core, the two screens the page is played on, and helpers that read
// tests/scripts/ as the headless scenario test does.
import { createServer } from 'node:http';
import {
  createReadStream,
  existsSync,
  mkdirSync,
  readFileSync,
  readdirSync,
  statSync,
} from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
export const repoRoot = resolve(here, '..', '..');
export const scriptsDir = join(repoRoot, 'tests', 'scripts');
export const webDir = resolve(repoRoot, process.env.FF_WEB_DIR || join('build', 'web'));
export const shotsDir = join(repoRoot, 'build', 'web-test');
export const chromiumPath = process.env.FF_CHROMIUM || '/usr/bin/chromium';

const kMime = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.ico': 'image/x-icon',
  '.wav': 'audio/wav',
  '.ogg': 'audio/ogg',
  '.mp3': 'audio/mpeg',
  '.txt': 'text/plain; charset=utf-8',
  '.script': 'text/plain; charset=utf-8',
  '.out': 'text/plain; charset=utf-8',
  '.map': 'application/json; charset=utf-8',
};

export function mimeOf(file) {
  return kMime[extname(file).toLowerCase()] || 'application/octet-stream';
}

// The file under `root` a URL path names, or null for one outside it.
function fileUnder(root, urlPath) {
  let rel;
  try {
    rel = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  const file = normalize(join(root, rel));
  if (file !== root && !file.startsWith(root + sep)) return null;
  return file;
}

/// Serves the web build at / and tests/scripts/ at /scripts/ on 127.0.0.1, a free port.
export async function startServer() {
  const server = createServer((req, res) => {
    const path = new URL(req.url, 'http://127.0.0.1').pathname;
    if (path === '/favicon.ico') {
      // The page has none; an empty answer keeps a 404 out of the console's errors.
      res.writeHead(204);
      res.end();
      return;
    }
    const [root, rest] = path.startsWith('/scripts/')
      ? [scriptsDir, path.slice('/scripts'.length)]
      : [webDir, path === '/' ? '/index.html' : path];
    const file = fileUnder(root, rest);
    let st = null;
    try {
      st = file && statSync(file);
    } catch {
      st = null;
    }
    if (!st || !st.isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end(`not found: ${path}\n`);
      return;
    }
    res.writeHead(200, {
      'Content-Type': mimeOf(file),
      'Content-Length': st.size,
      'Cache-Control': 'no-store',
    });
    if (req.method === 'HEAD') return res.end();
    createReadStream(file).pipe(res);
  });
  await new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(0, '127.0.0.1', ok);
  });
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}`,
    close: () => new Promise((ok) => server.close(ok)),
  };
}

/// Checks that everything the tests need is here; throws a message saying what to do if not.
export function checkTools() {
  const missing = [];
  if (!existsSync(chromiumPath))
    missing.push(`no Chromium at ${chromiumPath} (scripts/setup.sh installs Debian's chromium)`);
  let playwright = null;
  try {
    playwright = createRequire(join(here, 'package.json'))('playwright-core');
  } catch {
    missing.push(
      'playwright-core is not installed: run `npm ci` in tests/web (make web-test does)',
    );
  }
  for (const f of ['index.html', 'fridgefill.js', 'fridgefill.wasm', 'fridgefill.data'])
    if (!existsSync(join(webDir, f)))
      missing.push(`the web build lacks ${join(webDir, f)} (make web, or set FF_WEB_DIR)`);
  if (missing.length) throw new Error(`the browser tests cannot run:\n  ${missing.join('\n  ')}`);
  return playwright;
}

export async function launchBrowser() {
  const { chromium } = checkTools();
  return chromium.launch({
    executablePath: chromiumPath,
    args: [
      '--headless',
      '--no-sandbox',
      '--enable-unsafe-swiftshader',
      '--use-angle=swiftshader',
      '--autoplay-policy=no-user-gesture-required',
    ],
  });
}

/// The two screens: a desktop window played with the mouse, a phone played by touch.
export const profiles = {
  desktop: {
    name: 'desktop',
    shots: join(shotsDir, 'desktop'),
    context: { viewport: { width: 540, height: 960 } },
    tap: (page, x, y) => page.mouse.click(x, y),
  },
  phone: {
    name: 'phone',
    shots: shotsDir,
    context: {
      viewport: { width: 390, height: 844 },
      deviceScaleFactor: 3,
      isMobile: true,
      hasTouch: true,
    },
    tap: (page, x, y) => page.touchscreen.tap(x, y),
  },
};

/// A page in a fresh context, with its console and uncaught errors collected.
export async function openPage(browser, profile) {
  const context = await browser.newContext(profile.context);
  const page = await context.newPage();
  const seen = { logs: [], errors: [], pageErrors: [] };
  page.on('console', (m) => {
    if (m.type() === 'log') seen.logs.push(m.text());
    else if (m.type() === 'error') seen.errors.push(m.text());
  });
  page.on('pageerror', (e) => seen.pageErrors.push(String(e && e.stack ? e.stack : e)));
  // Whether the page was ever seen with its object up and no exit code yet (a script running).
  await context.addInitScript(() => {
    const look = () => {
      const ff = window.fridgefill;
      if (ff && ff.exitCode === undefined) window.__ffSeenRunning = true;
      if (!ff || ff.exitCode === undefined) setTimeout(look, 0);
    };
    look();
  });
  return { context, page, seen };
}

/// Loads `query` and waits for the first painted frame.
export async function load(page, base, query = '') {
  await page.goto(`${base}/${query ? `?${query}` : ''}`, { waitUntil: 'load' });
  await page.waitForFunction(() => window.fridgefill && window.fridgefill.ready === true, null, {
    timeout: 60000,
  });
}

/// Waits until the engine has run `n` more frames and at least n/60 s have passed.
export async function waitFrames(page, n) {
  const start = await page.evaluate(() => window.fridgefill.stats().frames);
  const until = Date.now() + (n * 1000) / 60;
  await page.waitForFunction((target) => window.fridgefill.stats().frames >= target, start + n, {
    timeout: 60000 + n * 100,
    polling: 16,
  });
  const left = until - Date.now();
  if (left > 0) await page.waitForTimeout(left);
}

/// Taps engine screen pixel (x, y) where the page puts it.
export async function tapEngine(page, profile, x, y) {
  const p = await page.evaluate(([ex, ey]) => window.fridgefill.pagePoint(ex, ey), [x, y]);
  await profile.tap(page, p.x, p.y);
}

/// Waits for the end of a `script=` run: { exitCode, output }.
export async function scriptResult(page, timeout = 120000) {
  const ended = () => window.fridgefill && window.fridgefill.exitCode !== undefined;
  try {
    await page.waitForFunction(ended, null, { timeout, polling: 50 });
  } catch (e) {
    // What the page had come to, for the failure message.
    const state = await page
      .evaluate(() => {
        const ff = window.fridgefill;
        const problem = document.getElementById('problem');
        return {
          object: ff ? Object.keys(ff) : null,
          stats: ff && typeof ff.stats === 'function' ? ff.stats() : null,
          outputTail: ff && typeof ff.output === 'string' ? ff.output.slice(-300) : null,
          shown: problem ? problem.innerText : document.body.innerText.slice(0, 300),
        };
      })
      .catch((err) => ({ unreachable: String(err) }));
    throw new Error(`${e.message}\nno exit code after ${timeout} ms: ${JSON.stringify(state)}`);
  }
  return page.evaluate(() => ({
    exitCode: window.fridgefill.exitCode,
    output: window.fridgefill.output,
    seenRunning: window.__ffSeenRunning === true,
  }));
}

export function saveShot(page, profile, name) {
  mkdirSync(profile.shots, { recursive: true });
  const path = join(profile.shots, name);
  // FF_WEB_SHOT_SCALE=css takes them at CSS pixels (smaller files, for the docs).
  const scale = process.env.FF_WEB_SHOT_SCALE === 'css' ? 'css' : 'device';
  return page.screenshot({ path, scale }).then(() => path);
}

/// Whether `part` appears in `whole` in order (other lines may come between).
export function inOrder(part, whole) {
  let i = 0;
  for (const l of whole) if (i < part.length && l === part[i]) ++i;
  return i === part.length;
}

// ---- the scenario scripts ----

export function scriptNames() {
  return readdirSync(scriptsDir)
    .filter((f) => f.endsWith('.script'))
    .map((f) => f.slice(0, -'.script'.length))
    .sort();
}

export function readScript(name) {
  return readFileSync(join(scriptsDir, `${name}.script`), 'utf8');
}

/// The expected output lines of a script (its .out, without the last line feed).
export function expectedOutput(name) {
  return readFileSync(join(scriptsDir, `${name}.out`), 'utf8').replace(/\n$/, '');
}

// The words of a header line (`# args: ...`, `# exit status: N`) among the `#` lines a script
// opens with.
function header(text, prefix) {
  for (const line of text.split('\n')) {
    if (!line.startsWith('#')) break;
    if (line.startsWith(prefix))
      return line.slice(prefix.length).trim().split(/\s+/).filter(Boolean);
  }
  return [];
}

export function expectedExit(text) {
  const w = header(text, '# exit status:');
  return w.length ? Number(w[0]) : 0;
}

/// The script's `# args:` options as the page's query: `--seed 1 --host sim` -> seed=1&host=sim.
export function argsQuery(text) {
  const words = header(text, '# args:');
  const q = new URLSearchParams();
  for (let i = 0; i < words.length; i += 2) {
    if (!words[i].startsWith('--') || i + 1 >= words.length)
      throw new Error(`script args must be --name value pairs: ${words.join(' ')}`);
    q.append(words[i].slice(2), words[i + 1]);
  }
  return q.toString();
}

/// The commands a player could give: `tap X Y` and `frames N`, in order (the rest are questions).
export function playerSteps(text) {
  const steps = [];
  for (const raw of text.split('\n')) {
    const line = raw.trim();
    let m;
    if ((m = /^tap (\d+(?:\.\d+)?) (\d+(?:\.\d+)?)$/.exec(line)))
      steps.push({ tap: [Number(m[1]), Number(m[2])] });
    else if ((m = /^frames (\d+)$/.exec(line))) steps.push({ frames: Number(m[1]) });
  }
  return steps;
}
