#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A UCI match manager, for machines where fastchess does not run.

Plays two UCI engines against each other, each opening of an EPD file twice with colours
swapped, several games at once. The clock is kept here on the wall clock: BASE+INC seconds, or
MOVES/BASE+INC, where a side gets BASE again after every MOVES of its moves (xboard's level).
A bestmove that comes after the side's clock ran out loses on time (--margin S forgives an
overrun of up to S seconds, none by default). Debian's Stockfish serves as the referee: it
lists the legal moves of every position ("go perft 1") and gives its FEN ("d"), from which
mate, stalemate, threefold repetition, the fifty-move rule and bare kings are judged here.
An illegal move loses; an engine that exits (or stops answering) loses the game and is started
again for the next one.

    bench/match.py --engine [NAME] CMD [OPTION=VALUE ...] --engine [NAME] CMD [OPTION=VALUE ...]
                   [--games 100] [--concurrency 3] [--tc [MOVES/]BASE[+INC]] [--margin S]
                   [--openings FILE] [--pgn FILE] [--seed N] [--max-seconds S] [--max-plies N]
                   [--referee CMD]

A CMD of stockfish:ELO is Debian's Stockfish with UCI_LimitStrength at UCI_Elo ELO. The
openings are by default the shared ones found beside the repository's checkout.

