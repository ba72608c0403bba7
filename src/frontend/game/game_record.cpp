// SPDX-License-Identifier: GPL-3.0-or-later
// The game record: each move with what a take-back needs to restore the position exactly, and
// the window of the game's keys on Hash_Stack that repetitions are looked for in.
#include "frontend/game/game_record.h"

#include <algorithm>
#include <cstring>

#include "board/makemove.h"
#include "frontend/game/fen.h"
#include "search/killers.h"
#include "search/pv.h"

int force_mode = 0;
int engine_replied = 0;
Move last_move = 0;
bool position_set = false;
int HALFMOVE_CLOCK = 0;

namespace {

struct PlayedMove {
    Move move;  // castle rights of the position before it in bits 30-33, as undomove needs
    int side;
    uint64_t key_before;
    Move last_move_before;
    int replied_before;
    int clock_before;  // the half-move clock
};

// A ring: once it is full the oldest moves become fixed and cannot be taken back.
PlayedMove Record[GAME_RECORD_SIZE];
int record_length = 0;  // moves held, at most GAME_RECORD_SIZE
int record_next = 0;    // the slot the next move goes into
int history_base = 0;   // game plies dropped from the bottom of Hash_Stack

// The key of the position before the n-th newest recorded move (n = 1 is the last), or 0
// when the record no longer holds it.
uint64_t key_before_newest(int n) {
    if (n > record_length) return 0;
    return Record[(record_next - n + GAME_RECORD_SIZE) % GAME_RECORD_SIZE].key_before;
}

// Drops the oldest HISTORY_SLIDE positions so that the game's ply on Hash_Stack stays where
// the search has room above it and mate scores stay mate scores. Positions that far back
// cannot recur in a game that the fifty-move rule still lets run.
void slide_down() {
    std::memmove(Hash_Stack, Hash_Stack + HISTORY_SLIDE, sizeof(uint64_t) * (PLY + 1 - HISTORY_SLIDE));
    slide_killers_down(HISTORY_SLIDE);
    PLY -= HISTORY_SLIDE;
    history_base += HISTORY_SLIDE;
}

// The way back after take-backs: the dropped keys come again from the record.
void slide_up() {
    const int s = std::min(HISTORY_SLIDE, history_base);
    std::memmove(Hash_Stack + s, Hash_Stack, sizeof(uint64_t) * (PLY + 1));
    slide_killers_up(s);
    PLY += s;
    history_base -= s;
    for (int i = 0; i < s; i++) Hash_Stack[i] = key_before_newest(PLY - i);
}

}  // namespace

int game_ply() { return history_base + PLY; }

void clear_game_record() {
    record_length = record_next = 0;
    history_base = 0;
    HALFMOVE_CLOCK = setup_halfmove_clock;
}

void set_up_game_position(const char* fen) {
    setboard(fen);
    // moves made before this position cannot be taken back from it
    clear_game_record();
}

void play_recorded_move(Move move, Move previous, int replied_before) {
    // undomove restores the rights from the move, so they come from the position, not the source
    const Move completed = with_rights(move & MOVE_PROPER_MASK, int(BOARD[CASTLE_WORD]));
    Record[record_next] = {completed, SOM, BOARD[KEY_WORD], previous, replied_before, HALFMOVE_CLOCK};
    record_next = (record_next + 1) % GAME_RECORD_SIZE;
    record_length = std::min(record_length + 1, GAME_RECORD_SIZE);
    domove(BOARD, BINDEX, completed, SOM, 1, previous);
    HALFMOVE_CLOCK = clock_after(HALFMOVE_CLOCK, completed);
    PLY++;
    if (PLY >= HISTORY_SLIDE_AT) slide_down();
}

void play_game_move(Move move, int replied_before) {
    // the board's key is the full key of the position (make keeps it so), as the search keys it
    Hash_Stack[PLY] = BOARD[KEY_WORD];
    play_recorded_move(move, last_move, replied_before);
    SOM = 1 - SOM;
    last_move = move;
    Hash_Stack[PLY] = BOARD[KEY_WORD];
}

bool take_back_move() {
    // the record never holds more moves than the game has plies; ply 0 has nothing to take back
    if (record_length == 0 || game_ply() == 0) return false;
    record_next = (record_next - 1 + GAME_RECORD_SIZE) % GAME_RECORD_SIZE;
    record_length--;
    const PlayedMove& played = Record[record_next];
    undomove(BOARD, BINDEX, played.move, played.side, 1, played.key_before);
    PLY--;
    SOM = played.side;
    Hash_Stack[PLY] = played.key_before;
    last_move = played.last_move_before;
    engine_replied = played.replied_before;
    HALFMOVE_CLOCK = played.clock_before;
    if (PLY < HISTORY_RESTORE_BELOW && history_base > 0) slide_up();
    return true;
}
