#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""How a fresh engine's first search keeps its time after the table is sized.

    bench/first_search.py QUILL [--other ENGINE] [--sizes 64,1024,4096] [--rounds 3] [--cpus 0-3]

For each size, a fresh engine under UCI ("uci", "setoption name Hash value N") is timed:
  ready     from "isready" to "readyok": the table is sized and resident by then;
  movetime  its first "go movetime 200", from the go to the bestmove (the 200 ms included);
  stop      a second fresh engine's first "go infinite", "stop" 100 ms later: from the stop
            to the bestmove.
--other alternates another engine (an older Quill, or Debian's stockfish) round by round;
--cpus runs every engine under taskset. Prints the median and the worst of the rounds in
milliseconds. The engines run in a fresh directory each, so no book.bin is found.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time

parser = argparse.ArgumentParser()
parser.add_argument("quill")
parser.add_argument("--other", help="an engine to alternate with the first")
parser.add_argument("--sizes", default="64,1024,4096")
parser.add_argument("--rounds", type=int, default=3)
parser.add_argument("--cpus", help="run under taskset -c CPUS")
args = parser.parse_args()


class Engine:
    def __init__(self, path, mb):
        self.dir = tempfile.TemporaryDirectory()
        cmd = (["taskset", "-c", args.cpus] if args.cpus else []) + [path]
        self.p = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1,
                                  cwd=self.dir.name)
        self.send("uci")
        self.wait("uciok")
        self.send(f"setoption name Hash value {mb}")

    def send(self, text):
        self.p.stdin.write(text + "\n")
        self.p.stdin.flush()

    def wait(self, prefix):
        for line in self.p.stdout:
            if line.startswith(prefix):
                return line
        raise RuntimeError(f"the engine ended before {prefix!r}")

    def ms(self, command, answer):
        t0 = time.perf_counter()
        self.send(command)
        self.wait(answer)
        return (time.perf_counter() - t0) * 1000

    def close(self):
        self.send("quit")
        self.p.wait()
        self.dir.cleanup()


def round_of(path, mb):
    e = Engine(path, mb)
    out = {"ready": e.ms("isready", "readyok")}
    e.send("position startpos")
    out["movetime 200"] = e.ms("go movetime 200", "bestmove")
    e.close()
    e = Engine(path, mb)
    e.ms("isready", "readyok")
    e.send("position startpos")
    e.send("go infinite")
    time.sleep(0.1)
    out["stop after 100"] = e.ms("stop", "bestmove")
    e.close()
    return out


# the engines start in a directory of their own: their paths are taken before
engines = [os.path.abspath(p) if os.path.exists(p) else shutil.which(p) or shutil.which(p, path="/usr/games") for p in [args.quill] + ([args.other] if args.other else [])]
results = {}
for r in range(args.rounds):
    for mb in (int(s) for s in args.sizes.split(",")):
        for path in engines:
            for case, ms in round_of(path, mb).items():
                results.setdefault((path, mb, case), []).append(ms)

for (path, mb, case), times in results.items():
    print(f"{path:<36} {mb:>6} MB  {case:<16} median {statistics.median(times):8.1f} ms  worst {max(times):8.1f} ms")