Prints the first engine's wins, draws and losses, its score and the Elo difference with its
95 % interval (from the game pairs, as the colours of one opening belong together), the time
forfeits, illegal moves and crashes of each side, how the games ended and how each side spent
its clock. A progress line after every game pair goes to the standard error.
"""

import argparse
import math
import os
import queue
import random
import re
import shutil
import subprocess
import sys
import threading
import time

GRACE = 1.0  # seconds past its clock an engine is waited for before it counts as hung
START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
FAULTS = ("time", "illegal", "crash")


class Engine:
    """A UCI engine in a child process; its output lines are read into a queue."""

    def __init__(self, name, cmd, options):
        self.name, self.cmd, self.options = name, cmd, options
        self.proc = None

    def start(self):
        """Starts the engine and sets its options; False when it does not answer."""
        # exec: the engine itself is the child, so that killing the child ends it
        self.proc = subprocess.Popen("exec " + self.cmd, shell=True, stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                     text=True, bufsize=1)
        self.lines = queue.Queue()
        self.closed = False  # its output ended: it exited or crashed
        threading.Thread(target=self._read, args=(self.proc.stdout, self.lines), daemon=True).start()
        self.send("uci")
        if self.wait_for("uciok", 10) is None:
            return False
        for name, value in self.options:
            self.send(f"setoption name {name} value {value}")
        return self.ready()

    @staticmethod
    def _read(stream, lines):
        for line in stream:
            lines.put(line.rstrip("\n"))
        lines.put(None)

    def running(self):
        return self.proc is not None and not self.closed and self.proc.poll() is None

    def send(self, text):
        try:
            self.proc.stdin.write(text + "\n")
            self.proc.stdin.flush()
        except (OSError, ValueError):
            pass  # it exited: the reader sees the end of its output

    def wait_for(self, word, timeout):
        """The first line starting with word, or None when the time or the output runs out."""
        end = time.monotonic() + timeout
        while not self.closed:
            left = end - time.monotonic()
            if left <= 0:
                return None
            try:
                line = self.lines.get(timeout=left)
            except queue.Empty:
                return None
            if line is None:
                self.closed = True
            elif line.split(" ", 1)[0] == word:
                return line
        return None

    def ready(self):
        self.send("isready")
        return self.wait_for("readyok", 10) is not None

    def new_game(self):
        """Ready for a game, started again if it exited or hangs; False when it will not start."""
        if self.running():
            self.send("ucinewgame")
            if self.ready():
                return True
        self.quit()
        if not self.start():
            return False
        self.send("ucinewgame")
        return self.ready()

    def quit(self):
        if self.proc is None:
            return
        self.send("quit")
        try:
            self.proc.wait(timeout=2)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        try:
            self.proc.stdin.close()  # a match restarts engines many times: no pipe left open
        except OSError:
            pass
        self.proc = None


class Referee:
    """Stockfish asked for the legal moves and the FEN of a position."""

    MOVE_LINE = re.compile(r"^([a-h][1-8][a-h][1-8][qrbn]?): \d+$")

    def __init__(self, cmd):
        self.engine = Engine("referee", cmd, [])
        if not self.engine.start():
            self.engine.quit()
            raise RuntimeError(f"the referee {cmd} does not answer")

    def _line(self):
        try:
            line = self.engine.lines.get(timeout=30)
        except queue.Empty:
            line = None
        if line is None:
            raise RuntimeError("the referee stopped answering")
        return line

    def judge(self, fen, moves):
        """The legal moves, the FEN and whether the side to move is in check."""
        self.engine.send(position(fen, moves))
        self.engine.send("go perft 1")
        legal = []
        while not (line := self._line()).startswith("Nodes searched"):
            if m := self.MOVE_LINE.match(line):
                legal.append(m.group(1))
        self.engine.send("d")
        now_fen = None
        while not (line := self._line()).startswith("Checkers:"):
            if line.startswith("Fen:"):
                now_fen = line[4:].strip()
        return legal, now_fen, bool(line[9:].strip())


def position(fen, moves):
    return f"position fen {fen}" + (" moves " + " ".join(moves) if moves else "")


def bare_material(fen):
    pieces = [c for c in fen.split()[0] if c.isalpha() and c not in "kK"]
    return not pieces or (len(pieces) == 1 and pieces[0] in "nNbB")


def board_of(fen):
    """The pieces of a FEN by square name."""
    board = {}
    for r, row in enumerate(fen.split()[0].split("/")):
        f = 0
        for c in row:
            if c.isdigit():
                f += int(c)
            else:
                board["abcdefgh"[f] + str(8 - r)] = c
                f += 1
    return board


def san(fen, move, legal):
    """The move in standard notation, without its check mark (the next position gives that)."""
    board = board_of(fen)
    frm, to, promo = move[:2], move[2:4], move[4:]
    piece = board[frm].upper()
    if piece == "K" and abs(ord(frm[0]) - ord(to[0])) == 2:
        return "O-O" if to[0] == "g" else "O-O-O"
    capture = to in board or (piece == "P" and frm[0] != to[0])
    if piece == "P":
        return (frm[0] + "x" if capture else "") + to + ("=" + promo.upper() if promo else "")
    rivals = [m[:2] for m in legal if m[2:4] == to and m[:2] != frm and board[m[:2]].upper() == piece]
    which = ""
    if rivals:
        if all(r[0] != frm[0] for r in rivals):
            which = frm[0]
        elif all(r[1] != frm[1] for r in rivals):
            which = frm[1]
        else:
            which = frm
    return piece + which + ("x" if capture else "") + to


class Game:
    """How one game went: white's result (1, 0.5, 0), why it ended, the moves, and, by colour,
    the seconds each move took and the clock before it; fault names the side (0 white) and
    kind ("time", "illegal", "crash") of a game lost by a fault."""

    def __init__(self):
        self.result, self.reason, self.fault = None, "", None
        self.moves, self.sans = [], []
        self.spent, self.left = [[], []], [[], []]

    def end(self, result, reason, fault=None):
        self.result, self.reason, self.fault = result, reason, fault
        return self


def play(white, black, referee, fen, tc, margin, max_plies):
    moves_per, base, inc = tc
    g = Game()
    engines = (white, black)
    for side, e in enumerate(engines):
        if not e.new_game():
            return g.end(side, f"{e.name} crashed", (side, "crash"))
    clocks = [base, base]
    made = [0, 0]  # moves played, by colour
    seen = {}
    first = 0 if fen.split()[1] == "w" else 1
    while True:
        legal, now, in_check = referee.judge(fen, g.moves)
        if in_check and g.sans:
            g.sans[-1] += "+" if legal else "#"
        side = (first + len(g.moves)) % 2  # 0: white to move
        if not legal:
            return g.end(side, "mate") if in_check else g.end(0.5, "stalemate")
        key = " ".join(now.split()[:4])
        seen[key] = seen.get(key, 0) + 1
        if seen[key] >= 3:
            return g.end(0.5, "repetition")
        if int(now.split()[4]) >= 100:
            return g.end(0.5, "fifty moves")
        if bare_material(now):
            return g.end(0.5, "material")
        if len(g.moves) >= max_plies:
            return g.end(0.5, "length")
        e = engines[side]
        go = (f"go wtime {round(clocks[0] * 1000)} btime {round(clocks[1] * 1000)} "
              f"winc {round(inc * 1000)} binc {round(inc * 1000)}")
        if moves_per:
            go += f" movestogo {moves_per - made[side] % moves_per}"
        e.send(position(fen, g.moves))
        began = time.monotonic()
        e.send(go)
        line = e.wait_for("bestmove", clocks[side] + margin + GRACE)
        used = time.monotonic() - began
        if line is None:
            if e.closed:
                return g.end(side, f"{e.name} crashed", (side, "crash"))
            e.quit()  # still thinking: it starts afresh in the next game
            return g.end(side, f"{e.name} loses on time", (side, "time"))
        g.spent[side].append(used)
        g.left[side].append(clocks[side])
        if used > clocks[side] + margin:
            return g.end(side, f"{e.name} loses on time", (side, "time"))
        # an overrun within the margin is forgiven, not carried into the next move
        clocks[side] = max(clocks[side] - used, 0) + inc
        made[side] += 1
        if moves_per and made[side] % moves_per == 0:
            clocks[side] += base
        words = line.split()
        move = words[1] if len(words) > 1 else "(none)"
        if move not in legal:
            return g.end(side, f"{e.name} plays an illegal move {move}", (side, "illegal"))
        g.sans.append(san(now, move, legal))
        g.moves.append(move)


def parse_tc(text):
    """[MOVES/]BASE[+INC] in seconds as (MOVES or 0, BASE, INC)."""
    m = re.fullmatch(r"(?:(\d+)/)?(\d+(?:\.\d*)?)(?:\+(\d+(?:\.\d*)?))?", text)
    if not m or float(m.group(2)) <= 0:
        return None
    return int(m.group(1) or 0), float(m.group(2)), float(m.group(3) or 0)


def engine_spec(words, referee):
    """--engine [NAME] CMD [OPTION=VALUE ...] as (name, command, options); the name may be left
    out only when nothing follows the command."""
    if len(words) == 1:
        words = [None] + words
    name, cmd, rest = words[0], words[1], words[2:]
    options = [tuple(o.split("=", 1)) for o in rest]
    if any(len(o) != 2 for o in options):
        sys.exit(f"engine options are NAME=VALUE: {' '.join(rest)}")
    if m := re.fullmatch(r"stockfish:(\d+)", cmd):
        cmd = referee
        options = [("UCI_LimitStrength", "true"), ("UCI_Elo", m.group(1))] + options
        name = name or f"stockfish-{m.group(1)}"
    return name or os.path.basename(cmd.split()[0]), cmd, options


def read_openings(path):
    """The positions of an EPD file with their move counters (hmvc, fmvn; else 0 and 1)."""
    if path is None:
        return [START_FEN]
    openings = []
    with open(path) as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            hm, fm = re.search(r"\bhmvc (\d+)", line), re.search(r"\bfmvn (\d+)", line)
            openings.append(" ".join(line.split()[:4]) + f" {hm[1] if hm else 0} {fm[1] if fm else 1}")
    return openings


def shared_openings():
    repo = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
    for d in ("..", "../.."):
        path = os.path.join(repo, d, "shared", "tools", "openings.epd")
        if os.path.exists(path):
            return path
    return None


def signed(x):
    return f"{round(x):+d}"


def elo(score):
    score = min(max(score, 1e-6), 1 - 1e-6)
    return -400 * math.log10(1 / score - 1)


def summary(results):
    """results: per pair, the first engine's points in its games (1, 0.5 or 0 each)."""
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


