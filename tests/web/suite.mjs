// The page's tests on one screen (desktop.test.mjs and phone.test.mjs run them on theirs): the
// notice and the menu, a level won by taps and its coins kept over a reload, both languages,
// every scenario script of tests/scripts/ against its headless output, a bad query parameter,
// and the page's own figures. Any uncaught page error fails the test it happens in.
import assert from 'node:assert/strict';
import { after, afterEach, before, describe, test } from 'node:test';

import {
  argsQuery,
  expectedExit,
  expectedOutput,
  inOrder,
  launchBrowser,
  load,
  openPage,
  playerSteps,
  readScript,
  saveShot,
  scriptNames,
  scriptResult,
  startServer,
  tapEngine,
  waitFrames,
} from './harness.mjs';

const kLevelScript = 'level_won_by_taps';
const kCoinsScript = 'coins_readout';

export function pageSuite(profile) {
  describe(`the page on a ${profile.name} screen`, { timeout: 900000 }, () => {
    let server = null;
    let browser = null;
    let setupError = null;
    const opened = [];
    let won = null; // the page of the won level, for the reload

    before(async () => {
      try {
        server = await startServer();
        browser = await launchBrowser();
      } catch (e) {
        setupError = e;
      }
    });

    // Each test's pages go with it (a page left open keeps running its frames and slows the
    // rest), but for the won level's, which the reload test takes on.
    afterEach(async () => {
      for (const o of opened.splice(0)) if (o !== won) await o.context.close().catch(() => {});
    });

    after(async () => {
      if (won) await won.context.close().catch(() => {});
      if (browser) await browser.close();
      if (server) await server.close();
    });

    // A fresh context and page; the test fails at once, saying why, when a tool is missing.
    async function fresh() {
      if (setupError) throw setupError;
      const o = await openPage(browser, profile);
      opened.push(o);
      return o;
    }

    function report(t, seen, label) {
      if (seen.errors.length)
        t.diagnostic(`${profile.name} ${label}: console errors:\n  ${seen.errors.join('\n  ')}`);
      assert.deepEqual(seen.pageErrors, [], `${label}: uncaught page errors`);
    }

    // The game log lines of a run, in the order they came.
    const logLines = (seen) => seen.logs.filter((l) => l.startsWith('['));

    async function runScriptFile(name) {
      const text = readScript(name);
      const o = await fresh();
      const query = [`script=/scripts/${name}.script`, argsQuery(text)].filter(Boolean).join('&');
      await o.page.goto(`${server.url}/?${query}`, { waitUntil: 'load' });
      const result = await scriptResult(o.page);
      return { ...o, text, query, result };
    }

    test('the notice shows, then the menu', async (t) => {
      const { page, seen } = await fresh();
      await load(page, server.url, 'seed=1&host=sim&reward=off');
      await waitFrames(page, 30);
      await saveShot(page, profile, 'notice.png');
      const start = Date.now();
      while (!seen.logs.includes('[scene] MainMenu') && Date.now() - start < 30000)
        await page.waitForTimeout(50);
      const scenes = seen.logs.filter((l) => l.startsWith('[scene]'));
      const first = ['[scene] health', '[scene] MainMenu'];
      assert.deepEqual(scenes.slice(0, 2), first, seen.logs.join('\n'));
      await waitFrames(page, 60);
      const shot = await saveShot(page, profile, 'menu.png');
      const stats = await page.evaluate(() => window.fridgefill.stats());
      t.diagnostic(
        `${profile.name}: first frame ${stats.firstFrameMs.toFixed(0)} ms after navigation, ` +
          `${stats.frames} frames, engine ${stats.engineMs.toFixed(3)} ms and paint ` +
          `${stats.paintMs.toFixed(3)} ms a frame; menu in ${shot}`,
      );
      for (const k of ['firstFrameMs', 'frames', 'engineMs', 'paintMs'])
        assert.ok(Number.isFinite(stats[k]) && stats[k] >= 0, `stats().${k} = ${stats[k]}`);
      assert.ok(stats.frames > 180, `the menu came after ${stats.frames} frames`);
      report(t, seen, 'notice and menu');
    });

    test('a level played by taps from the menu to its won result panel', async (t) => {
      const text = readScript(kLevelScript);
      const headless = expectedOutput(kLevelScript).split('\n');
      const o = await fresh();
      const { page, seen } = o;
      await load(page, server.url, argsQuery(text));
      const steps = playerSteps(text);
      const taps = steps.filter((s) => s.tap).length;
      let tapped = 0;
      for (const s of steps) {
        if (s.frames) {
          await waitFrames(page, s.frames);
          continue;
        }
        await tapEngine(page, profile, ...s.tap);
        if (++tapped === Math.floor(taps / 2)) await saveShot(page, profile, 'level.png');
      }
      const panel = '[ads] show interstitial';
      const start = Date.now();
      while (!seen.logs.includes(panel) && Date.now() - start < 20000)
        await page.waitForTimeout(100);
      await waitFrames(page, 30);
      await saveShot(page, profile, 'result.png');
      // Every placement of the headless run landed, and the level ended won.
      const placed = (lines) => lines.filter((l) => /^\[info\] 放置/.test(l)).length;
      const lines = logLines(seen);
      assert.equal(placed(lines), placed(headless), `placements:\n${lines.join('\n')}`);
      for (const l of ['[scene] GamePlay', '[info] 游戏结束', '[info] 已解锁关卡：2', panel])
        assert.ok(lines.includes(l), `no "${l}" in the console:\n${lines.join('\n')}`);
      const logged = headless.filter((l) => l.startsWith('['));
      const same = JSON.stringify(lines) === JSON.stringify(logged);
      const how = same ? 'equal' : 'differ from';
      t.diagnostic(`${profile.name}: ${tapped} taps; the console's log lines ${how} the headless run`);
      report(t, seen, 'level by taps');
      won = o;
    });

    test('the coins survive a reload, and a fresh context starts without them', async (t) => {
      const text = readScript(kCoinsScript);
      const query = `script=/scripts/${kCoinsScript}.script&${argsQuery(text)}`;
      assert.ok(won, 'needs the page of the won level (the test before)');
      await won.page.goto(`${server.url}/?${query}`, { waitUntil: 'load' });
      const kept = await scriptResult(won.page);
      assert.equal(kept.exitCode, 0, kept.output);
      const lines = kept.output.split('\n');
      assert.ok(lines.includes('pref Coins = 100'), kept.output);
      assert.ok(lines.includes('text CoinsText = 100'), kept.output);
      assert.ok(lines.includes('pref UnlockLevel = 2'), kept.output);
      report(t, won.seen, 'reload');
      opened.push(won);
      won = null;

      const o = await fresh();
      await o.page.goto(`${server.url}/?${query}`, { waitUntil: 'load' });
      const first = await scriptResult(o.page);
      assert.equal(first.output, expectedOutput(kCoinsScript));
      assert.ok(first.output.split('\n').includes('text CoinsText = 0'));
      report(t, o.seen, 'fresh context');
    });

    test('both languages in the settings panel', async (t) => {
      const r = await runScriptFile('languages');
      const lines = r.result.output.split('\n');
      for (const l of [
        'text SettingsTitle = 设置',
        'text MusicLabel = 音乐',
        'pref lang = en',
        'text SettingsTitle = Settings',
        'text MusicLabel = Music',
      ])
        assert.ok(lines.includes(l), `no "${l}" in:\n${r.result.output}`);
      assert.equal(r.result.output, expectedOutput('languages'));
      report(t, r.seen, 'languages');
    });

    for (const name of scriptNames()) {
      test(`the script ${name} prints its headless output`, async (t) => {
        const r = await runScriptFile(name);
        assert.equal(r.result.exitCode, expectedExit(r.text), `exit status of ?${r.query}`);
        assert.equal(r.result.output, expectedOutput(name), `output of ?${r.query}`);
        // Every output line went to the console too, in order.
        assert.ok(inOrder(r.result.output.split('\n'), r.seen.logs),
                  `console.log lines:\n${r.seen.logs.join('\n')}`);
        // A run of thousands of frames is seen before its end, without an exit code.
        if (name === kLevelScript) assert.ok(r.result.seenRunning, 'exitCode was never undefined');
        const stats = await r.page.evaluate(() => window.fridgefill.stats());
        t.diagnostic(
          `${profile.name} ${name}: ${stats.frames} frames, engine ` +
            `${stats.engineMs.toFixed(3)} ms a frame, first frame ${stats.firstFrameMs.toFixed(0)} ms`,
        );
        report(t, r.seen, name);
      });
    }

    // Waits for `line` among the console's log lines from index `from` on.
    async function logged(seen, line, from = 0, timeout = 15000) {
      const start = Date.now();
      while (!seen.logs.slice(from).includes(line) && Date.now() - start < timeout)
        await new Promise((r) => setTimeout(r, 50));
      assert.ok(seen.logs.slice(from).includes(line), `no "${line}":\n${seen.logs.join('\n')}`);
      return seen.logs.length;
    }

    // The menu, once the notice has handed over to it.
    async function menu() {
      const o = await fresh();
      await load(o.page, server.url, 'seed=1&host=sim&reward=off');
      await logged(o.seen, '[scene] MainMenu', 0, 30000);
      await waitFrames(o.page, 10);
      return o;
    }
    const kSettingsButton = [360, 780];
    const kContinueButton = [360, 657];

    test("the browser's back and a hidden page are the back key and a lost focus", async (t) => {
      const { page, seen } = await menu();
      // The settings panel (the game tells the host: state 5) closes on the browser's back (1),
      // and the page stays where it is.
      let at = seen.logs.length;
      await tapEngine(page, profile, ...kSettingsButton);
      at = await logged(seen, '[host] changeState 5', at);
      const url = page.url();
      await page.goBack();
      at = await logged(seen, '[host] changeState 1', at);
      assert.equal(page.url(), url);
      // In a level, a page hidden (another tab in front) is a lost focus: the level pauses (6).
      await tapEngine(page, profile, ...kContinueButton);
      at = await logged(seen, '[scene] GamePlay', at);
      await waitFrames(page, 30);
      await page.evaluate(() => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
        document.dispatchEvent(new Event('visibilitychange'));
      });
      await logged(seen, '[host] changeState 6', at);
      report(t, seen, 'back and hidden page');
    });

    if (profile.name === 'phone')
      test('a second finger taps a button while the first holds the screen', async (t) => {
        const { page, seen, context } = await menu();
        const cdp = await context.newCDPSession(page);
        const at = async ([x, y], id) => ({
          ...(await page.evaluate(([ex, ey]) => window.fridgefill.pagePoint(ex, ey), [x, y])),
          id,
        });
        const holding = await at([620, 560], 1); // beside the title, away from every button
        const settings = await at(kSettingsButton, 2);
        const touch = (type, touchPoints) =>
          cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
        const from = seen.logs.length;
        await touch('touchStart', [holding]);
        await waitFrames(page, 2);
        await touch('touchStart', [holding, settings]);
        await waitFrames(page, 2);
        await touch('touchEnd', [settings]); // the second finger lifts; the first holds on
        await logged(seen, '[host] changeState 5', from); // the settings panel opened
        await waitFrames(page, 2);
        await touch('touchEnd', [holding]);
        report(t, seen, 'two fingers');
      });

    test('a bad query parameter is reported and the page runs on', async (t) => {
      for (const [query, option] of [
        ['seed=banana', 'seed'],
        ['host=cloud', 'host'],
        ['age=-4x', 'age'],
        ['first-scene=Nowhere', 'first-scene'],
        ['colour=blue', 'colour'],
      ]) {
        const { page, seen } = await fresh();
        await page.goto(`${server.url}/?${query}`, { waitUntil: 'load' });
        const start = Date.now();
        while (!seen.errors.some((e) => e.includes(option)) && Date.now() - start < 15000)
          await page.waitForTimeout(50);
        assert.ok(
          seen.errors.some((e) => e.includes(option)),
          `?${query}: no console.error naming ${option}: ${JSON.stringify(seen.errors)}`,
        );
        const shown = await page.evaluate(() => document.body.innerText);
        assert.ok(shown.includes(option), `?${query}: the page does not show the error: ${shown}`);
        assert.equal(await page.evaluate(() => 1 + 1), 2, `?${query}: the page stopped answering`);
        t.diagnostic(`${profile.name} ?${query}: ${seen.errors.join(' | ')}`);
        assert.deepEqual(seen.pageErrors, [], `?${query}: uncaught page errors`);
      }
    });
  });
}
