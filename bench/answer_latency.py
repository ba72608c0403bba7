#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""How soon the engine answers when the answer is due, with many threads on few cores.

    bench/answer_latency.py QUILL [--other ENGINE ...] [--threads 8] [--cpus 0-1] [--tries 100]
                            [--cases stop,wtime,movetime] [--movetime 5] [EPD]

Three cases, each timed from the command's write to the "bestmove" line's read, over the
positions of EPD (default bench/middlegames.epd) in turn:
  stop      "go infinite", a pause of 20 to 120 ms, then "stop": the time from "stop";
  wtime     "go wtime 1 btime 1": a clock with 1 ms left;
  movetime  "go movetime 5" (--movetime: another time; from 25 ms on the helpers search too):
            the time past the time asked for is what the engine is late.
Every engine (with --other: another Quill, or Debian's stockfish, under the same load) runs
with --threads threads pinned by taskset to --cpus, the engines alternated try by try. Prints
the median, the 99th percentile and the worst of each case in milliseconds.
"""
import argparse
import os
import random
import subprocess
import time

here = os.path.dirname(os.path.abspath(__file__))
parser = argparse.ArgumentParser()
parser.add_argument("quill")
parser.add_argument("--other", action="append", default=[], help="an engine to alternate with the first (repeatable)")
parser.add_argument("epd", nargs="?", default=os.path.join(here, "middlegames.epd"))
parser.add_argument("--threads", type=int, default=8)
parser.add_argument("--cpus", default="0-1", help="taskset -c CPUS for every engine")
parser.add_argument("--tries", type=int, default=100)
parser.add_argument("--cases", default="stop,wtime,movetime")
parser.add_argument("--hash", type=int, default=64, help="table size in MB")
parser.add_argument("--movetime", type=int, default=5, help="milliseconds of the movetime case")
args = parser.parse_args()

fens = []
with open(args.epd) as f:
    for line in f:
        fields = line.split()
        if len(fields) >= 4:
            fens.append(" ".join(fields[:4]) + " 0 1")


class Engine:
    def __init__(self, path):
        self.p = subprocess.Popen(["taskset", "-c", args.cpus, path], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, text=True, bufsize=1)
        self.send("uci")
        self.wait("uciok")
        self.send(f"setoption name Threads value {args.threads}\nsetoption name Hash value {args.hash}")
        if "stockfish" not in os.path.basename(path):
            self.send("setoption name OwnBook value false")
        self.ready()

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

    def ready(self):
        self.send("isready")
        self.wait("readyok")

    def answer(self, fen, case):
        """Milliseconds from the command that asks for the answer to the bestmove."""
        self.send(f"position fen {fen}")
        self.ready()
        if case == "stop":
            self.send("go infinite")
            time.sleep(random.uniform(0.02, 0.12))
            command = "stop"
        else:
            command = "go wtime 1 btime 1" if case == "wtime" else f"go movetime {args.movetime}"
        t0 = time.perf_counter()
        self.send(command)
        self.wait("bestmove")
        ms = (time.perf_counter() - t0) * 1000
        return ms

    def close(self):
        self.send("quit")
        self.p.wait()


def percentile(values, p):
    v = sorted(values)
    return v[min(len(v) - 1, int(round(p / 100 * (len(v) - 1))))]


binaries = [args.quill] + args.other
cases = args.cases.split(",")
engines = [Engine(b) for b in binaries]
times = {(b, c): [] for b in range(len(binaries)) for c in cases}
for t in range(args.tries):
    fen = fens[t % len(fens)]
    for c in cases:
        for b, e in enumerate(engines):
            times[(b, c)].append(e.answer(fen, c))
for e in engines:
    e.close()

print(f"{args.threads} threads on cpus {args.cpus}, {args.tries} tries, load average {os.getloadavg()[0]:.1f} "
      f"on {os.cpu_count()} cpus; milliseconds p50 / p99 / worst")
print(f"{'':<28}" + "".join(f"{c:>24}" for c in cases))
for b, path in enumerate(binaries):
    row = "".join(f"{percentile(times[(b, c)], 50):8.1f}{percentile(times[(b, c)], 99):8.1f}{max(times[(b, c)]):8.1f}"
                  for c in cases)
    print(f"{os.path.basename(path)[:27]:<28}{row}")
