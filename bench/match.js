// A UCI match between two engines: game pairs from an opening file with colours swapped, a
// game clock kept here on the wall clock, every move checked for legality. Prints the result
// with its Elo and 95 % interval, the time forfeits and illegal moves, and how each engine
// spent its clock. Run through bench/match.sh, which provides the chess.js rules library.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const readline = require('readline');
const { Chess } = require('chess.js');

function usage(text) {
    if (text) console.error(`match: ${text}`);
    console.error(`usage: match.sh --a CMD [--a-opt NAME=VALUE]... --b CMD [--b-opt NAME=VALUE]...
         [--b-elo N] [--tc BASE+INC | --tc MOVES/BASE+INC] [--games N] [--concurrency N]
         [--openings FILE] [--pgn FILE] [--names A,B] [--max-plies N] [--seed N] [--max-seconds S]
  BASE and INC in seconds; N games in pairs, one opening per pair with colours swapped;
  --b-elo sets UCI_LimitStrength and UCI_Elo on engine b (for Stockfish); after --max-seconds
  no new game pair starts, and the games played count.`);
    process.exit(2);
}

function parse_args(argv) {
    const o = { a: null, b: null, aOpts: [], bOpts: [], tc: '10+0.1', games: 100, concurrency: 1,
                openings: null, pgn: null, names: null, maxPlies: 600, seed: 1, maxSeconds: Infinity };
    for (let i = 0; i < argv.length; i++) {
        const next = () => { if (i + 1 >= argv.length) usage(`${argv[i]} needs a value`); return argv[++i]; };
        switch (argv[i]) {
            case '--a': o.a = next(); break;
            case '--b': o.b = next(); break;
            case '--a-opt': o.aOpts.push(next()); break;
            case '--b-opt': o.bOpts.push(next()); break;
            case '--b-elo': o.bOpts.push('UCI_LimitStrength=true', `UCI_Elo=${next()}`); break;
            case '--tc': o.tc = next(); break;
            case '--games': o.games = parseInt(next(), 10); break;
            case '--concurrency': o.concurrency = parseInt(next(), 10); break;
            case '--openings': o.openings = next(); break;
            case '--pgn': o.pgn = next(); break;
            case '--names': o.names = next().split(','); break;
            case '--max-plies': o.maxPlies = parseInt(next(), 10); break;
            case '--seed': o.seed = parseInt(next(), 10); break;
            case '--max-seconds': o.maxSeconds = parseFloat(next()); break;
            default: usage(`unknown argument ${argv[i]}`);
        }
    }
    if (!o.a || !o.b) usage('both engines are needed');
    const m = /^(?:(\d+)\/)?([\d.]+)(?:\+([\d.]+))?$/.exec(o.tc);
    if (!m) usage(`bad time control ${o.tc}`);
    o.moves = m[1] ? parseInt(m[1], 10) : 0;
    o.baseMs = parseFloat(m[2]) * 1000;
    o.incMs = m[3] ? parseFloat(m[3]) * 1000 : 0;
    if (!(o.games > 0) || !(o.concurrency > 0)) usage('games and concurrency must be positive');
    o.games += o.games % 2;
    o.names = o.names || ['a', 'b'];
    return o;
}

// EPD lines: the four position fields, then operations; the move counters from hmvc/fmvn.
function read_openings(file) {
    if (!file) return ['rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1'];
    return fs.readFileSync(file, 'utf8').split('\n').map(l => l.trim()).filter(l => l && !l.startsWith('#'))
        .map(line => {
            const f = line.split(/\s+/);
            const hm = /hmvc (\d+)/.exec(line), fm = /fmvn (\d+)/.exec(line);
            return `${f.slice(0, 4).join(' ')} ${hm ? hm[1] : 0} ${fm ? fm[1] : 1}`;
        });
}

// A shuffled order from a seed, so that two runs with one seed play the same openings.
function shuffled(list, seed) {
    const out = list.slice();
    let s = seed >>> 0 || 1;
    const rand = () => ((s = (s * 1103515245 + 12345) >>> 0) / 4294967296);
    for (let i = out.length - 1; i > 0; i--) {
        const j = Math.floor(rand() * (i + 1));
        [out[i], out[j]] = [out[j], out[i]];
    }
    return out;
}

