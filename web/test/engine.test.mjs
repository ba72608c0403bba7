// SPDX-License-Identifier: GPL-3.0-or-later
// The wasm engines under Node, driven as a console UCI engine (node uci.mjs) as a front end
// drives the native one: the handshake, a fixed-depth search line for line against the
// native program's when one is built, stop during an infinite search, the benchmark's total.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { describe, test } from 'node:test';
import { promisify } from 'node:util';
import { EngineProcess } from './support/engine-process.mjs';

const web = fileURLToPath(new URL('..', import.meta.url));
const uci = `${web}uci.mjs`;
// the native program of the repository's build folder, or QUILL_NATIVE
const native = process.env.QUILL_NATIVE || fileURLToPath(new URL('../../build/quill', import.meta.url));

const builds = [
  { name: 'threaded', env: {} },
  { name: 'single-threaded', env: { QUILL_WASM: 'st' } },
];

// What differs by right between the builds: the time, hence the speed, and the name's edition.
const comparable = (line) =>
  line.replace(/ time \d+/, ' time T').replace(/ nps \d+/, ' nps N').replace(/^id name (Quill Vesk \d+).*/, 'id name $1')
    .replace(/^(option name Hash .* max )\d+$/, '$1M');

async function dialogue(engine) {
  engine.send('uci');
  const handshake = await engine.linesUntil(/^uciok$/, { from: 0 });
  const from = engine.lines.length;
  engine.send('position startpos moves e2e4 c7c5');
  engine.send('go depth 10');
  const search = await engine.linesUntil(/^bestmove /, { from, ms: 120000 });
  return { handshake: handshake.slice(handshake.findIndex((l) => l.startsWith('id name'))), search };
}

for (const build of builds) {
  describe(`the ${build.name} wasm engine`, () => {
    test('names itself, bounds Hash by the browser, and searches to depth 10 as the native one does', async (t) => {
      const engine = new EngineProcess(process.execPath, [uci], build.env);
      const wasm = await dialogue(engine);
      assert.equal(await engine.quit(), 0);
      assert.equal(wasm.handshake[0], 'id name Quill Vesk 0210');
      assert.ok(wasm.handshake.includes('option name Hash type spin default 64 min 1 max 1024'), wasm.handshake.join('\n'));
      assert.match(wasm.search.at(-2), /^info depth 10 /);
      assert.match(wasm.search.at(-1), /^bestmove [a-h][1-8][a-h][1-8]/);
      if (!existsSync(native)) {
        t.skip(`no native program at ${native} to compare with`);
        return;
      }
      const reference = new EngineProcess(native);
      const expected = await dialogue(reference);
      await reference.quit();
      assert.deepEqual(wasm.handshake.map(comparable), expected.handshake.map(comparable));
      assert.deepEqual(wasm.search.map(comparable), expected.search.map(comparable));
    });

    test('answers stop during go infinite at once', async () => {
      const engine = new EngineProcess(process.execPath, [uci], build.env);
      engine.send('uci');
      await engine.waitFor(/^uciok$/);
      engine.send('isready');
      await engine.waitFor(/^readyok$/);
      const from = engine.lines.length;
      engine.send('go infinite');
      // well into the search: an iteration of depth 8 has been reported
      await engine.waitFor(/^info depth 8 /, { from, ms: 60000 });
      const sent = engine.send('stop');
      const answer = await engine.waitFor(/^bestmove /, { from, ms: 10000 });
      const ms = answer.at - sent;
      assert.ok(ms < 100, `bestmove came ${ms.toFixed(0)} ms after stop`);
      assert.equal(await engine.quit(), 0);
    });
  });
}

test('the benchmark totals the native node count', { timeout: 300000 }, async () => {
  const { stdout } = await promisify(execFile)(process.execPath, [`${web}dist/quill_bench.js`], { maxBuffer: 1 << 24 });
  const last = stdout.trim().split('\n').at(-1);
  assert.match(last, /^51843220 nodes \d+ nps$/);
});
