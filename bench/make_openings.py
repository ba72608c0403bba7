# SPDX-License-Identifier: GPL-3.0-or-later
# Varied openings for the full style's tuning games (bench/tune.cpp): each shared opening plus 4-6 random legal plies, kept when Stockfish (depth 8)
# scores it within 120 cp. Usage: python3 make_openings.py N SEED > openings_varied.epd
import random, subprocess, sys
n, seed = int(sys.argv[1]), int(sys.argv[2])
rng = random.Random(seed)
sf = subprocess.Popen(["/usr/games/stockfish"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
def send(s): sf.stdin.write(s + "\n")
def until(prefix):
    out = []
    while True:
        l = sf.stdout.readline().strip()
        out.append(l)
        if l.startswith(prefix): return out
send("uci"); until("uciok")
base = [" ".join(l.split()[:4]) for l in open("/work/shared/tools/openings.epd") if l.strip()]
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
