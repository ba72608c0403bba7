// SPDX-License-Identifier: GPL-3.0-or-later
// The playing style: Classic, the engine's own evaluation and search, or Full, the stronger
// evaluation and search of search/full_search.* and eval/full_eval.*. Both share the root, the threads,
// the table and the clock; the style only chooses what searches below the root.
#pragma once

#include <string>

#include "board/types.h"
#include "search/timeman.h"

enum class Style { Classic, Full };

// "Classic" or "Full".
const char* style_name(Style style);
// The style of a name in any case; false (style unchanged) when the name is neither.
bool style_from_name(const std::string& name, Style& style);

// The search of one root move: the classic alphabeta or the full style's, with the same contract.
using ChildSearch = int16_t (*)(int side, int depth, int ply, Move last_move, int16_t alpha, int16_t beta,
                                int count_nodes, int null_ok);
ChildSearch child_search(Style style);

// The full style aims at more of the clock plan than the classic one, whose deeper iterations
// grow too much to start late and leave about a quarter of the clock unused.
constexpr double FULL_OPTIMUM_SCALE = 2.0;
// The factor on a clock plan's optimum (the maximum still bounds it).
inline double style_optimum_scale(Style style) { return style == Style::Full ? FULL_OPTIMUM_SCALE : 1.0; }
// The full style follows its root more: a settled best move saves from the third repeat on, down
// to half the (larger) optimum, and the time so saved goes to the moves whose best move changes.
constexpr PolicyWeights FULL_POLICY{0.6, 2.0, 3, 0.08, 0.5};
inline PolicyWeights style_time_policy(Style style) { return style == Style::Full ? FULL_POLICY : PolicyWeights{}; }
