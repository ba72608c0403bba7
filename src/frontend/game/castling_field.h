// SPDX-License-Identifier: GPL-3.0-or-later
// The castling field of a FEN, in the standard, the Shredder and the X-FEN forms.
#pragma once

// Whether the positions set up from now on are Chess960 games (UCI_Chess960, xboard's
// "variant fischerandom"): their castling rooks may stand anywhere on the back rank.
extern bool chess960_setups;

// Reads the castling field of the position just placed on BOARD/BINDEX into its castle rights
// and castling layout. "K"/"Q" ("k"/"q") name the outermost rook on that side of the king, a
// file letter ("HAha", "KBgq") the rook on that file: upper case White's, lower case Black's.
// A right whose king or rook is not in place is dropped; "-" and unknown letters grant none.
void read_castling_field(const char* field, bool chess960);
