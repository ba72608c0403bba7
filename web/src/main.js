// SPDX-License-Identifier: GPL-3.0-or-later
// The page: a board to play the engine on and to analyse with it.
import '@lichess-org/chessground/assets/chessground.base.css';
import '@lichess-org/chessground/assets/chessground.brown.css';
import '@lichess-org/chessground/assets/chessground.cburnett.css';
import 'uplot/dist/uPlot.min.css';
import './style.css';
import { Chessground } from '@lichess-org/chessground';
import { chessgroundDests } from 'chessops/compat';
import { makeFen } from 'chessops/fen';
import { parseSquare, parseUci } from 'chessops/util';
import { makeSanVariation } from 'chessops/san';
import { Engine } from './engine.js';
import { Game, mistakes, positionFromFen, scoreText } from './game.js';
import { drawGraph } from './graph.js';
import { UciSession } from './uci.js';

const $ = (id) => document.getElementById(id);

const state = {
  game: new Game(),
  view: 0,           // the ply shown
  mode: 'analyse',   // 'play' while a game against the engine runs
  human: 'white',
  result: null,      // {result, why} once the game ended
  analysing: false,
  clock: null,       // {white, black (ms), inc, running: color, since}
  engineTurn: null,  // the engine's search of its move, while it runs
  weakened: false,   // UCI_LimitStrength is on (a game at a level)
  book: null,
};

let engine;
let session;
let threads = 1;

// ---- the engine ----

async function startEngine() {
  engine?.terminate();
  engine = new Engine({ book: state.book?.bytes });
  session = new UciSession(engine);
  state.weakened = false;
  await session.init();
  threads = engine.threaded ? Math.max(2, Math.min(engine.maxThreads, 4)) : 1;
  if (engine.threaded) session.setOption('Threads', threads);
  $('engine-name').textContent = session.name;
  $('engine-build').textContent = (engine.threaded
    ? `threaded build, ${threads} threads` : 'single-threaded build, 1 thread (the page is not cross-origin isolated)')
    + (state.book ? ` · book ${state.book.name}` : '');
  fillLevels();
  await session.ready();
}

function fillLevels() {
  const elo = session.options.get('UCI_Elo');
  const select = $('level');
  if (select.options.length) return;
  const levels = [];
  if (elo) for (let e = elo.min; e < elo.max; e += 200) levels.push(e);
  select.append(...levels.map((e) => new Option(`Elo ${e}`, String(e))), new Option('full strength', 'full'));
  select.value = levels.length ? String(levels[0]) : 'full';
}

const positionLine = (ply) => {
  const g = state.game;
  const moves = g.moves.slice(0, ply).map((m) => m.uci);
  return `position fen ${g.startFen}${moves.length ? ` moves ${moves.join(' ')}` : ''}`;
};

// White's side of a score given from the side to move of ply
const whiteScore = (ply, score) => {
  const whiteToMove = state.game.positionAt(ply).turn === 'white';
  if (!score) return undefined;
  return whiteToMove ? score : score.mate !== undefined ? { mate: -score.mate } : { cp: -score.cp };
};

// ---- the board ----

const ground = Chessground($('board'), {
  orientation: 'white',
  movable: { free: false, showDests: true, events: { after: (orig, dest) => onBoardMove(orig, dest) } },
  premovable: { enabled: false },
  draggable: { showGhost: true },
  animation: { duration: 150 },
});

function render() {
  const g = state.game;
  const pos = g.positionAt(state.view);
  const atEnd = state.view === g.ply;
  const last = g.moves[state.view - 1];
  const canMove = !state.result && (state.mode === 'analyse' || (atEnd && pos.turn === state.human && !state.engineTurn));
  ground.set({
    fen: makeFen(pos.toSetup()),
    turnColor: pos.turn,
    check: pos.isCheck() ? pos.turn : false,
    lastMove: last ? [last.uci.slice(0, 2), last.uci.slice(2, 4)] : undefined,
    movable: { color: canMove ? pos.turn : undefined, dests: canMove ? chessgroundDests(pos) : new Map() },
  });
  $('fen').value = makeFen(pos.toSetup());
  renderMoves();
  drawGraph($('graph'), g, state.view, mistakes(g), (ply) => goTo(ply));
  renderClocks();
  if (!state.analysing) ground.setAutoShapes([]);
}