def pgn_of(g, white, black, fen, tc_text, round_no):
    res = {1: "1-0", 0: "0-1", 0.5: "1/2-1/2"}[g.result]
    head = (f'[Event "match {tc_text}"]\n[Round "{round_no}"]\n[White "{white}"]\n[Black "{black}"]\n'
            f'[Result "{res}"]\n[SetUp "1"]\n[FEN "{fen}"]\n[Termination "{g.reason}"]\n\n')
    number, black_first = int(fen.split()[5]), fen.split()[1] == "b"
    words = [f"{number}..."] if black_first and g.sans else []
    for i, s in enumerate(g.sans):
        ply = i + black_first
        words.append(f"{number + ply // 2}. {s}" if ply % 2 == 0 else s)
    words += [f"{{{g.reason}}}", res]
    lines, line = [], ""
    for w in words:
        if line and len(line) + 1 + len(w) > 79:
            lines.append(line)
            line = w
        else:
            line = f"{line} {w}" if line else w
    return head + "\n".join(lines + [line]) + "\n\n"


def median_text(values):
    s = sorted(values)
    return f"{(s[(len(s) - 1) // 2] + s[len(s) // 2]) / 2:.2f} s" if s else "-"


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--engine", nargs="+", action="append", required=True, metavar="[NAME] CMD [OPT=V]")
    ap.add_argument("--games", type=int, default=100)
    ap.add_argument("--concurrency", type=int, default=3)
    ap.add_argument("--tc", default="10+0.1", help="[MOVES/]BASE[+INC] in seconds")
    ap.add_argument("--margin", type=float, default=0.0, help="seconds an engine may overrun its clock")
    ap.add_argument("--openings", default=shared_openings())
    ap.add_argument("--referee", default=shutil.which("stockfish") or "/usr/games/stockfish")
    ap.add_argument("--pgn")
    ap.add_argument("--seed", type=int)
    ap.add_argument("--max-seconds", type=float, help="no new game pair after this many seconds")
    ap.add_argument("--max-plies", type=int, default=600, help="a game this long is a draw")
    a = ap.parse_args()
    if len(a.engine) != 2:
        ap.error("two engines")
    tc = parse_tc(a.tc)
    if tc is None:
        ap.error(f"bad time control {a.tc}: [MOVES/]BASE[+INC] in seconds")
    specs = [engine_spec(e, a.referee) for e in a.engine]
    if specs[0][0] == specs[1][0]:
        specs = [(f"{n}-{k}", c, o) for k, (n, c, o) in zip("ab", specs)]
    names = [s[0] for s in specs]
    openings = read_openings(a.openings)
    random.Random(a.seed).shuffle(openings)
    jobs = queue.Queue()
    for i in range(a.games // 2):
        jobs.put((i, openings[i % len(openings)]))
    results = {}
    reasons = {}
    faults = [dict.fromkeys(FAULTS, 0) for _ in specs]
    spent = [[] for _ in specs]                # every move's seconds, by engine
    early, at40, at60 = [[] for _ in specs], [[] for _ in specs], [[] for _ in specs]
    pgn = open(a.pgn, "w") if a.pgn else None
    lock = threading.Lock()
    started = time.monotonic()
    print(f"{names[0]} vs {names[1]}: {a.games // 2 * 2} games at {a.tc}, {a.concurrency} at a time, "
          f"margin {a.margin:g} s", file=sys.stderr, flush=True)

    def play_pairs(engines, referee):
        while a.max_seconds is None or time.monotonic() - started < a.max_seconds:
            try:
                i, fen = jobs.get_nowait()
            except queue.Empty:
                return
            pair = []
            for first_white in (True, False):
                order = (0, 1) if first_white else (1, 0)  # engine index by colour
                g = play(engines[order[0]], engines[order[1]], referee, fen, tc, a.margin, a.max_plies)
                pair.append(g.result if first_white else 1 - g.result)
                with lock:
                    reasons[g.reason] = reasons.get(g.reason, 0) + 1
                    if g.fault:
                        faults[order[g.fault[0]]][g.fault[1]] += 1
                    for side, k in enumerate(order):
                        spent[k] += g.spent[side]
                        early[k] += g.spent[side][:30]
                        if len(g.left[side]) >= 40:
                            at40[k].append(g.left[side][39])
                        if len(g.left[side]) >= 60:
                            at60[k].append(g.left[side][59])
                    if pgn:
                        pgn.write(pgn_of(g, names[order[0]], names[order[1]], fen, a.tc,
                                         2 * i + 2 - first_white))
                        pgn.flush()
            with lock:
                results[i] = pair
                done = sum(len(p) for p in results.values())
                w, d, l, score, rating, lo, hi = summary(list(results.values()))
                print(f"games {done}: {w}-{d}-{l} score {score:.3f} elo {signed(rating)} "
                      f"[{signed(lo)}, {signed(hi)}]", file=sys.stderr, flush=True)

    def worker():
        engines, referee = [Engine(*s) for s in specs], None
        try:
            # a command that never starts stops the match rather than losing every game
            for e in engines:
                if not e.start():
                    raise RuntimeError(f"{e.name} does not start: {e.cmd}")
            referee = Referee(a.referee)
            play_pairs(engines, referee)
        except Exception as err:  # one broken worker leaves the others' games standing
            print(f"match: a worker stopped: {err}", file=sys.stderr, flush=True)
        finally:
            for e in engines + ([referee.engine] if referee else []):
                e.quit()

    threads = [threading.Thread(target=worker) for _ in range(a.concurrency)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    if pgn:
        pgn.close()
    if not results:
        sys.exit("match: no game was played")
    w, d, l, score, rating, lo, hi = summary(list(results.values()))
    print(f"{names[0]} vs {names[1]}: games {w + d + l} W-D-L {w}-{d}-{l} score {score:.3f} "
          f"Elo {signed(rating)} 95% [{signed(lo)}, {signed(hi)}] +/- {(hi - lo) / 2:.0f}")
    print("; ".join(f"{what}: " + ", ".join(f"{n} {f[kind]}" for n, f in zip(names, faults))
                    for what, kind in (("time forfeits", "time"), ("illegal moves", "illegal"),
                                       ("crashes", "crash"))))
    print("ends: " + ", ".join(f"{k} {v}" for k, v in sorted(reasons.items())))
    print("seconds a move: " + ", ".join(f"{n} {sum(s) / max(len(s), 1):.3f}" for n, s in zip(names, spent)))
    for k, n in enumerate(names):
        print(f"clock of {n}: {sum(early[k]) / max(len(early[k]), 1):.3f} s a move over moves 1-30; "
              f"median left at move 40 {median_text(at40[k])} ({len(at40[k])} games), "
              f"at move 60 {median_text(at60[k])} ({len(at60[k])} games)")


if __name__ == "__main__":
    main()
