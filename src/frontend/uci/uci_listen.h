// What a UCI search hears while it runs: "stop", "ponderhit" and "isready" are answered at
// once, "quit" ends it (frontend/input.h has the reader that meets the lines).
#pragma once

#include "search/timeman.h"

// A UCI "go ponder": searched with no budget until "ponderhit", which gives it the go's plan
// (as ponder_hit takes it); after the hit it waits for "stop" only if until_stop_after_hit.
struct UciPonder {
    bool on = false;
    TimePlan hit_plan{0, 0};
    bool until_stop_after_hit = false;
};
// A UCI search begins: until_stop, it answers only on request.
void listen_uci(bool until_stop, const UciPonder& ponder);
// Blocks until the UCI search may answer: at once, unless it waits for a request ("infinite",
// or a ponder search before its hit); then until "stop", the hit or the end of input.
// proven: a mate the go asked for was proven, which needs no "stop".
void wait_for_uci_answer(bool proven);
