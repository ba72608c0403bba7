#!/usr/bin/env python3
"""Time to a fixed depth with a number of threads, over the first positions of an EPD file.

    bench/time_to_depth.py QUILL [--other QUILL2 ...] [--threads 1,4] [--depth 14] [--count 10]
                           [--rounds 3] [--hash MB] [--verbose] [EPD]

Each position is searched with "ucinewgame" (an empty table) before it; the thread counts (and
the binaries, with --other) are alternated position by position, so that all see the same load
of a shared machine. Prints the sum of the wall times of each binary and thread count (median
over the rounds), each binary's ratio of its first thread count to the others, and with
--other each other binary's time as a multiple of the first binary's at the same thread count.
"""
import argparse
import os
import statistics
import subprocess
import time

parser = argparse.ArgumentParser()
parser.add_argument("quill")
parser.add_argument("--other", action="append", default=[], help="a binary to alternate with the first (repeatable)")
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


binaries = [args.quill] + args.other
runs = [(b, t) for t in counts for b in range(len(binaries))]  # (binary's number, threads)


def name(run):
    b, t = run
    return f"{t} threads" if len(binaries) == 1 else f"#{b + 1} {t} threads"


engines = {run: Engine(binaries[run[0]], run[1]) for run in runs}
sums = {run: [] for run in runs}
for r in range(args.rounds):
    total = {run: 0.0 for run in runs}
    for i, fen in enumerate(fens):
        for run in runs:
            s, best = engines[run].search(fen, args.depth)
            total[run] += s
            if args.verbose:
                print(f"round {r + 1} position {i + 1:2} {name(run)}: {s:7.3f} s {best}", flush=True)
    for run in runs:
        sums[run].append(total[run])
    print(f"round {r + 1}: " + ", ".join(f"{name(run)} {total[run]:.2f} s" for run in runs), flush=True)
for e in engines.values():
    e.close()
med = {run: statistics.median(sums[run]) for run in runs}
if len(binaries) > 1:
    for b, path in enumerate(binaries):
        print(f"#{b + 1}: {path}")
print(f"depth {args.depth}, {len(fens)} positions, median of {args.rounds} rounds: " +
      ", ".join(f"{name(run)} {med[run]:.2f} s" for run in runs))
for b in range(len(binaries)):
    label = "" if len(binaries) == 1 else f"#{b + 1}, "
    for t in counts[1:]:
        print(f"time to depth, {label}{counts[0]} vs {t} threads: {med[(b, counts[0])] / med[(b, t)]:.2f}x shorter")
for b in range(1, len(binaries)):
    for t in counts:
        print(f"time to depth at {t} threads, #{b + 1} against #1: {med[(b, t)] / med[(0, t)]:.2f}x the time")
