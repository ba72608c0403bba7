#!/usr/bin/env python3
"""Time to a fixed depth with a number of threads, over the first positions of an EPD file.

    bench/time_to_depth.py QUILL [--threads 1,4] [--depth 14] [--count 10] [--rounds 3] [--hash MB] [--verbose] [EPD]

Each position is searched with "ucinewgame" (an empty table) before it; the thread counts are
alternated position by position, so that both see the same load of a shared machine. Prints the
sum of the wall times of each thread count (median over the rounds) and their ratio.
"""
import argparse
import os
import statistics
import subprocess
import time

parser = argparse.ArgumentParser()
parser.add_argument("quill")
parser.add_argument("epd", nargs="?",
                    default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "wac.epd"))
parser.add_argument("--threads", default="1,4")
parser.add_argument("--depth", type=int, default=14)
parser.add_argument("--count", type=int, default=10)
parser.add_argument("--rounds", type=int, default=3)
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
        self.p = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.send(f"uci\nsetoption name Threads value {threads}\nsetoption name OwnBook value false")
        if args.hash:
            self.send(f"setoption name Hash value {args.hash}")
        self.send("isready")
        self.wait("readyok")

    def send(self, text):
        self.p.stdin.write(text + "\n")
        self.p.stdin.flush()

    def wait(self, word):
        while True:
            line = self.p.stdout.readline()
            if not line:
                raise SystemExit("engine ended")
            if line.startswith(word):
                return line

    def search(self, fen, depth):
        self.send(f"ucinewgame\nposition fen {fen}\nisready")
        self.wait("readyok")
        t0 = time.monotonic()
        self.send(f"go depth {depth}")
        best = self.wait("bestmove").split()[1]
        return time.monotonic() - t0, best

    def close(self):
        self.send("quit")
        self.p.wait()


engines = {t: Engine(args.quill, t) for t in counts}
sums = {t: [] for t in counts}
for r in range(args.rounds):
    total = {t: 0.0 for t in counts}
    for i, fen in enumerate(fens):
        for t in counts:
            s, best = engines[t].search(fen, args.depth)
            total[t] += s
            if args.verbose:
                print(f"round {r + 1} position {i + 1:2} threads {t:3}: {s:7.3f} s {best}", flush=True)
    for t in counts:
        sums[t].append(total[t])
    print(f"round {r + 1}: " + " ".join(f"{t} threads {total[t]:.2f} s" for t in counts), flush=True)
for e in engines.values():
    e.close()
med = {t: statistics.median(sums[t]) for t in counts}
print(f"depth {args.depth}, {len(fens)} positions, median of {args.rounds} rounds: " +
      " ".join(f"{t} threads {med[t]:.2f} s" for t in counts))
base = med[counts[0]]
for t in counts[1:]:
    print(f"time to depth, {counts[0]} vs {t} threads: {base / med[t]:.2f}x shorter")
