// SPDX-License-Identifier: GPL-3.0-or-later
// The game on the page: where it starts, its moves (SAN, UCI for the engine, the position
// after each, the engine's score after each from White's side), how it ended, and PGN both ways.
import { Chess, normalizeMove } from 'chessops/chess';
import { makeFen, parseFen, INITIAL_FEN } from 'chessops/fen';
import { makeSan, parseSan } from 'chessops/san';
import { parseUci, makeSquare, squareFile } from 'chessops/util';
import { defaultGame, makePgn, parsePgn, startingPosition, ChildNode, makeComment, parseComment } from 'chessops/pgn';

export { INITIAL_FEN };

// The engine's notation: castling as the king's two-square move.
export function engineUci(pos, move) {
  const from = makeSquare(move.from);
  const piece = pos.board.get(move.from);
  const target = pos.board.get(move.to);
  if (piece?.role === 'king' && target?.role === 'rook' && target.color === piece.color) {
    const file = squareFile(move.to) > squareFile(move.from) ? 'g' : 'c';
    return from + file + from[1];
  }
  return from + makeSquare(move.to) + (move.promotion ? { queen: 'q', rook: 'r', bishop: 'b', knight: 'n' }[move.promotion] : '');
}

export function positionFromFen(fen) {
  return parseFen(fen.trim()).chain((setup) => Chess.fromSetup(setup));
}

export class Game {
  constructor(fen = INITIAL_FEN) {
    const pos = positionFromFen(fen).unwrap();
    this.startFen = makeFen(pos.toSetup());
    this.start = pos;
    this.moves = [];  // {san, uci, fen, score} score: {cp} or {mate} from White's side, or undefined
    this.headers = new Map();
  }

  positionAt(ply) {
    const pos = this.start.clone();
    for (let i = 0; i < ply; i++) pos.play(this.moves[i].move);
    return pos;
  }

  get ply() {
    return this.moves.length;
  }

  // Plays a move (chessops) after ply, dropping what followed; returns the SAN, or null if illegal.
  play(move, ply = this.moves.length) {
    const pos = this.positionAt(ply);
    const normal = normalizeMove(pos, move);
    if (!pos.isLegal(normal)) return null;
    const san = makeSan(pos, normal);
    const uci = engineUci(pos, normal);
    pos.play(normal);
    this.moves.length = ply;
    this.moves.push({ move: normal, san, uci, fen: makeFen(pos.toSetup()), score: undefined });
    return san;
  }

  playUci(uci, ply) {
    const move = parseUci(uci);
    return move ? this.play(move, ply) : null;
  }

  // How the game stands after ply: null while it goes on.
  ending(ply = this.moves.length) {
    const pos = this.positionAt(ply);
    if (pos.isCheckmate()) return { result: pos.turn === 'white' ? '0-1' : '1-0', why: `checkmate: ${pos.turn === 'white' ? 'Black' : 'White'} wins` };
    if (pos.isStalemate()) return { result: '1/2-1/2', why: 'stalemate: a draw' };
    if (pos.isInsufficientMaterial()) return { result: '1/2-1/2', why: 'too little material to mate: a draw' };
    if (pos.halfmoves >= 100) return { result: '1/2-1/2', why: 'fifty moves without a capture or a pawn move: a draw' };
    const key = (fen) => fen.split(' ').slice(0, 4).join(' ');
    const seen = [key(this.startFen), ...this.moves.slice(0, ply).map((m) => key(m.fen))];
    const now = seen[seen.length - 1];
    if (seen.filter((k) => k === now).length >= 3) return { result: '1/2-1/2', why: 'threefold repetition: a draw' };
    return null;
  }

  // The move list as people write it: "1. e4 e5 2. Nf3", from a Black start "1... e5".
  sanText() {
    const first = this.start.fullmoves;
    const black = this.start.turn === 'black';
    const parts = [];
    this.moves.forEach((m, i) => {
      const half = i + (black ? 1 : 0);
      const number = first + Math.floor(half / 2);
      if (half % 2 === 0) parts.push(`${number}. ${m.san}`);
      else parts.push(i === 0 ? `${number}... ${m.san}` : m.san);
    });
    return parts.join(' ');
  }

  toPgn(result = '*') {
    const game = defaultGame();
    for (const [k, v] of this.headers) game.headers.set(k, v);
    game.headers.set('Result', result);
    if (this.startFen !== INITIAL_FEN) {
      game.headers.set('SetUp', '1');
      game.headers.set('FEN', this.startFen);
    }
    let node = game.moves;
    for (const m of this.moves) {
      const comments = [];
      if (m.score) comments.push(makeComment({ evaluation: m.score.mate !== undefined ? { mate: m.score.mate } : { pawns: m.score.cp / 100, depth: m.score.depth } }));
      const child = new ChildNode({ san: m.san, comments });
      node.children.push(child);
      node = child;
    }
    return makePgn(game);
  }

  static fromPgn(text) {
    const games = parsePgn(text);
    if (!games.length) throw new Error('no game in the PGN');
    const parsed = games[0];
    const start = startingPosition(parsed.headers);
    if (start.isErr) throw new Error(`the PGN's start position: ${start.error.message}`);
    const game = new Game(makeFen(start.value.toSetup()));
    for (const [k, v] of parsed.headers) if (!['FEN', 'SetUp', 'Result'].includes(k)) game.headers.set(k, v);
    let pos = start.value;
    for (const node of parsed.moves.mainline()) {
      const move = parseSan(pos, node.san);
      if (!move) throw new Error(`an illegal move in the PGN: ${node.san}`);
      game.play(move);
      const ev = (node.comments || []).map(parseComment).find((c) => c.evaluation)?.evaluation;
      if (ev) game.moves.at(-1).score = ev.mate !== undefined ? { mate: ev.mate } : { cp: Math.round(ev.pawns * 100), depth: ev.depth };
      pos = game.positionAt(game.ply);
    }
    return game;
  }
}

// A score for people: "+0.31", "-1.20", "#3", "#-2" (White's side).
export function scoreText(score) {
  if (!score) return '';
  if (score.mate !== undefined) return `#${score.mate}`;
  const p = score.cp / 100;
  return (p > 0 ? '+' : '') + p.toFixed(2);
}

// A score as pawns for the graph, mates as ±10, bounded to ±10.
export function scorePawns(score) {
  if (!score) return null;
  if (score.mate !== undefined) return score.mate >= 0 ? 10 : -10;
  return Math.max(-10, Math.min(10, score.cp / 100));
}

// The moves whose mover lost most: a drop of 1 pawn or more for the side that moved
// (mates count as 10) is a mistake, of 3 or more a blunder. Returns ply index -> mark.
export function mistakes(game) {
  const marks = new Map();
  const before0 = scorePawns({ cp: 0 });
  let before = before0;
  game.moves.forEach((m, i) => {
    const after = scorePawns(m.score);
    if (after === null) return;
    const whiteMoved = (i + (game.start.turn === 'black' ? 1 : 0)) % 2 === 0;
    if (before !== null && i > 0) {
      const drop = whiteMoved ? before - after : after - before;
      if (drop >= 3) marks.set(i, '??');
      else if (drop >= 1) marks.set(i, '?');
    }
    before = after;
  });
  return marks;
}
