// The harness itself, without a browser: the server's types and folders, and the reading of
// the scenario scripts' header lines.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import {
  argsQuery,
  expectedExit,
  inOrder,
  mimeOf,
  playerSteps,
  scriptNames,
  startServer,
} from './harness.mjs';

test('the server gives each file its type and serves the scripts under /scripts/', async () => {
  assert.equal(mimeOf('a/fridgefill.wasm'), 'application/wasm');
  assert.equal(mimeOf('fridgefill.js'), 'text/javascript; charset=utf-8');
  assert.equal(mimeOf('x.SVG'), 'image/svg+xml');
  const server = await startServer();
  try {
    assert.match(server.url, /^http:\/\/127\.0\.0\.1:\d+$/);
    const name = scriptNames()[0];
    const r = await fetch(`${server.url}/scripts/${name}.script`);
    assert.equal(r.status, 200);
    assert.match(await r.text(), /^# args:/);
    const outside = ['/scripts/../CMakeLists.txt', '/scripts/%2e%2e/CMakeLists.txt', '/none.js'];
    for (const bad of outside)
      assert.equal((await fetch(`${server.url}${bad}`)).status, 404, bad);
  } finally {
    await server.close();
  }
});

test('a script header gives the query and the exit status', () => {
  assert.equal(argsQuery('# args: --seed 1 --host sim --first-scene MainMenu\nscene\n'),
               'seed=1&host=sim&first-scene=MainMenu');
  assert.equal(expectedExit('# args: --seed 1\n# exit status: 2\nget X name\n'), 2);
  assert.equal(expectedExit('# args: --seed 1\nscene\n'), 0);
  assert.throws(() => argsQuery('# args: --seed\n'));
  assert.deepEqual(playerSteps('frames 3\n# tap 1 1\ntap 10 20\ntext X\n'),
                   [{ frames: 3 }, { tap: [10, 20] }]);
  assert.ok(inOrder(['a', 'c'], ['a', 'b', 'c']));
  assert.ok(!inOrder(['c', 'a'], ['a', 'b', 'c']));
});
