#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Chess960 perft at depths 5 and 6, against the counts Stockfish gave.

Reads tests/board/perft960.epd (FEN ;D1 n ... ;D6 n, Debian Stockfish's "go perft" with
UCI_Chess960 on), asks the engine "go perft N" for the depths at and above --from (5) through
UCI with UCI_Chess960 on, and prints one line per position and depth: the count, whether it is
Stockfish's, and the time. The last line is the total "N nodes M nps". Exit status 1 when a
count differs.

    bench/perft960.py [--engine build/quill] [--epd tests/board/perft960.epd] [--from 5] [--to 6]
"""

import argparse
import os
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def read_table(path):
    table = []
    for line in open(path):
        line = line.strip()
        if not line or line.startswith('#'):
            continue
        fen, _, rest = line.partition(';')
        words = (';' + rest).split()
        counts = {int(tag[2:]): int(n) for tag, n in zip(words[::2], words[1::2])}
        table.append((fen.strip(), counts))
    return table


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--engine', default=os.path.join(ROOT, 'build', 'quill'))
    parser.add_argument('--epd', default=os.path.join(ROOT, 'tests', 'board', 'perft960.epd'))
    parser.add_argument('--from', dest='first', type=int, default=5)
    parser.add_argument('--to', dest='last', type=int, default=6)
    args = parser.parse_args()

    engine = subprocess.Popen([args.engine], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

    def send(text):
        engine.stdin.write(text + '\n')
        engine.stdin.flush()

    def read_until(prefix):
        while True:
            line = engine.stdout.readline()
            if not line:
                sys.exit('the engine ended')
            if line.startswith(prefix):
                return line

    send('uci')
    read_until('uciok')
    send('setoption name UCI_Chess960 value true')
    wrong = 0
    nodes = 0
    seconds = 0.0
    for fen, counts in read_table(args.epd):
        for depth in range(args.first, args.last + 1):
            if depth not in counts:
                continue
            send('position fen ' + fen)
            start = time.monotonic()
            send('go perft %d' % depth)
            count = int(read_until('Nodes searched:').split(':')[1])
            took = time.monotonic() - start
            ok = count == counts[depth]
            wrong += not ok
            nodes += count
            seconds += took
            print('%-60s d%d %12d %s %7.2f s' % (fen, depth, count, 'ok' if ok else 'WRONG, Stockfish %d' % counts[depth],
                                                took), flush=True)
    send('quit')
    engine.wait()
    print('%d nodes %d nps' % (nodes, nodes / seconds if seconds else 0))
    return 1 if wrong else 0


if __name__ == '__main__':
    sys.exit(main())
