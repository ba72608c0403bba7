// Perft to max_depth; the last ply is counted from the legal-move count, not made.
#include "board/perft.h"

#include "board/makemove.h"
#include "board/movegen.h"
#include "search/limits.h"

void perft(int side, int depth, Move last_move) {
    if (depth == max_depth) {
        NODECOUNT++;
        return;
    }
    if (depth + 1 == max_depth) {
        NODECOUNT += unsigned(count_legal_moves(BOARD, BINDEX, side, last_move));
        return;
    }
    Move list[MAX_MOVES];
    int n = genmoves_general(BOARD, BINDEX, list, side, last_move);
    for (int i = 0; i < n; i++) {
        domove(BOARD, BINDEX, list[i], side, 0, last_move);
        perft(1 - side, depth + 1, list[i]);
        undomove(BOARD, BINDEX, list[i], side, 0, 0);
    }
}
