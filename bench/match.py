#!/usr/bin/env python3
"""A small UCI match manager, for machines where fastchess does not run.

Plays two UCI engines against each other under a clock (base + increment), each opening of an
EPD file twice with colours swapped, several games at once. Stockfish serves as the referee:
it lists the legal moves of every position ("go perft 1") and gives its FEN ("d"), from which
mate, stalemate, threefold repetition, the fifty-move rule and bare kings are judged here.
A move that is not legal, or a clock that runs out, loses the game.

    bench/match.py --engine NAME CMD [OPTION=VALUE ...] --engine NAME CMD [OPTION=VALUE ...]
                   [--games 100] [--concurrency 3] [--tc 10+0.1] --openings FILE [--pgn FILE]
                   [--seed N] [--max-seconds S]

Prints the first engine's wins, draws and losses, its score and the Elo difference with its
95 % interval (from the game pairs, as the colours of one opening belong together).
"""

import argparse
import math
import queue
import random
import subprocess
import sys
import threading
import time

THINKING = {}      # engine name: [seconds, moves]
THINKING_LOCK = threading.Lock()
TIME_MARGIN = 0.1  # seconds an engine may overrun its clock: the pipes of a loaded machine
MAX_PLIES = 600    # a game this long is a draw


class Engine:
    def __init__(self, name, cmd, options):
        self.name, self.cmd, self.options = name, cmd, options
        self.start()

    def start(self):
        self.proc = subprocess.Popen(self.cmd, shell=True, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        self.send("uci")
        self.wait_for("uciok", 10)
        for name, value in self.options:
            self.send(f"setoption name {name} value {value}")
        self.ready()

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line.rstrip("\n"))
        self.lines.put(None)

    def send(self, text):
        self.proc.stdin.write(text + "\n")
        self.proc.stdin.flush()

    def wait_for(self, word, timeout):
        """The first line starting with word, or None when the time or the output runs out."""
        end = time.monotonic() + timeout
        while True:
            left = end - time.monotonic()
            if left <= 0:
                return None
            try:
                line = self.lines.get(timeout=left)
            except queue.Empty:
                return None
            if line is None:
                return None
            if line.split(" ", 1)[0] == word:
                return line

    def ready(self):
        self.send("isready")
        if self.wait_for("readyok", 10) is None:
            raise RuntimeError(f"{self.name} does not answer isready")

    def restart(self):
        self.quit()
        self.start()

    def quit(self):
        try:
            self.send("quit")
            self.proc.wait(timeout=2)
        except Exception:
            self.proc.kill()
            self.proc.wait()


class Referee:
    """Stockfish asked for the legal moves and the FEN of a position."""

    def __init__(self, cmd):
        self.engine = Engine("referee", cmd, [])

    def judge(self, fen, moves):
        pos = f"position fen {fen}" + (" moves " + " ".join(moves) if moves else "")
        self.engine.send(pos)
        self.engine.send("go perft 1")
        legal = []
        while True:
            line = self.engine.lines.get(timeout=10)
            if line.startswith("Nodes searched"):
                break
            if ":" in line and len(line.split(":")[0]) in (4, 5):
                legal.append(line.split(":")[0])
        self.engine.send("d")
        now_fen = checkers = None
        while True:
            line = self.engine.lines.get(timeout=10)
            if line.startswith("Fen:"):
                now_fen = line[4:].strip()
            elif line.startswith("Checkers:"):
                checkers = line[9:].strip()
                break
        return legal, now_fen, bool(checkers)


def bare_material(fen):
    pieces = [c for c in fen.split()[0] if c.isalpha() and c not in "kK"]
    return not pieces or (len(pieces) == 1 and pieces[0] in "nNbB")


def play(white, black, referee, fen, base, inc):
    """One game; returns the result for white (1, 0.5 or 0), the reason and the moves."""
    clocks = [base, base]
    moves = []
    seen = {}
    for e in (white, black):
        e.send("ucinewgame")
        e.ready()
    while True:
        legal, now, in_check = referee.judge(fen, moves)
        side = len(moves) % 2 if fen.split()[1] == "w" else 1 - len(moves) % 2  # 0: white to move
        if not legal:
            return (0 if side == 0 else 1, "mate", moves) if in_check else (0.5, "stalemate", moves)
        key = " ".join(now.split()[:4])
        seen[key] = seen.get(key, 0) + 1
        if seen[key] >= 3:
            return 0.5, "repetition", moves
        if int(now.split()[4]) >= 100:
            return 0.5, "fifty moves", moves
        if bare_material(now):
            return 0.5, "material", moves
        if len(moves) >= MAX_PLIES:
            return 0.5, "length", moves
        e = white if side == 0 else black
        pos = f"position fen {fen}" + (" moves " + " ".join(moves) if moves else "")
        e.send(pos)
        e.send(f"go wtime {int(clocks[0] * 1000)} btime {int(clocks[1] * 1000)} "
               f"winc {int(inc * 1000)} binc {int(inc * 1000)}")
        began = time.monotonic()
        line = e.wait_for("bestmove", clocks[side] + TIME_MARGIN + 1)
        used = time.monotonic() - began
        if line is None or used > clocks[side] + TIME_MARGIN:
            e.restart()
            return 0 if side == 0 else 1, f"{e.name} loses on time", moves
        clocks[side] += inc - used
        with THINKING_LOCK:
            spent = THINKING.setdefault(e.name, [0.0, 0])
            spent[0] += used
            spent[1] += 1
        move = line.split()[1] if len(line.split()) > 1 else "0000"
        if move not in legal:
            return 0 if side == 0 else 1, f"{e.name} plays an illegal move {move}", moves
        moves.append(move)


