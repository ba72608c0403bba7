// SPDX-License-Identifier: GPL-3.0-or-later
// The game the protocols play.
#include "frontend/game/game.h"

#include "board/castling.h"
#include "board/movegen.h"
#include "frontend/game/fen.h"
#include "frontend/game/notation.h"
#include "search/threads.h"
#include "search/tt.h"

Move legal_user_move(Move parsed) {
    if (!parsed) return 0;
    // the engine's own castling is stricter than the rules; under the full rules the list has it all
    if (!CASTLING.full_rules && castling_legal_by_rules(BOARD, BINDEX, SOM, parsed)) return parsed;
    Move list[MAX_MOVES];
    const int n = genmoves_general(BOARD, BINDEX, list, SOM, last_move);
    for (int i = 0; i < n; i++) {
        const Move legal = move_id(list[i]);
        if (legal == move_id(parsed)) return parsed;
        // an under-promotion stands for the queen promotion on the same squares
        const int pt = piece_to(parsed);
        if (is_queen_promotion(legal) && (pt == KNIGHT || pt == BISHOP || pt == ROOK) &&
            (legal & ~(Move(15) << 22)) == (move_id(parsed) & ~(Move(15) << 22)))
            return parsed;
    }
    return 0;
}

Move user_move_from_text(const char* text) {
    if (is_castling_text(text)) return legal_user_move(castling_from_text(text, SOM));
    return is_coordinate_move(text) ? legal_user_move(move_parser(text, BINDEX, SOM)) : 0;
}

void reset_table() {
    join_helpers();
    init_tt();
}

void new_game(const char* fen) {
    set_up_game_position(fen);
    reset_table();
    PLY = 0;
    force_mode = 0;
    last_move = 0;
    engine_replied = 0;
    position_set = true;
    last_move = setup_last_move;  // a double step the en-passant field implies
    Hash_Stack[0] = BOARD[KEY_WORD];
}
