# SPDX-License-Identifier: GPL-3.0-or-later
# Varied openings for the full style's tuning games (bench/tune.cpp): each shared opening plus 4-6 random legal plies, kept when Stockfish (depth 8)
# scores it within 120 cp. Usage: python3 make_openings.py N SEED [OPENINGS] > openings_varied.epd
# OPENINGS is by default the shared set beside the checkout; STOCKFISH may name the referee.
import os, random, shutil, subprocess, sys
n, seed = int(sys.argv[1]), int(sys.argv[2])
rng = random.Random(seed)
here = os.path.dirname(os.path.abspath(__file__))
shared = [os.path.join(here, up, "shared", "tools", "openings.epd") for up in ("../..", "../../..")]
source = sys.argv[3] if len(sys.argv) > 3 else next((p for p in shared if os.path.exists(p)), shared[0])
referee = os.environ.get("STOCKFISH") or shutil.which("stockfish") or "/usr/games/stockfish"
sf = subprocess.Popen([referee], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
def send(s): sf.stdin.write(s + "\n")
def until(prefix):
    out = []
    while True:
        l = sf.stdout.readline().strip()
        out.append(l)
        if l.startswith(prefix): return out
send("uci"); until("uciok")
base = [" ".join(l.split()[:4]) for l in open(source) if l.strip()]
seen = set()
while len(seen) < n:
    fen = rng.choice(base); moves = []
    for _ in range(rng.randint(4, 6)):
        send(f"position fen {fen} moves {' '.join(moves)}"); send("go perft 1")
        legal = [l.split(":")[0] for l in until("Nodes searched") if ":" in l and "Nodes" not in l]
        if not legal: break
        moves.append(rng.choice(legal))
    send(f"position fen {fen} moves {' '.join(moves)}"); send("d")
    f = [l for l in until("Checkers") if l.startswith("Fen:")][0][5:]
    send("go depth 8")
    score = None
    for l in until("bestmove"):
        if " score cp " in l: score = int(l.split(" score cp ")[1].split()[0])
        elif " score mate " in l: score = 10000
    if score is None or abs(score) > 120: continue
    key = " ".join(f.split()[:4])
    if key in seen: continue
    seen.add(key); print(key, flush=True)
send("quit")
