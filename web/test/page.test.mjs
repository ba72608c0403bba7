// SPDX-License-Identifier: GPL-3.0-or-later
// The page in headless Chromium, used as a person uses it: by clicking the board's squares
// and the page's buttons, pasting text, reading what the page shows.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { after, before, describe, test } from 'node:test';
import { Chess } from 'chessops/chess';
import { parseFen } from 'chessops/fen';
import { makeSquare, squareFile, squareRank } from 'chessops/util';
import { parseSan, makeSan } from 'chessops/san';
import { openBrowser, servePage } from './support/browser.mjs';

let browser;
before(async () => {
  browser = await openBrowser();
});
after(async () => {
  await browser?.close();
});

async function openPage({ isolate = true } = {}) {
  const server = await servePage({ isolate });
  const page = await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(server.url);
  await page.locator('#engine-name', { hasText: 'Quill Vesk 0210' }).waitFor({ timeout: 60000 });
  return {
    page, errors,
    async close() {
      await page.close();
      await server.close();
    },
  };
}

// The moves the list shows, in SAN, replayed from the start: each must be legal.
async function listedMoves(page) {
  return page.locator('#moves .move').allTextContents();
}

function replay(sans, fen) {
  const pos = fen ? Chess.fromSetup(parseFen(fen).unwrap()).unwrap() : Chess.default();
  for (const [i, san] of sans.entries()) {
    const move = parseSan(pos, san);
    assert.ok(move, `move ${i + 1} (${san}) of "${sans.join(' ')}" is not legal`);
    pos.play(move);
  }
  return pos;
}

async function clickSquare(page, square, orientation = 'white') {
  const box = await page.locator('cg-board').boundingBox();
  const size = box.width / 8;
  const file = squareFile(square);
  const rank = squareRank(square);
  const col = orientation === 'white' ? file : 7 - file;
  const row = orientation === 'white' ? 7 - rank : rank;
  await page.mouse.click(box.x + (col + 0.5) * size, box.y + (row + 0.5) * size);
}

const PGN = '[Event "test"]\n\n1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5 7. Bb3 d6 8. c3 O-O 9. h3 Na5 10. Bc2 c5 *\n';

