// The moves played in the game since the position was set up, so that they can be taken back.
#pragma once

#include "board/types.h"

// Forgets every move: the position just set up is the start of a new record.
void clear_game_record();

// Makes move for the side to move as the command loop does (key kept, PLY advanced) and
// records it. previous is the move before it; replied_before is the engine_replied value a
// take-back of this move returns to. SOM is left for the caller to flip.
void play_recorded_move(Move move, Move previous, int replied_before);

// Takes back the last recorded move: BOARD, BINDEX, SOM, PLY, Hash_Stack[PLY], last_move and
// engine_replied are as they were before it. False, with nothing changed, when there is none.
bool take_back_move();
