#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""How long the engine takes to answer after its table is resized or emptied.

    bench/table_ready.py QUILL [--other QUILL2] [--cpus 0-3] [--rounds 3] [--sizes 1024,4096]

For each size: a fresh engine sets the table ("setoption name Hash value N" then "isready" under
UCI, "memory N" then "hash" under xboard, whose "# hash" lines come once the table is done) and the wall time to "readyok" / "pong" is taken; then
a short search fills part of the table, and emptying it ("ucinewgame", "Clear Hash") and
resizing it down and up again are timed the same way. --cpus runs the engines under taskset on
those cores (a 4-core machine: 0-3); --other alternates a second binary with the first, round
by round. Prints the median of the rounds in seconds.
"""
import argparse
import statistics
import subprocess
import time

parser = argparse.ArgumentParser()
parser.add_argument("quill")
parser.add_argument("--other", help="a binary to alternate with the first")
parser.add_argument("--cpus", help="run under taskset -c CPUS")
parser.add_argument("--rounds", type=int, default=3)
parser.add_argument("--sizes", default="1024,4096")
parser.add_argument("--search-ms", type=int, default=2000, help="the search that fills the table")
args = parser.parse_args()


class Engine:
    def __init__(self, path):
        cmd = ([ "taskset", "-c", args.cpus] if args.cpus else []) + [path]
        self.p = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

    def send(self, text):
        self.p.stdin.write(text + "\n")
        self.p.stdin.flush()

    def wait(self, prefix):
        for line in self.p.stdout:
            if line.startswith(prefix):
                return line
        raise RuntimeError(f"the engine ended before {prefix!r}")

    def timed(self, commands, question, answer, lines=1):
        """Seconds from the first command to the answer of the question that follows them (the
        answer's other lines are read after the clock stops)."""
        t0 = time.perf_counter()
        for c in commands:
            self.send(c)
        self.send(question)
        self.wait(answer)
        seconds = time.perf_counter() - t0
        for _ in range(lines - 1):
            self.wait(answer)
        return seconds

    def close(self):
        self.send("quit")
        self.p.wait()


def uci_round(path, mb):
    e = Engine(path)
    e.send("uci")
    e.wait("uciok")
    e.send("setoption name OwnBook value false")
    ready = lambda *cmds: e.timed(cmds, "isready", "readyok")
    ready()
    out = {"Hash N, fresh": ready(f"setoption name Hash value {mb}")}
    out["ucinewgame, unused"] = ready("ucinewgame")
    e.send("position startpos")
    e.send(f"go movetime {args.search_ms}")
    e.wait("bestmove")
    out["ucinewgame, used"] = ready("ucinewgame")
    e.send(f"go movetime {args.search_ms}")
    e.wait("bestmove")
    out["Clear Hash, used"] = ready("setoption name Clear Hash")
    e.send(f"go movetime {args.search_ms}")
    e.wait("bestmove")
    out["Hash N/4, from used N"] = ready(f"setoption name Hash value {mb // 4}")
    out["Hash N, from N/4"] = ready(f"setoption name Hash value {mb}")
    e.close()
    return out


def xboard_round(path, mb):
    e = Engine(path)
    e.send("xboard\nprotover 2")
    e.wait("feature done=1")
    synced = lambda *cmds: e.timed(cmds, "hash", "# hash", lines=7)
    synced()
    out = {"memory N, fresh": synced(f"memory {mb}")}
    e.close()
    return out


binaries = [args.quill] + ([args.other] if args.other else [])
results = {}  # (binary, size, case) -> seconds
for r in range(args.rounds):
    for mb in (int(s) for s in args.sizes.split(",")):
        for b in binaries:
            for f in (uci_round, xboard_round):
                for case, seconds in f(b, mb).items():
                    results.setdefault((b, mb, case), []).append(seconds)

for (b, mb, case), times in results.items():
    print(f"{b:<32} {mb:>6} MB  {case:<24} {statistics.median(times):8.3f} s")
