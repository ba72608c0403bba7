// Position set-up from a FEN text.
#pragma once

constexpr const char* START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Reads the placement, side, castling and en-passant fields; move numbers are ignored.
void setboard(const char* fen);
