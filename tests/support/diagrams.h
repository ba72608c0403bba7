// SPDX-License-Identifier: GPL-3.0-or-later
// Board diagrams the end-to-end transcripts expect, one line a vector entry.
#pragma once

#include <string>
#include <vector>

// Expected board printouts for the start position and for the position after e2e4, rank 8 first,
// with White in capitals and a dash for each empty square.
inline const std::vector<std::string> START_DIAGRAM = {"###ABCDEFGH###", "#8 rnbqkbnr", "#7 pppppppp", "#6 --------",
                                                       "#5 --------",    "#4 --------", "#3 --------", "#2 PPPPPPPP",
                                                       "#1 RNBQKBNR"};
// Differs from START_DIAGRAM only in ranks 4 and 2.
inline const std::vector<std::string> AFTER_E2E4 = {"###ABCDEFGH###", "#8 rnbqkbnr", "#7 pppppppp", "#6 --------",
                                                    "#5 --------",    "#4 ----P---", "#3 --------", "#2 PPPP-PPP",
                                                    "#1 RNBQKBNR"};
