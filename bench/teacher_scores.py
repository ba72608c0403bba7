#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Scores positions with Debian's Stockfish for bench/tune.cpp's --teacher: one FEN a line in
(quill_tune --dump), one score a line out, in centipawns from White's side (mates as +/-2000).

    teacher_scores.py [--nodes N] FENS > SCORES
"""
import os
import shutil
import subprocess
import sys

args = sys.argv[1:]
nodes = 5000
if args[:1] == ["--nodes"]:
    nodes, args = int(args[1]), args[2:]
referee = os.environ.get("STOCKFISH") or shutil.which("stockfish") or "/usr/games/stockfish"
sf = subprocess.Popen([referee], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)


def send(line):
    sf.stdin.write(line + "\n")


def lines_until(prefix):
    while True:
        line = sf.stdout.readline()
        if not line:
            sys.exit("stockfish ended")
        yield line
        if line.startswith(prefix):
            return


send("uci")
send("setoption name Hash value 16")
send("isready")
for _ in lines_until("readyok"):
    pass
for fen in open(args[0]):
    fen = fen.strip()
    send("position fen " + fen)
    send(f"go nodes {nodes}")
    score = 0
    for line in lines_until("bestmove"):
        words = line.split()
        if "score" in words:
            at = words.index("score")
            kind, value = words[at + 1], int(words[at + 2])
            score = max(-2000, min(2000, value)) if kind == "cp" else (2000 if value > 0 else -2000)
    print(score if fen.split()[1] == "w" else -score, flush=False)
send("quit")