class Engine {
    constructor(cmd, options) {
        this.proc = spawn('/bin/sh', ['-c', `exec ${cmd}`], { stdio: ['pipe', 'pipe', 'ignore'] });
        this.waiters = [];
        this.dead = false;
        this.proc.on('exit', () => { this.dead = true; this.flush(null); });
        this.proc.stdin.on('error', () => {});
        readline.createInterface({ input: this.proc.stdout }).on('line', line => this.flush(line));
        this.options = options;
    }
    flush(line) {
        const keep = [];
        for (const w of this.waiters) {
            if (line === null) w.resolve(null);
            else if (w.test(line)) w.resolve(line);
            else keep.push(w);
        }
        this.waiters = line === null ? [] : keep;
    }
    send(text) { if (!this.dead) this.proc.stdin.write(text + '\n'); }
    // The next line that passes test, or null when the engine ends or timeoutMs passes.
    wait(test, timeoutMs) {
        if (this.dead) return Promise.resolve(null);
        return new Promise(resolve => {
            const w = { test, resolve: v => { clearTimeout(timer); resolve(v); } };
            const timer = setTimeout(() => { this.waiters = this.waiters.filter(x => x !== w); resolve(null); }, timeoutMs);
            this.waiters.push(w);
        });
    }
    async start() {
        this.send('uci');
        if (!await this.wait(l => l.trim() === 'uciok', 10000)) return false;
        for (const opt of this.options) {
            const eq = opt.indexOf('=');
            this.send(`setoption name ${opt.slice(0, eq)} value ${opt.slice(eq + 1)}`);
        }
        return this.ready();
    }
    async ready() {
        this.send('isready');
        return !!await this.wait(l => l.trim() === 'readyok', 30000);
    }
    quit() {
        this.send('quit');
        setTimeout(() => { if (!this.dead) this.proc.kill('SIGKILL'); }, 2000);
    }
}

// One game; white is engine index whiteIdx. Returns the result for engine a (1, 0.5, 0),
// how it ended, and each engine's clock and time per move.
async function play(o, fen, whiteIdx) {
    const cmds = [o.a, o.b], opts = [o.aOpts, o.bOpts];
    const engines = [new Engine(cmds[0], opts[0]), new Engine(cmds[1], opts[1])];
    const board = new Chess(fen);
    const startFen = board.fen();
    const moves = [];
    const clock = [o.baseMs, o.baseMs];  // by engine index
    const spent = [[], []], left = [[], []];  // per own move: ms used, ms on the clock before it
    const ownMoves = [0, 0];
    let result = null, reason = '';
    const finish = (scoreForWhite, why) => { result = scoreForWhite; reason = why; };
    const ok = await Promise.all(engines.map(e => e.start()));
    for (let i = 0; i < 2; i++) if (!ok[i]) finish(i === whiteIdx ? 0 : 1, `${o.names[i]} did not start`);
    for (const e of engines) e.send('ucinewgame');
    await Promise.all(engines.map(e => e.ready()));
    while (result === null) {
        const toMove = board.turn() === 'w' ? whiteIdx : 1 - whiteIdx;
        const e = engines[toMove];
        if (board.isCheckmate()) { finish(board.turn() === 'w' ? 0 : 1, 'checkmate'); break; }
        if (board.isStalemate()) { finish(0.5, 'stalemate'); break; }
        if (board.isInsufficientMaterial()) { finish(0.5, 'insufficient material'); break; }
        if (board.isThreefoldRepetition()) { finish(0.5, 'threefold repetition'); break; }
        if (board.isDrawByFiftyMoves()) { finish(0.5, 'fifty moves'); break; }
        if (moves.length >= o.maxPlies) { finish(0.5, 'move limit'); break; }
        const wIdx = whiteIdx, bIdx = 1 - whiteIdx;
        let go = `go wtime ${Math.round(clock[wIdx])} btime ${Math.round(clock[bIdx])} winc ${o.incMs} binc ${o.incMs}`;
        if (o.moves) go += ` movestogo ${o.moves - (ownMoves[toMove] % o.moves)}`;
        e.send(`position fen ${startFen}${moves.length ? ' moves ' + moves.join(' ') : ''}`);
        const t0 = process.hrtime.bigint();
        e.send(go);
        const line = await e.wait(l => /^bestmove\b/.test(l.trim()), clock[toMove] + 5000);
        const used = Number(process.hrtime.bigint() - t0) / 1e6;
        spent[toMove].push(used);
        left[toMove].push(clock[toMove]);
        const loses = board.turn() === 'w' ? 0 : 1;
        if (line === null) { finish(loses, e.dead ? `${o.names[toMove]} crashed` : `${o.names[toMove]} loses on time`); break; }
        if (used > clock[toMove]) { finish(loses, `${o.names[toMove]} loses on time`); break; }
        const text = line.trim().split(/\s+/)[1] || '';
        let move = null;
        try {
            move = board.move({ from: text.slice(0, 2), to: text.slice(2, 4), promotion: text[4] });
        } catch (err) {
            move = null;
        }
        if (!move || move.lan !== text.toLowerCase()) {
            finish(loses, `${o.names[toMove]} illegal move ${text}`);
            break;
        }
        moves.push(text);
        ownMoves[toMove]++;
        clock[toMove] += o.incMs - used;
        if (o.moves && ownMoves[toMove] % o.moves === 0) clock[toMove] += o.baseMs;
    }
    for (const e of engines) e.quit();
    const scoreA = whiteIdx === 0 ? result : 1 - result;
    return { fen: startFen, moves, whiteIdx, result, scoreA, reason, spent, left };
}

