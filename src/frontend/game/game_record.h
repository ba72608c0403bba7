// SPDX-License-Identifier: GPL-3.0-or-later
// The moves played in the game since the position was set up, so that they can be taken back.
#pragma once

#include "board/types.h"

// Moves that can be taken back; older ones stay played.
constexpr int GAME_RECORD_SIZE = 1 << 16;
// Hash_Stack holds a window of the game's keys: when the game's ply on it reaches
// HISTORY_SLIDE_AT the oldest HISTORY_SLIDE are dropped (so PLY, which the search counts its
// plies and mate scores from, stays bounded), and a take-back below HISTORY_RESTORE_BELOW
// brings them back from the record. The window always keeps 256 positions or more.
constexpr int HISTORY_SLIDE_AT = 768;
constexpr int HISTORY_SLIDE = 256;
constexpr int HISTORY_RESTORE_BELOW = 256;
static_assert(HISTORY_SLIDE_AT < MAX_PLY && HISTORY_SLIDE <= HISTORY_SLIDE_AT - HISTORY_RESTORE_BELOW);

// The game's state as the command loop keeps it: force mode, whether the last move on the
// board is the engine's answer, the last move, and whether a position exists (none until new,
// setboard or a test command sets one up).
extern int force_mode;
extern int engine_replied;
extern Move last_move;
extern bool position_set;

// The half-move clock of the position on the board: plies since the last capture or pawn
// move, kept as the game's moves are played and taken back. A search is handed it with its
// request (SearchLimits::halfmove_clock).
extern int HALFMOVE_CLOCK;

// Plies played since the position was set up, however long the game (PLY is the window's).
int game_ply();

// Forgets every move: the position just set up is the start of a new record, its half-move
// clock the set-up's.
void clear_game_record();

// Sets fen up (setboard) as the start of the record: no moves to take back, the half-move
// clock the FEN's. The protocols that show the board print it themselves.
void set_up_game_position(const char* fen);

// Makes move for the side to move as the command loop does (key kept, PLY advanced) and
// records it. previous is the move before it; replied_before is the engine_replied value a
// take-back of this move returns to. SOM is left for the caller to flip.
void play_recorded_move(Move move, Move previous, int replied_before);

// Plays move for the side to move onto the game as every protocol does: the key of the
// position before it kept on Hash_Stack, the move made and recorded (replied_before as for
// play_recorded_move), SOM flipped, last_move set, and the new position's key on Hash_Stack.
void play_game_move(Move move, int replied_before);

// Takes back the last recorded move: BOARD, BINDEX, SOM, PLY, Hash_Stack[PLY], last_move and
// engine_replied are as they were before it. False, with nothing changed, when there is none.
bool take_back_move();
