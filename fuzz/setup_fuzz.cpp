// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: a FEN text on the first line, then one move text per line, played when legal.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/check.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "eval/eval.h"
#include "frontend/commands.h"
#include "frontend/game/fen.h"
#include "frontend/game/notation.h"
#include "frontend/xboard/xboard.h"
#include "fuzz_support.h"

namespace {

// Every generated move, made and unmade, must give back the position word for word.
void check_make_unmake() {
    Move list[MAX_MOVES];
    const int n = genmoves_general(BOARD, BINDEX, list, SOM, last_move);
    Bitboard board_before[BOARD_WORDS];
    uint64_t bindex_before[64];
    std::memcpy(board_before, BOARD, sizeof BOARD);
    std::memcpy(bindex_before, BINDEX, sizeof BINDEX);
    for (int i = 0; i < n; i++) {
        domove(BOARD, BINDEX, list[i], SOM, 1, last_move);
        undomove(BOARD, BINDEX, list[i], SOM, 1, board_before[KEY_WORD]);
        if (std::memcmp(board_before, BOARD, sizeof BOARD) || std::memcmp(bindex_before, BINDEX, sizeof BINDEX))
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_start_up();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_reset_state();
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t end = text.find('\n');
    const std::string fen = text.substr(0, end);
    fuzz_set_position(fen.c_str());

    while (end != std::string::npos && PLY < MAX_PLY - 1) {
        const size_t begin = end + 1;
        end = text.find('\n', begin);
        // move texts are read into a word of the loop's size, as "usermove" reads them
        char word[WORD_SIZE] = {};
        std::strncpy(word, text.c_str() + begin, std::min(end - begin, size_t(WORD_SIZE - 1)));

        const Move parsed = move_parser(word, BINDEX, SOM);
        char back[MOVE_TEXT_SIZE];
        move2alg(parsed, back);
        const Move m = legal_user_move(parsed);
        if (!m) continue;
        check_make_unmake();
        domove(BOARD, BINDEX, m, SOM, 1, last_move);
        PLY++;
        SOM = 1 - SOM;
        last_move = m;
        eval(BOARD, BINDEX, SOM, kingincheck(BOARD, SOM), PLY);
    }
    check_make_unmake();
    return 0;
}