function renderMoves() {
  const g = state.game;
  const marks = mistakes(g);
  const list = $('moves');
  list.textContent = '';
  const black = g.start.turn === 'black';
  g.moves.forEach((m, i) => {
    const half = i + (black ? 1 : 0);
    const number = g.start.fullmoves + Math.floor(half / 2);
    if (half % 2 === 0 || i === 0) {
      const n = document.createElement('span');
      n.className = 'num';
      n.textContent = half % 2 === 0 ? `${number}.` : `${number}...`;
      list.append(n, ' ');
    }
    const span = document.createElement('span');
    span.className = 'move' + (i + 1 === state.view ? ' current' : '');
    span.dataset.ply = String(i + 1);
    span.textContent = m.san;
    const mark = marks.get(i);
    if (mark) {
      span.dataset.mark = mark;
      span.classList.add(mark === '??' ? 'blunder' : 'mistake');
      span.title = `${mark === '??' ? 'blunder' : 'mistake'} (${scoreText(g.moves[i - 1]?.score)} → ${scoreText(m.score)})`;
    } else if (m.score) span.title = scoreText(m.score);
    span.addEventListener('click', () => goTo(i + 1));
    list.append(span, ' ');
  });
  if (state.result) {
    const r = document.createElement('span');
    r.className = 'result';
    r.textContent = state.result.result;
    list.append(r);
  }
  list.querySelector('.current')?.scrollIntoView({ block: 'nearest' });
}

function setStatus(text) {
  $('status').textContent = text;
}

function statusForPosition() {
  if (state.result) return setStatus(`Game over: ${state.result.why}.`);
  const pos = state.game.positionAt(state.view);
  const ending = state.game.ending(state.view);
  if (ending) return setStatus(ending.why[0].toUpperCase() + ending.why.slice(1) + '.');
  if (state.mode === 'play') {
    setStatus(state.engineTurn ? 'The engine thinks…' : pos.turn === state.human ? 'Your move.' : '');
  } else setStatus(`${pos.turn === 'white' ? 'White' : 'Black'} to move.`);
}

function goTo(ply) {
  state.view = Math.max(0, Math.min(ply, state.game.ply));
  render();
  statusForPosition();
  if (state.analysing) analyse();
}

// ---- moves ----

function askPromotion(color) {
  const box = $('promotion');
  box.hidden = false;
  box.className = color;
  return new Promise((resolve) => {
    const pick = (event) => {
      const role = event.target.closest('button')?.dataset.role;
      if (!role) return;
      box.hidden = true;
      box.removeEventListener('click', pick);
      resolve(role);
    };
    box.addEventListener('click', pick);
  });
}

async function onBoardMove(orig, dest) {
  const g = state.game;
  const pos = g.positionAt(state.view);
  const from = parseSquare(orig);
  const to = parseSquare(dest);
  const piece = pos.board.get(from);
  const move = { from, to };
  if (piece?.role === 'pawn' && (dest[1] === '8' || dest[1] === '1')) move.promotion = await askPromotion(piece.color);
  if (!g.play(move, state.view)) {
    render();
    return;
  }
  state.view = g.ply;
  afterMove();
}

function afterMove() {
  const g = state.game;
  if (state.mode === 'play' && state.clock) switchClock();
  const ending = g.ending();
  if (ending && state.mode === 'play') endGame(ending);
  render();
  statusForPosition();
  if (state.mode === 'play' && !state.result && g.positionAt(g.ply).turn !== state.human) engineMove();
  else if (state.analysing) analyse();
}

// ---- play ----

