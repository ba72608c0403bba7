// The time budget of one move from a game clock, shared by the xboard and UCI commands.
#pragma once

constexpr double LATENCY_RESERVE_MS = 50;  // a move's allowance for the pipe, the adapter and the GUI
constexpr int HORIZON_MOVES = 30;          // moves planned for when the control names no move count
constexpr double MAX_SHARE = 0.4;          // never plan more than this share of the usable time
constexpr double XBOARD_INC_SHARE = 0.75;  // of each xboard increment, the part spent on the move

// Seconds for one move with time_ms on the clock and inc_ms added after the move: what is left
// beyond reserve_ms, shared over moves_to_go moves (at least 1), plus inc_share of the
// increment, and never more than MAX_SHARE of what is left beyond the reserve.
double clock_budget(double time_ms, double inc_ms, int moves_to_go, double reserve_ms, double inc_share);

// The xboard clock. mps is the level's moves per control (0: the whole game, or increments
// only), moves_made the moves the engine has made since the position was set up.
int xboard_moves_to_go(int mps, int moves_made);
double xboard_time_budget(double clock_cs, double inc_seconds, int mps, int moves_made);
