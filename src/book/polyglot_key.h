// SPDX-License-Identifier: GPL-3.0-or-later
// The Polyglot key of a position, computed from scratch with the board's key terms.
#pragma once

#include "board/key.h"

uint64_t book_gen_key(const Bitboard* board, int side, Move last_move);
