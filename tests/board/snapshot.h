// SPDX-License-Identifier: GPL-3.0-or-later
// A copy of the whole position record, for checking that something leaves it as it was.
#pragma once

#include <array>
#include <cstring>

#include "board/types.h"

struct BoardSnapshot {
    std::array<Bitboard, BOARD_WORDS> board;
    std::array<uint64_t, 64> bindex;
    bool operator==(const BoardSnapshot&) const = default;
};

inline BoardSnapshot snapshot() {
    BoardSnapshot s;
    std::memcpy(s.board.data(), BOARD, sizeof BOARD);
    std::memcpy(s.bindex.data(), BINDEX, sizeof BINDEX);
    return s;
}
