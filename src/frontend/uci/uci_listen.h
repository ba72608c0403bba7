// SPDX-License-Identifier: GPL-3.0-or-later
// What a UCI search hears while it runs: "stop", "ponderhit" and "isready" are answered at
// once, "quit" and the end of a pipe stop it (it still answers) and end the program; a
// script's search that ends by itself hears nothing (frontend/input.h has the reader).
#pragma once

#include "frontend/uci/uci_go.h"

// A UCI search of go begins: until go.until_stop, it answers only on request. A "go ponder"
// is searched with no budget until "ponderhit", which gives it the request's hit plan (as
// ponder_hit takes it); after the hit it waits for "stop" only if go.until_stop_after_hit.
void listen_uci(const GoSearch& go);
// A "go perft" count begins: "stop" abandons it, "quit" and the end of input wait for it.
void listen_uci_perft();
// Blocks until the UCI search may answer: at once, unless it waits for a request ("infinite",
// or a ponder search before its hit); then until "stop", the hit or the end of input.
// proven: a mate the go asked for was proven, which needs no "stop".
void wait_for_uci_answer(bool proven);