def elo(score):
    score = min(max(score, 1e-6), 1 - 1e-6)
    return -400 * math.log10(1 / score - 1)


def summary(results):
    """results: per pair, the first engine's points in its two games (0 .. 2)."""
    games = [g for pair in results for g in pair]
    w, d, l = games.count(1), games.count(0.5), games.count(0)
    n = len(games)
    pairs = [sum(p) / 2 for p in results if len(p) == 2]
    score = sum(games) / n
    if len(pairs) >= 2:
        mean = sum(pairs) / len(pairs)
        var = sum((p - mean) ** 2 for p in pairs) / len(pairs)
        se = math.sqrt(var / len(pairs))
    else:
        se = math.sqrt(score * (1 - score) / n)
    lo, hi = elo(score - 1.96 * se), elo(score + 1.96 * se)
    return w, d, l, score, elo(score), lo, hi


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--engine", nargs="+", action="append", required=True, metavar="NAME CMD [OPT=V]")
    ap.add_argument("--games", type=int, default=100)
    ap.add_argument("--concurrency", type=int, default=3)
    ap.add_argument("--tc", default="10+0.1")
    ap.add_argument("--openings", required=True)
    ap.add_argument("--referee", default="/usr/games/stockfish")
    ap.add_argument("--pgn")
    ap.add_argument("--seed", type=int)
    ap.add_argument("--max-seconds", type=float, help="no new game pair after this many seconds")
    a = ap.parse_args()
    if len(a.engine) != 2:
        sys.exit("two engines")
    base, inc = (float(x) for x in a.tc.split("+"))
    specs = [(e[0], e[1], [tuple(o.split("=", 1)) for o in e[2:]]) for e in a.engine]
    with open(a.openings) as f:
        openings = [" ".join(l.split()[:4]) + " 0 1" for l in f if l.strip()]
    rng = random.Random(a.seed)
    rng.shuffle(openings)
    jobs = queue.Queue()
    for i in range(a.games // 2):
        jobs.put((i, openings[i % len(openings)]))
    results = {}
    reasons = {}
    pgn = []
    lock = threading.Lock()

    started = time.monotonic()

    def worker():
        engines = [Engine(*s) for s in specs]
        referee = Referee(a.referee)
        while a.max_seconds is None or time.monotonic() - started < a.max_seconds:
            try:
                i, fen = jobs.get_nowait()
            except queue.Empty:
                break
            pair = []
            for first_white in (True, False):
                white, black = (engines[0], engines[1]) if first_white else (engines[1], engines[0])
                r, why, moves = play(white, black, referee, fen, base, inc)
                pair.append(r if first_white else 1 - r)
                with lock:
                    reasons[why] = reasons.get(why, 0) + 1
                    res = {1: "1-0", 0: "0-1", 0.5: "1/2-1/2"}[r]
                    pgn.append(f'[White "{white.name}"]\n[Black "{black.name}"]\n[FEN "{fen}"]\n'
                               f'[Result "{res}"]\n[Termination "{why}"]\n\n{{{" ".join(moves)}}} {res}\n')
            with lock:
                results[i] = pair
                done = sum(len(p) for p in results.values())
                w, d, l, score, e, lo, hi = summary(list(results.values()))
                print(f"games {done}: {w}-{d}-{l} score {score:.3f} elo {e:+.0f} [{lo:+.0f}, {hi:+.0f}]",
                      file=sys.stderr, flush=True)
        for e in engines:
            e.quit()
        referee.engine.quit()

    threads = [threading.Thread(target=worker) for _ in range(a.concurrency)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    if a.pgn:
        with open(a.pgn, "w") as f:
            f.write("\n".join(pgn))
    w, d, l, score, e, lo, hi = summary(list(results.values()))
    print(f"{specs[0][0]} vs {specs[1][0]}: games {w + d + l} W-D-L {w}-{d}-{l} score {score:.3f} "
          f"Elo {e:+.0f} 95% [{lo:+.0f}, {hi:+.0f}] +/- {(hi - lo) / 2:.0f}")
    print("ends: " + ", ".join(f"{k} {v}" for k, v in sorted(reasons.items())))
    print("seconds a move: " + ", ".join(f"{k} {t / max(n, 1):.3f}" for k, (t, n) in sorted(THINKING.items())))


if __name__ == "__main__":
    main()
