// The timekeeper: how long a move may take (the plan, from either protocol's clock), whether
// the root search may start another iteration, when it must stop, and a ponder hit.
// The policy (how a clock becomes a budget, how much of it an iteration may start in) is
// the plan_* functions and may_start_iteration(): one place, in timeman.cpp.
#pragma once

#include <atomic>
#include <chrono>

using SearchClock = std::chrono::steady_clock;

constexpr double LATENCY_RESERVE_MS = 50;  // a move's allowance for the pipe, the adapter and the GUI
constexpr int HORIZON_MOVES = 30;          // moves planned for when the control names no move count
constexpr double MAX_SHARE = 0.4;          // never plan more than this share of the usable time
constexpr double XBOARD_INC_SHARE = 0.75;  // of each xboard increment, the part spent on the move

// ---- the plan ----
// Seconds for one move with time_ms on the clock and inc_ms added after the move: what is left
// beyond reserve_ms, shared over moves_to_go moves (at least 1), plus inc_share of the
// increment, and never more than MAX_SHARE of what is left beyond the reserve.
double clock_budget(double time_ms, double inc_ms, int moves_to_go, double reserve_ms, double inc_share);
// The xboard clock. mps is the level's moves per control (0: the whole game, or increments
// only), moves_made the moves the engine has made since the position was set up.
int xboard_moves_to_go(int mps, int moves_made);
double xboard_time_budget(double clock_cs, double inc_seconds, int mps, int moves_made);
// The UCI clock: time_ms and inc_ms of the side to move; moves_to_go 0 when not given.
double uci_time_budget(double time_ms, double inc_ms, int moves_to_go);

// ---- the running search ----
// Its start and the seconds since, as last read (the search's own globals).
extern SearchClock::time_point start;
extern double elapsed;
// Seconds since start on the monotonic wall clock; stores it in elapsed.
inline double update_elapsed() {
    elapsed = std::chrono::duration<double>(SearchClock::now() - start).count();
    return elapsed;
}

// The root search starts: start is now, and the budget counts from it.
void time_start(double budget);
// A new iteration may start (read by the main thread between iterations).
bool may_start_iteration();
// The budget is spent (read by the main thread at its clock tests; updates elapsed).
bool time_must_stop();
// From the reader thread: the move pondered on was played at now; the search goes on with
// budget seconds counted from now (or from the search's start, if the hit came before it).
// Call before or during the ponder search, once; time_start keeps a hit that came before it.
void ponder_hit(SearchClock::time_point now, double budget);
// A search is about to be set up (before the reader may deliver a hit): no hit is pending.
void time_forget_hit();
