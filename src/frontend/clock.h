// The time plan of one move from a game clock, shared by the xboard and UCI commands.
#pragma once

#include "search/time_policy.h"

constexpr double LATENCY_RESERVE_MS = 50;  // an xboard move's allowance for the pipe, the adapter and the GUI
constexpr double XBOARD_INC_SHARE = 0.75;  // of each xboard increment, the part planned to be spent

// The xboard clock. mps is the level's moves per control (0: the whole game, or increments
// only), moves_made the moves the engine has made since the position was set up.
int xboard_moves_to_go(int mps, int moves_made);
TimePlan xboard_time_plan(double clock_cs, double inc_seconds, int mps, int moves_made);
