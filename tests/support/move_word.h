// SPDX-License-Identifier: GPL-3.0-or-later
// Test support: a move as the word the protocols print ("e2e4", "e7e8q").
#pragma once

#include <string>

#include "board/types.h"
#include "frontend/game/notation.h"

inline std::string move_word(Move m) {
    char text[MOVE_TEXT_SIZE];
    move_text(m, text);
    return text;
}