function goLimits() {
  const c = state.clock;
  if (!c) return `movetime ${$('clock').value === 'move5' ? 5000 : 1000}`;
  const now = performance.now();
  const left = (color) => Math.max(1, Math.round(c[color] - (c.running === color ? now - c.since : 0)));
  return `wtime ${left('white')} btime ${left('black')} winc ${c.inc} binc ${c.inc}`;
}

async function engineMove() {
  const ply = state.game.ply;
  const turn = {};
  state.engineTurn = turn;
  statusForPosition();
  render();
  let lastInfo = null;
  const search = await session.search(positionLine(ply), goLimits(), (info) => {
    if (info.score && (info.multipv ?? 1) === 1) lastInfo = info;
  });
  const best = await search.bestmove;
  if (state.engineTurn !== turn) return;  // taken back, or a new game
  state.engineTurn = null;
  if (state.result) return;
  const move = parseUci(best);
  if (!move || !state.game.play(move, ply)) {
    setStatus(`The engine answered an illegal move (${best}).`);
    return;
  }
  if (lastInfo) state.game.moves[ply].score = { ...whiteScore(ply, lastInfo.score), depth: lastInfo.depth };
  state.view = state.game.ply;
  afterMove();
}

function endGame(ending) {
  state.result = ending;
  if (state.clock) state.clock.running = null;
}

async function newGame() {
  await stopAnalysis();
  state.engineTurn = null;
  await session.stop();
  state.game = new Game();
  state.view = 0;
  state.mode = 'play';
  state.result = null;
  state.human = $('side').value;
  const clock = $('clock').value;
  if (clock.includes('+')) {
    const [minutes, inc] = clock.split('+').map(Number);
    state.clock = { white: minutes * 60000, black: minutes * 60000, inc: inc * 1000, running: 'white', since: performance.now() };
  } else state.clock = null;
  ground.set({ orientation: state.human });
  session.send('ucinewgame');
  const level = $('level').value;
  session.setOption('MultiPV', 1);
  session.setOption('UCI_LimitStrength', level === 'full' ? 'false' : 'true');
  if (level !== 'full') session.setOption('UCI_Elo', level);
  state.weakened = level !== 'full';
  await session.ready();
  state.game.headers.set('White', state.human === 'white' ? 'You' : session.name);
  state.game.headers.set('Black', state.human === 'black' ? 'You' : session.name);
  render();
  statusForPosition();
  if (state.human === 'black') engineMove();
}

async function takeBack() {
  if (state.mode !== 'play') {
    goTo(state.view - 1);
    return;
  }
  state.engineTurn = null;
  await session.stop();
  const g = state.game;
  let ply = g.ply;
  do ply--; while (ply > 0 && g.positionAt(ply).turn !== state.human);
  if (ply < 0 || g.positionAt(Math.max(ply, 0)).turn !== state.human) ply = g.ply;
  g.moves.length = Math.max(ply, 0);
  state.result = null;
  state.view = g.ply;
  if (state.clock) state.clock.running = g.positionAt(g.ply).turn, state.clock.since = performance.now();
  render();
  statusForPosition();
  if (g.positionAt(g.ply).turn !== state.human) engineMove();
}

// ---- clocks ----

function switchClock() {
  const c = state.clock;
  const now = performance.now();
  if (c.running) {
    c[c.running] -= now - c.since;
    c[c.running] += c.inc;
  }
  c.running = state.game.positionAt(state.game.ply).turn;
  c.since = now;
}

const clockText = (ms) => {
  const s = Math.max(0, Math.ceil(ms / 1000));
  return `${Math.floor(s / 60)}:${String(s % 60).padStart(2, '0')}`;
};

