#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""bench/match.py against fake engines that fail on purpose: each fault loses its game and is
counted for the engine that made it, a crashed or hung engine is started again for the next
game, and a clock overrun within --margin is forgiven.
    match_test.py REPO_DIR    (exits 77, skipped, without Debian's stockfish as the referee)"""

import os
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

REPO = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../..")
REFEREE = shutil.which("stockfish") or "/usr/games/stockfish"

# A UCI engine that answers at once and knows one move for White and one for Black from the
# start position. Its mode picks how it fails; a counter in a file outlives its restarts.
FAKE = textwrap.dedent("""\
    import os, sys, time
    mode, count_file = sys.argv[1], sys.argv[2]
    moves = []
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        if words[0] == "uci":
            print("id name fake\\nuciok", flush=True)
        elif words[0] == "isready":
            print("readyok", flush=True)
        elif words[0] == "position":
            moves = words[words.index("moves") + 1:] if "moves" in words else []
        elif words[0] == "go":
            clock = int(words[words.index("btime" if len(moves) % 2 else "wtime") + 1]) / 1000
            n = int(open(count_file).read()) + 1 if os.path.exists(count_file) else 1
            open(count_file, "w").write(str(n))
            move = ["e2e4", "g8f6"][len(moves) % 2]
            if mode == "good":
                move = "g1f3" if not moves else "a1a1"
            elif mode == "late":
                time.sleep(clock + 0.3)
            elif n == 1:
                move = "e2e5"
            elif n == 2:
                sys.exit(1)
            elif n == 3:
                time.sleep(clock + 0.6)
            elif n == 4:
                time.sleep(60)
            print(f"bestmove {move}", flush=True)
        elif words[0] == "quit":
            break
    """)


class Faults(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        with open(os.path.join(self.dir, "fake.py"), "w") as f:
            f.write(FAKE)
        with open(os.path.join(self.dir, "start.epd"), "w") as f:
            f.write("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -\n")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def match(self, mode, games, *more):
        fake = f"{sys.executable} {self.dir}/fake.py"
        out = subprocess.run(
            [sys.executable, os.path.join(REPO, "bench/match.py"),
             "--engine", "fake", f"{fake} {mode} {self.dir}/count",
             "--engine", "good", f"{fake} good {self.dir}/count-good",
             "--games", str(games), "--concurrency", "1", "--tc", "0.5", "--referee", REFEREE,
             "--openings", f"{self.dir}/start.epd", "--pgn", f"{self.dir}/games.pgn", *more],
            capture_output=True, text=True, timeout=120)
        self.assertEqual(out.returncode, 0, out.stderr)
        return out.stdout.splitlines()

    def test_each_fault_loses_and_is_counted(self):
        # the fake plays an illegal move, exits, answers late, then never answers
        lines = self.match("faults", 4)
        self.assertRegex(lines[0], r"^fake vs good: games 4 W-D-L 0-0-4 score 0\.000 ")
        self.assertEqual(lines[1], "time forfeits: fake 2, good 0; illegal moves: fake 1, good 0; "
                                   "crashes: fake 1, good 0")
        self.assertEqual(lines[2], "ends: fake crashed 1, fake loses on time 2, "
                                   "fake plays an illegal move e2e5 1")
        with open(f"{self.dir}/games.pgn") as f:
            results = [l for l in f if l.startswith("[Result ")]
        self.assertEqual(results, ['[Result "0-1"]\n', '[Result "1-0"]\n'] * 2)

    def test_an_overrun_within_the_margin_is_forgiven(self):
        # the fake overruns its clock by 0.3 s on every move; the good engine's second move is illegal
        lines = self.match("late", 2, "--margin", "5")
        self.assertEqual(lines[1], "time forfeits: fake 0, good 0; illegal moves: fake 0, good 2; "
                                   "crashes: fake 0, good 0")


if __name__ == "__main__":
    if not os.access(REFEREE, os.X_OK):
        print(f"no referee: {REFEREE}")
        sys.exit(77)
    unittest.main()