for (const isolate of [true, false]) {
  test(`the page ${isolate ? 'isolated runs the threaded engine on several threads' : 'not isolated runs the single-threaded one'}, and its analysis stops at will`, async () => {
    const { page, errors, close } = await openPage({ isolate });
    try {
      const build = await page.locator('#engine-build').textContent();
      if (isolate) {
        const threads = Number(/^threaded build, (\d+) threads/.exec(build)?.[1]);
        assert.ok(threads >= 2, build);
      } else assert.match(build, /^single-threaded build, 1 thread/);
      await page.click('#analyse');
      await page.waitForFunction(() => [...document.querySelectorAll('.line-head')].some((e) => Number(e.dataset.depth) >= 8), null, { timeout: 60000 });
      await page.click('#analyse');
      // the engine took the stop: a new game against it starts and it answers as Black
      await page.selectOption('#side', 'black');
      await page.click('#new-game');
      await page.locator('#moves .move').first().waitFor({ timeout: 30000 });
      replay(await listedMoves(page));
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });
}

test('a whole game against the engine at its lowest level, moved by clicking squares', { timeout: 600000 }, async () => {
  const { page, errors, close } = await openPage();
  try {
    const levels = await page.locator('#level option').evaluateAll((options) => options.map((o) => o.value));
    await page.selectOption('#level', levels[0]);
    await page.selectOption('#clock', 'move1');
    await page.selectOption('#side', 'white');
    await page.click('#new-game');
    let seed = 7;
    const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
    for (let n = 0; n < 40; n++) {
      await page.waitForFunction(() => /^(Your move|Game over)/.test(document.getElementById('status').textContent), null, { timeout: 60000 });
      const sans = await listedMoves(page);
      const pos = replay(sans);
      assert.equal(sans.length, 2 * n, `after ${n} moves of mine the list shows ${sans.join(' ')}`);
      if ((await page.locator('#status').textContent()).startsWith('Game over')) break;
      // a legal move, captures preferred, so that the game may end
      const moves = [];
      for (const [from, dests] of pos.allDests()) for (const to of dests) moves.push({ from, to });
      const captures = moves.filter((m) => pos.board.get(m.to));
      const pool = captures.length && random() < 0.7 ? captures : moves;
      const move = pool[Math.floor(random() * pool.length)];
      const promotes = pos.board.get(move.from).role === 'pawn' && (squareRank(move.to) === 7 || squareRank(move.to) === 0);
      const san = makeSan(pos, promotes ? { ...move, promotion: 'queen' } : move);
      await clickSquare(page, move.from);
      await clickSquare(page, move.to);
      if (promotes) await page.click('#promotion button[data-role="queen"]');
      await page.waitForFunction((count) => document.querySelectorAll('#moves .move').length >= count, 2 * n + 1, { timeout: 10000 });
      assert.equal((await listedMoves(page))[2 * n], san, `my move ${makeSquare(move.from)}${makeSquare(move.to)}`);
    }
    const text = (await page.locator('#moves').textContent()).trim();
    assert.match(text, /^1\. \S+ \S+ 2\. \S+ \S+/);
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('a pasted game: analysis to depth 10 and more, the graph, PGN out and in again', { timeout: 300000 }, async () => {
  const { page, errors, close } = await openPage();
  try {
    await page.fill('#pgn', PGN);
    await page.click('#load-pgn');
    const sans = PGN.split('\n')[2].replace(/\d+\.\s*/g, '').replace(' *', '').trim().split(/\s+/);
    assert.deepEqual(await listedMoves(page), sans);
    assert.match(await page.locator('#moves').textContent(), /^1\. e4 e5 2\. Nf3 Nc6 3\. Bb5/);
    await page.click('#analyse');
    await page.waitForFunction(() => [...document.querySelectorAll('.line-head')].some((e) => Number(e.dataset.depth) >= 10), null, { timeout: 120000 });
    const line = await page.locator('#lines li').first().textContent();
    assert.match(line, /^[+-]?\d+\.\d\d|^#-?\d+/);
    await page.click('#score-game');
    await page.waitForFunction((n) => document.getElementById('graph').dataset.points === String(n) &&
      !document.getElementById('score-game').disabled, sans.length, { timeout: 240000 });
    assert.ok(await page.locator('#graph canvas').isVisible());
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download-pgn')]);
    const pgn = await readFile(await download.path(), 'utf8');
    assert.match(pgn, /\[%eval [-\d.]+,10\]/);
    await page.fill('#pgn', '');
    await page.click('#first');
    await page.fill('#pgn', pgn);
    await page.click('#load-pgn');
    assert.deepEqual(await listedMoves(page), sans);
    assert.equal(await page.locator('#graph').getAttribute('data-points'), String(sans.length));
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('a Polyglot book from disk is the engine\'s book', { timeout: 120000 }, async () => {
  const { page, errors, close } = await openPage();
  try {
    // one entry: the start position (its Polyglot key) answered by a2a3, a move no search plays
    const entry = Buffer.alloc(16);
    entry.writeBigUInt64BE(0x463b96181691fc9cn, 0);
    entry.writeUInt16BE((1 << 9) | (0 << 6) | (2 << 3) | 0, 8);  // from a2 (rank 1, file 0) to a3 (rank 2, file 0)
    entry.writeUInt16BE(1, 10);
    await page.setInputFiles('#book', { name: 'tiny.bin', mimeType: 'application/octet-stream', buffer: entry });
    await page.locator('#status', { hasText: 'The engine plays from tiny.bin (1 entries).' }).waitFor({ timeout: 60000 });
    assert.match(await page.locator('#engine-build').textContent(), /book tiny\.bin/);
    await page.selectOption('#side', 'black');
    await page.click('#new-game');
    await page.locator('#moves .move').first().waitFor({ timeout: 30000 });
    assert.equal(await page.locator('#moves .move').first().textContent(), 'a3');
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});