function renderClocks() {
  const c = state.clock;
  const top = ground.state.orientation === 'white' ? 'black' : 'white';
  for (const [id, color] of [['clock-top', top], ['clock-bottom', top === 'white' ? 'black' : 'white']]) {
    const el = $(id);
    if (!c || state.mode !== 'play') {
      el.textContent = '';
      el.hidden = true;
      continue;
    }
    el.hidden = false;
    const left = c[color] - (c.running === color ? performance.now() - c.since : 0);
    el.textContent = `${color === 'white' ? 'White' : 'Black'} ${clockText(left)}`;
    el.classList.toggle('running', c.running === color);
    if (left <= 0 && c.running === color && !state.result) {
      const other = color === 'white' ? 'Black' : 'White';
      endGame({ result: color === 'white' ? '0-1' : '1-0', why: `${color === 'white' ? 'White' : 'Black'}'s time ran out: ${other} wins` });
      state.engineTurn = null;
      session.stop();
      render();
      statusForPosition();
    }
  }
}
setInterval(() => state.clock?.running && renderClocks(), 200);

// ---- analysis ----

let analysisGeneration = 0;

async function analyse() {
  const generation = ++analysisGeneration;
  const ply = state.view;
  const pos = state.game.positionAt(ply);
  const lines = [];
  $('lines').textContent = '';
  if (pos.isEnd()) {
    await session.stop();
    ground.setAutoShapes([]);
    return;
  }
  const multipv = Number($('multipv').value);
  fullStrength();
  session.setOption('MultiPV', multipv);
  await session.search(positionLine(ply), 'infinite', (info) => {
    if (generation !== analysisGeneration || !info.pv?.length) return;
    const k = (info.multipv ?? 1) - 1;
    lines[k] = info;
    showLines(pos, ply, lines);
    if (k === 0 && info.depth >= 8 && !info.bound && ply > 0) {
      const m = state.game.moves[ply - 1];
      if (!m.score || (m.score.depth ?? 0) <= info.depth) {
        m.score = { ...whiteScore(ply, info.score), depth: info.depth };
        drawGraph($('graph'), state.game, state.view, mistakes(state.game), goTo);
      }
    }
  });
}

function showLines(pos, ply, lines) {
  const list = $('lines');
  list.textContent = '';
  lines.forEach((info) => {
    if (!info) return;
    const li = document.createElement('li');
    const moves = info.pv.map((u) => parseUci(u));
    let san = '';
    try {
      san = makeSanVariation(pos, moves);
    } catch {
      san = info.pv.join(' ');
    }
    li.innerHTML = '';
    const head = document.createElement('span');
    head.className = 'line-head';
    head.textContent = `${scoreText(whiteScore(ply, info.score))}  depth ${info.depth}  ${formatCount(info.nodes)} nodes  ${formatCount(info.nps)}/s`;
    head.dataset.depth = String(info.depth);
    const pv = document.createElement('span');
    pv.className = 'pv';
    pv.textContent = san;
    li.append(head, pv);
    list.append(li);
  });
  const best = lines[0]?.pv?.[0];
  if (best) ground.setAutoShapes([{ orig: best.slice(0, 2), dest: best.slice(2, 4), brush: 'paleBlue' }]);
}

const formatCount = (n) => (n >= 1e6 ? `${(n / 1e6).toFixed(1)}M` : n >= 1e3 ? `${(n / 1e3).toFixed(0)}k` : String(n ?? 0));

async function stopAnalysis() {
  if (!state.analysing) return;
  state.analysing = false;
  analysisGeneration++;
  $('analyse').textContent = 'Start analysis';
  await session.stop();
  ground.setAutoShapes([]);
}

async function toggleAnalysis() {
  if (state.analysing) return stopAnalysis();
  if (state.mode === 'play' && !state.result) {
    state.engineTurn = null;
    state.mode = 'analyse';
  }
  state.mode = 'analyse';
  state.analysing = true;
  $('analyse').textContent = 'Stop analysis';
  render();
  statusForPosition();
  analyse();
}

// Analysis is the engine's own, whatever level the last game was played at.
function fullStrength() {
  if (!state.weakened) return;
  session.setOption('UCI_LimitStrength', 'false');
  state.weakened = false;
}

