// The game record: each move with what a take-back needs to restore the position exactly.
#include "frontend/game_record.h"

#include "board/makemove.h"
#include "frontend/commands.h"
#include "frontend/xboard.h"

namespace {

struct PlayedMove {
    Move move;  // castle rights of the position before it in bits 30-33, as undomove needs
    int side;
    uint64_t key_before;
    Move last_move_before;
    int replied_before;
};

// The loop takes no user move at MAX_GAME_PLY, so the record holds at most MAX_GAME_PLY + 1 moves
// (the last user move and its answer).
constexpr int RECORD_SIZE = MAX_GAME_PLY + 1;

PlayedMove Record[RECORD_SIZE];
int record_length = 0;

}  // namespace

void clear_game_record() { record_length = 0; }

void play_recorded_move(Move move, Move previous, int replied_before) {
    // unreachable under the loop's guard; were it reached, the earlier moves become fixed
    // rather than the record running past its end
    if (record_length == RECORD_SIZE) record_length = 0;
    // undomove restores the rights from the move, so they come from the position, not the source
    const Move completed = with_rights(move & MOVE_PROPER_MASK, int(BOARD[CASTLE_WORD]));
    Record[record_length++] = {completed, SOM, BOARD[KEY_WORD], previous, replied_before};
    domove(BOARD, BINDEX, completed, SOM, 1, previous);
    PLY++;
}

bool take_back_move() {
    // the record never holds more moves than the game has plies; PLY 0 has nothing to take back
    if (record_length == 0 || PLY == 0) return false;
    const PlayedMove& played = Record[--record_length];
    undomove(BOARD, BINDEX, played.move, played.side, 1, played.key_before);
    PLY--;
    SOM = played.side;
    Hash_Stack[PLY] = played.key_before;
    last_move = played.last_move_before;
    engine_replied = played.replied_before;
    return true;
}
