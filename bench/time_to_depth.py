#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Time to a fixed depth, nodes and speed with a number of threads, over a fixed set of positions.

    bench/time_to_depth.py QUILL [--other ENGINE ...] [--threads 1,2,4,8] [--depth 13]
                           [--count 10] [--rounds 3] [--cpus 0-3] [--hash MB] [--verbose] [EPD]

EPD defaults to bench/middlegames.epd. Each position is searched with "ucinewgame" (an empty
table) before it; the thread counts (and the engines, with --other: another Quill or Debian's
stockfish) are alternated position by position, so that all see the same load of a shared
machine. --cpus pins every engine to those cores with taskset (give the engines cores nobody
else uses). For every position the least of the rounds counts. Prints for each engine and
thread count the total time, nodes and nodes per second, then against the first thread count
the geometric mean over the positions of the time-to-depth ratio (with its range), of the
nodes ratio and of the nps ratio; with --other each engine's time against the first engine's
at the same thread count.
"""
import argparse
import math
import os
import subprocess
import time

here = os.path.dirname(os.path.abspath(__file__))
parser = argparse.ArgumentParser()
parser.add_argument("quill")
parser.add_argument("--other", action="append", default=[], help="an engine to alternate with the first (repeatable)")
parser.add_argument("epd", nargs="?", default=os.path.join(here, "middlegames.epd"))
parser.add_argument("--threads", default="1,2,4,8")
parser.add_argument("--depth", type=int, default=13)
parser.add_argument("--count", type=int, default=10)
parser.add_argument("--rounds", type=int, default=3)
parser.add_argument("--cpus", help="run every engine under taskset -c CPUS")
parser.add_argument("--hash", type=int, help="table size in MB (default: the engine's)")
parser.add_argument("--verbose", action="store_true", help="a line for every search")
args = parser.parse_args()

fens = []
with open(args.epd) as f:
    for line in f:
        fields = line.split()
        if len(fields) >= 4:
            fens.append(" ".join(fields[:4]) + " 0 1")
fens = fens[: args.count]
counts = [int(t) for t in args.threads.split(",")]


class Engine:
    def __init__(self, path, threads):
        cmd = (["taskset", "-c", args.cpus] if args.cpus else []) + [path]
        self.p = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.send("uci")
        self.wait("uciok")
        self.send(f"setoption name Threads value {threads}")
        if "stockfish" not in os.path.basename(path):
            self.send("setoption name OwnBook value false")
        if args.hash:
            self.send(f"setoption name Hash value {args.hash}")
        self.send("isready")
        self.wait("readyok")

    def send(self, text):
        self.p.stdin.write(text + "\n")
        self.p.stdin.flush()

    def wait(self, word, seen=None):
        while True:
            line = self.p.stdout.readline()
            if not line:
                raise SystemExit("engine ended")
            if seen is not None:
                seen.append(line)
            if line.startswith(word):
                return line

    def search(self, fen, depth):
        """Seconds to the bestmove, the nodes of the last info line and the best move."""
        self.send(f"ucinewgame\nposition fen {fen}\nisready")
        self.wait("readyok")
        t0 = time.monotonic()
        self.send(f"go depth {depth}")
        lines = []
        best = self.wait("bestmove", lines).split()[1]
        seconds = time.monotonic() - t0
        nodes = 0
        for line in lines:
            words = line.split()
            if words[:1] == ["info"] and "nodes" in words:
                nodes = int(words[words.index("nodes") + 1])
        return seconds, nodes, best

    def close(self):
        self.send("quit")
        self.p.wait()


def geomean(values):
    return math.exp(sum(math.log(v) for v in values) / len(values))


binaries = [args.quill] + args.other
runs = [(b, t) for t in counts for b in range(len(binaries))]  # (engine's number, threads)


def name(run):
    b, t = run
    return f"{t} threads" if len(binaries) == 1 else f"#{b + 1} {t} threads"


engines = {run: Engine(binaries[run[0]], run[1]) for run in runs}
best = {}  # (run, position) -> (seconds, nodes), the least time of the rounds
for r in range(args.rounds):
    for i, fen in enumerate(fens):
        for run in runs:
            s, nodes, move = engines[run].search(fen, args.depth)
            if (run, i) not in best or s < best[(run, i)][0]:
                best[(run, i)] = (s, nodes)
            if args.verbose:
                print(f"round {r + 1} position {i + 1:2} {name(run)}: {s:7.3f} s {nodes:10} nodes {move}", flush=True)
    print(f"round {r + 1} done", flush=True)
for e in engines.values():
    e.close()

load = os.getloadavg()[0]
pinned = f", pinned to cpus {args.cpus}" if args.cpus else ""
print(f"depth {args.depth}, {len(fens)} positions of {os.path.basename(args.epd)}, least of {args.rounds} rounds{pinned}, "
      f"load average {load:.1f} on {os.cpu_count()} cpus")
for b, path in enumerate(binaries):
    if len(binaries) > 1:
        print(f"#{b + 1}: {path}")
for run in runs:
    secs = sum(best[(run, i)][0] for i in range(len(fens)))
    nodes = sum(best[(run, i)][1] for i in range(len(fens)))
    print(f"{name(run):>16}: {secs:8.2f} s {nodes:12} nodes {nodes / secs / 1000:8.0f} knps")
print(f"{'':>16}  {'time to depth':>24} {'nodes':>7} {'nps':>7}   (vs {counts[0]} thread(s), geometric mean)")
for b in range(len(binaries)):
    for t in counts[1:]:
        base, run = (b, counts[0]), (b, t)
        speedup = [best[(base, i)][0] / best[(run, i)][0] for i in range(len(fens))]
        nodes = [best[(run, i)][1] / max(1, best[(base, i)][1]) for i in range(len(fens))]
        nps = [(best[(run, i)][1] / best[(run, i)][0]) / (best[(base, i)][1] / best[(base, i)][0])
               for i in range(len(fens))]
        print(f"{name(run):>16}: {geomean(speedup):6.2f}x ({min(speedup):.2f}-{max(speedup):.2f}) faster "
              f"{geomean(nodes):6.2f}x {geomean(nps):6.2f}x")
for b in range(1, len(binaries)):
    for t in counts:
        ratio = geomean([best[((b, t), i)][0] / best[((0, t), i)][0] for i in range(len(fens))])
        print(f"time to depth at {t} threads, #{b + 1} against #1: {ratio:.2f}x the time (geometric mean)")