function pgn_of(o, g, round) {
    const names = [o.names[g.whiteIdx], o.names[1 - g.whiteIdx]];
    const res = g.result === 1 ? '1-0' : g.result === 0 ? '0-1' : '1/2-1/2';
    const head = `[Event "match ${o.tc}"]\n[Round "${round}"]\n[White "${names[0]}"]\n[Black "${names[1]}"]\n` +
        `[Result "${res}"]\n[FEN "${g.fen}"]\n[SetUp "1"]\n[Termination "${g.reason}"]\n\n`;
    return `${head}${g.moves.join(' ')} {${g.reason}} ${res}\n\n`;
}

function elo_of(score) {
    const s = Math.min(Math.max(score, 1e-6), 1 - 1e-6);
    return -400 * Math.log10(1 / s - 1);
}

// Elo and its 95 % interval from the game pairs (pentanomial: the two games of an opening
// are not independent).
function summary(pairs) {
    const n = pairs.length;
    const mean = pairs.reduce((s, p) => s + p, 0) / n;
    const variance = pairs.reduce((s, p) => s + (p - mean) ** 2, 0) / Math.max(1, n - 1);
    const sd = Math.sqrt(variance / n);
    return { score: mean, elo: elo_of(mean), lo: elo_of(mean - 1.96 * sd), hi: elo_of(mean + 1.96 * sd) };
}

function median(list) {
    if (!list.length) return NaN;
    const s = list.slice().sort((x, y) => x - y);
    return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
}

async function main() {
    const o = parse_args(process.argv.slice(2));
    const openings = shuffled(read_openings(o.openings), o.seed);
    const pairCount = o.games / 2;
    const pairScores = new Array(pairCount).fill(null);
    const games = [];
    let wins = 0, draws = 0, losses = 0, forfeits = [0, 0], illegal = [0, 0], crashes = [0, 0];
    const pgn = o.pgn ? fs.openSync(o.pgn, 'w') : null;
    let nextGame = 0, done = 0;
    const t0 = Date.now();
    async function worker() {
        while (nextGame < o.games) {
            // past the time allowed only the second game of a started pair still begins
            if (nextGame % 2 === 0 && (Date.now() - t0) / 1000 > o.maxSeconds) break;
            const k = nextGame++;
            const pair = Math.floor(k / 2);
            const g = await play(o, openings[pair % openings.length], k % 2);
            games[k] = g;
            if (g.scoreA === 1) wins++; else if (g.scoreA === 0) losses++; else draws++;
            for (let i = 0; i < 2; i++) {
                if (g.reason === `${o.names[i]} loses on time`) forfeits[i]++;
                if (g.reason.startsWith(`${o.names[i]} illegal move`)) illegal[i]++;
                if (g.reason === `${o.names[i]} crashed` || g.reason === `${o.names[i]} did not start`) crashes[i]++;
            }
            if (pgn) fs.writeSync(pgn, pgn_of(o, g, k + 1));
            const other = games[k ^ 1];
            if (other) pairScores[pair] = g.scoreA + other.scoreA;
            done++;
            if (done % 10 === 0 || done === o.games)
                process.stderr.write(`${done}/${o.games} games, ${o.names[0]} +${wins} =${draws} -${losses}, ${((Date.now() - t0) / 1000).toFixed(0)} s\n`);
        }
    }
    await Promise.all(Array.from({ length: o.concurrency }, worker));
    if (pgn) fs.closeSync(pgn);

    const s = summary(pairScores.filter(p => p !== null).map(p => p / 2));
    const fmt = x => (x >= 0 ? '+' : '') + x.toFixed(1);
    const played = wins + draws + losses;
    console.log(`${o.names[0]} vs ${o.names[1]}, ${played} games at ${o.tc}, ${o.concurrency} at a time`);
    console.log(`W-D-L ${wins}-${draws}-${losses} (${o.names[0]}'s view), score ${(100 * (wins + draws / 2) / played).toFixed(1)} %`);
    console.log(`Elo ${fmt(s.elo)}, 95 % interval [${fmt(s.lo)}, ${fmt(s.hi)}]`);
    console.log(`time forfeits: ${o.names[0]} ${forfeits[0]}, ${o.names[1]} ${forfeits[1]}; illegal moves: ${o.names[0]} ${illegal[0]}, ${o.names[1]} ${illegal[1]}; crashes: ${o.names[0]} ${crashes[0]}, ${o.names[1]} ${crashes[1]}`);
    for (let i = 0; i < 2; i++) {
        // time used per move over the first 30 own moves, and the clock left at moves 40 and 60
        const early = [], at40 = [], at60 = [];
        for (const g of games) {
            early.push(...g.spent[i].slice(0, 30));
            if (g.left[i].length >= 40) at40.push(g.left[i][39]);
            if (g.left[i].length >= 60) at60.push(g.left[i][59]);
        }
        const mean = early.reduce((a, x) => a + x, 0) / Math.max(1, early.length);
        console.log(`clock of ${o.names[i]}: ${(mean / 1000).toFixed(3)} s a move over moves 1-30; median left at move 40 ` +
            `${(median(at40) / 1000).toFixed(2)} s (${at40.length} games), at move 60 ${(median(at60) / 1000).toFixed(2)} s (${at60.length} games)`);
    }
}

main().catch(err => { console.error(err); process.exit(1); });