// Scores each position of the game with a search of depth 10, for the graph.
async function scoreGame() {
  await stopAnalysis();
  state.mode = 'analyse';
  fullStrength();
  session.setOption('MultiPV', 1);
  const g = state.game;
  const button = $('score-game');
  button.disabled = true;
  for (let ply = 1; ply <= g.ply; ply++) {
    setStatus(`Scoring move ${ply} of ${g.ply}…`);
    const pos = g.positionAt(ply);
    if (pos.isCheckmate()) {
      g.moves[ply - 1].score = { mate: 0 };
      continue;
    }
    let last = null;
    const search = await session.search(positionLine(ply), 'depth 10', (info) => {
      if (info.score && !info.bound) last = info;
    });
    await search.bestmove;
    if (last) g.moves[ply - 1].score = { ...whiteScore(ply, last.score), depth: last.depth };
    drawGraph($('graph'), g, state.view, mistakes(g), goTo);
  }
  button.disabled = false;
  render();
  statusForPosition();
}

// ---- in and out ----

async function loadGame(game) {
  await stopAnalysis();
  state.engineTurn = null;
  await session.stop();
  state.game = game;
  state.mode = 'analyse';
  state.result = null;
  state.clock = null;
  state.view = game.ply;
  render();
  statusForPosition();
}

function download(name, text) {
  const a = document.createElement('a');
  a.href = URL.createObjectURL(new Blob([text], { type: 'application/x-chess-pgn' }));
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 1000);
}

$('set-fen').addEventListener('click', () => {
  const fen = $('fen').value;
  const pos = positionFromFen(fen);
  if (pos.isErr) return setStatus(`That FEN does not give a legal position (${pos.error.message}).`);
  loadGame(new Game(fen));
});
$('copy-fen').addEventListener('click', async () => {
  const fen = $('fen').value;
  try {
    await navigator.clipboard.writeText(fen);
    setStatus('The FEN is copied.');
  } catch {
    $('fen').select();
    setStatus('Copy the selected FEN (the browser refused the clipboard).');
  }
});
$('load-pgn').addEventListener('click', () => {
  try {
    loadGame(Game.fromPgn($('pgn').value));
  } catch (error) {
    setStatus(`That PGN could not be read: ${error.message}.`);
  }
});
$('download-pgn').addEventListener('click', () => {
  const pgn = state.game.toPgn(state.result?.result ?? '*');
  $('pgn').value = pgn;
  download('quill-game.pgn', pgn);
});
$('book').addEventListener('change', async (event) => {
  const file = event.target.files[0];
  if (!file) return;
  const bytes = await file.arrayBuffer();
  if (bytes.byteLength % 16 !== 0 || bytes.byteLength === 0) return setStatus('That is no Polyglot book (its size is not a whole number of 16-byte entries).');
  await stopAnalysis();
  state.engineTurn = null;
  state.book = { name: file.name, bytes };
  $('engine-build').textContent = 'loading the book…';
  await startEngine();
  setStatus(`The engine plays from ${file.name} (${bytes.byteLength / 16} entries).`);
});

$('new-game').addEventListener('click', newGame);
$('takeback').addEventListener('click', takeBack);
$('analyse').addEventListener('click', toggleAnalysis);
$('multipv').addEventListener('change', () => state.analysing && analyse());
$('score-game').addEventListener('click', scoreGame);
$('first').addEventListener('click', () => goTo(0));
$('back').addEventListener('click', () => goTo(state.view - 1));
$('forward').addEventListener('click', () => goTo(state.view + 1));
$('last').addEventListener('click', () => goTo(state.game.ply));
$('flip').addEventListener('click', () => {
  ground.toggleOrientation();
  renderClocks();
});
document.addEventListener('keydown', (event) => {
  if (event.target.closest('input, textarea, select')) return;
  const keys = { ArrowLeft: () => goTo(state.view - 1), ArrowRight: () => goTo(state.view + 1), Home: () => goTo(0),
    End: () => goTo(state.game.ply), f: () => $('flip').click() };
  if (keys[event.key]) {
    keys[event.key]();
    event.preventDefault();
  }
});

await startEngine();
render();
statusForPosition();
// for the tests and the curious: the page's state
window.quillPage = { state, get session() { return session; } };
