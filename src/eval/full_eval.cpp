// SPDX-License-Identifier: GPL-3.0-or-later
// The full style's evaluation, term by term; the weights are in eval/full_weights.cpp.
#include "eval/full_eval.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "board/attacks.h"
#include "board/bitboard.h"

namespace {

constexpr Bitboard FILE_A_BB = 0x0101010101010101ULL;
constexpr Bitboard FILE_H_BB = FILE_A_BB << 7;
constexpr Bitboard LIGHT_SQUARES = 0x55AA55AA55AA55AAULL;

// Below this many danger units on a king zone no attack counts; above the cap no more.
constexpr int DANGER_UNITS_CAP = 40;
constexpr int DANGER_NO_QUEEN = 4;  // the danger is divided by this when the attacker has no queen
constexpr int PASSED_DISTANCE_CAP = 5;
// Draw scaling, in 64ths of the score.
constexpr int SCALE_FULL = 64;
constexpr int SCALE_OPPOSITE_BISHOPS = 32;
constexpr int SCALE_SMALL_EDGE = 16;  // no pawns, at most a minor's worth more
constexpr int SCALE_TWO_KNIGHTS_PAWNS = 16;
// Driving a bare king to the edge: per step of it from the centre, per step the kings close.
constexpr int MOP_UP_EDGE = 10;
constexpr int MOP_UP_CLOSE = 4;

constexpr Bitboard file_bb(int f) { return FILE_A_BB << f; }
constexpr Bitboard north_fill(Bitboard b) {
    b |= b << 8;
    b |= b << 16;
    return b | b << 32;
}
constexpr Bitboard south_fill(Bitboard b) {
    b |= b >> 8;
    b |= b >> 16;
    return b | b >> 32;
}
constexpr Bitboard sideways(Bitboard b) { return ((b & ~FILE_A_BB) >> 1) | ((b & ~FILE_H_BB) << 1); }
constexpr Bitboard pawn_attacks(Bitboard p, int colour) {
    return colour == WHITE ? ((p & ~FILE_A_BB) << 7) | ((p & ~FILE_H_BB) << 9)
                           : ((p & ~FILE_H_BB) >> 7) | ((p & ~FILE_A_BB) >> 9);
}
// The squares ahead of the pawns, from their owner's side.
constexpr Bitboard front_span(Bitboard p, int colour) {
    return colour == WHITE ? north_fill(p << 8) : south_fill(p >> 8);
}
constexpr int relative_rank(int sq, int colour) { return colour == WHITE ? rank_of(sq) : 7 - rank_of(sq); }
inline int distance(int a, int b) {
    return std::max(std::abs(file_of(a) - file_of(b)), std::abs(rank_of(a) - rank_of(b)));
}
// Steps from the four centre squares, 0 to 6.
inline int centre_distance(int sq) {
    return (std::abs(2 * file_of(sq) - 7) + std::abs(2 * rank_of(sq) - 7)) / 2 - 1;
}

struct Sum {
    int mg = 0, eg = 0;
    void add(Score s, int times = 1) {
        mg += s.mg * times;
        eg += s.eg * times;
    }
};

// A middlegame and an endgame value in one integer, eg * 2^32 + mg, so that a term is added
// (or added a count of times) in one step; exact while each half stays within an int.
using Packed = int64_t;
constexpr Packed pack(int mg, int eg) { return Packed(eg) * (Packed(1) << 32) + mg; }
constexpr Packed pack(Score s) { return pack(s.mg, s.eg); }
constexpr Packed pack(Sum s) { return pack(s.mg, s.eg); }
constexpr int mg_of(Packed p) { return int32_t(uint32_t(uint64_t(p))); }
constexpr int eg_of(Packed p) { return int32_t((p - mg_of(p)) >> 32); }

// The weights the evaluation adds per position, packed; full_eval_init builds them.
struct PackedTerms {
    Packed mobility[8], outpost[8], passed_free[8];
    Packed bishop_pair, tempo, rook_open, rook_semi_open, bad_bishop, passed_own_king, passed_enemy_king,
        unstoppable, threat_pawn, threat_minor, threat_rook, hanging, threat_push;
};
PackedTerms packed_terms;

// Piece-square values with the material, for White (a1 = 0); Black reads square ^ 56.
Score PieceSquare[8][64];
Packed PackedSquare[8][64];

// The king's middlegame table, by White's square (a1 = 0): the castled corners are its home,
// the centre and every rank ahead cost. Not tuned: the shield and attack terms carry the rest.
constexpr int king_mg_value(int sq) {
    constexpr int FIRST_RANK[8] = {12, 22, 8, -6, -2, -8, 26, 16};
    constexpr int SECOND_RANK[8] = {2, 4, -12, -24, -24, -14, 4, 2};
    const int f = file_of(sq), r = rank_of(sq);
    if (r == 0) return FIRST_RANK[f];
    if (r == 1) return SECOND_RANK[f];
    const int central = 3 - std::min(f, 7 - f);  // 0 on the edge files, 3 on d and e
    return -(8 + 16 * r) - 4 * central;
}

// The pawn terms that read the pawns alone (their piece squares with them), by the two pawn
// sets, per thread; and each king's shelter, for the square it was last asked for.
struct alignas(64) PawnEntry {
    Bitboard white, black;
    Bitboard passed[2];
    Packed sum;
    Packed shelter[2];
    unsigned generation;
    int8_t shelter_king[2];  // the king's square shelter[c] is for, -1 for none yet
};
static_assert(sizeof(PawnEntry) == 64, "one cache line an entry");
constexpr int PAWN_ENTRY_BITS = 13;
constinit thread_local PawnEntry pawn_entries[1 << PAWN_ENTRY_BITS]{};
std::atomic<unsigned> weights_generation{1};

void pawn_terms(Bitboard wp, Bitboard bp, PawnEntry& e) {
    const FullWeights& w = full_weights;
    Sum total;
    for (int c = WHITE; c <= BLACK; c++) {
        const int sign = c == WHITE ? 1 : -1;
        const Bitboard own = c == WHITE ? wp : bp, enemy = c == WHITE ? bp : wp;
        const Bitboard own_attacks = pawn_attacks(own, c), enemy_attacks = pawn_attacks(enemy, 1 - c);
        // an enemy pawn ahead on this file or beside it stops a pawn from being passed
        const Bitboard enemy_span = front_span(enemy, 1 - c);
        const Bitboard blockers = enemy_span | sideways(enemy_span);
        const Bitboard own_files = south_fill(north_fill(own));
        // own pawns beside, level or behind: support that may come
        const Bitboard behind_or_level = c == WHITE ? north_fill(own) : south_fill(own);
        e.passed[c] = 0;
        e.shelter_king[c] = -1;
        Sum s;
        for (Bitboard b = own; b;) {
            const int sq = pop_1st_bit(b);
            const Bitboard bb = square_bb(sq);
            s.add(PieceSquare[PAWN][c == WHITE ? sq : sq ^ 56]);
            const int rr = relative_rank(sq, c);
            const bool isolated = !(sideways(file_bb(file_of(sq))) & own_files);
            if (isolated) s.add(w.isolated);
            else if (!(sideways(behind_or_level) & bb) && (enemy_attacks & (c == WHITE ? bb << 8 : bb >> 8)))
                s.add(w.backward);  // no pawn beside can come to support it, and its stop square is held
            if (front_span(bb, c) & own) s.add(w.doubled);
            if (own_attacks & bb) s.add(w.supported);
            if (sideways(bb) & own) s.add(w.phalanx);
            if (!(blockers & bb)) {
                e.passed[c] |= bb;
                s.add(w.passed[rr]);
            }
        }
        total.mg += sign * s.mg;
        total.eg += sign * s.eg;
    }
    e.sum = pack(total);
}

PawnEntry& probe_pawns(Bitboard wp, Bitboard bp) {
    const uint64_t h = wp * 0x9E3779B97F4A7C15ULL ^ bp * 0xC2B2AE3D27D4EB4FULL;
    PawnEntry& e = pawn_entries[h >> (64 - PAWN_ENTRY_BITS)];
    const unsigned generation = weights_generation.load(std::memory_order_relaxed);
    if (e.white != wp || e.black != bp || e.generation != generation) {
        e.white = wp, e.black = bp, e.generation = generation;
        pawn_terms(wp, bp, e);
    }
    return e;
}

template <int code>
Bitboard piece_attacks(int sq, Bitboard occ) {
    if constexpr (code == KNIGHT) return AttackTables[AT_KNIGHT][sq];
    else if constexpr (code == BISHOP) return bishop_attacks(sq, occ);
    else if constexpr (code == ROOK) return rook_attacks(sq, occ);
    else return queen_attacks(sq, occ);
}

// The king's shelter: own pawns ahead on its file and the two beside, enemy pawns coming, files
// without own pawns.
void king_shelter(Bitboard own, Bitboard enemy, int c, int ksq, Sum& s) {
    const FullWeights& w = full_weights;
    const int kf = file_of(ksq), kr = relative_rank(ksq, c);
    const Bitboard ahead = front_span(square_bb(ksq), c) | sideways(front_span(square_bb(ksq), c));
    for (int f = std::max(kf - 1, 0); f <= std::min(kf + 1, 7); f++) {
        const Bitboard file = file_bb(f);
        const Bitboard mine = own & file & ahead, theirs = enemy & file & ahead;
        if (!(own & file)) s.add(enemy & file ? w.king_semi_open_file : w.king_open_file);
        if (mine) {
            // the nearest own pawn ahead
            const int sq = c == WHITE ? first_1(mine) : 63 - std::countl_zero(mine);
            const int d = relative_rank(sq, c) - kr;
            if (d == 1) s.add(w.shield_near);
            else if (d == 2) s.add(w.shield_far);
        }
        if (theirs) {
            const int sq = c == WHITE ? first_1(theirs) : 63 - std::countl_zero(theirs);
            const int d = relative_rank(sq, c) - kr;
            if (d == 2) s.add(w.storm_near);
            else if (d == 3) s.add(w.storm_far);
        }
    }
}

int scale_for(const Bitboard* board, int strong) {
    const int weak = 1 - strong;
    auto count = [&](int c, int code) { return popcount(board[c] & board[code]); };
    const int minors = count(strong, KNIGHT) + count(strong, BISHOP);
    const int majors = count(strong, ROOK) + count(strong, QUEEN);
    if (!count(strong, PAWN)) {
        if (minors <= 1 && !majors) return 0;  // a lone minor cannot mate
        if (count(strong, KNIGHT) == 2 && !count(strong, BISHOP) && !majors)
            return count(weak, PAWN) ? SCALE_TWO_KNIGHTS_PAWNS : 0;
        auto worth = [&](int c) {
            return 3 * (count(c, KNIGHT) + count(c, BISHOP)) + 5 * count(c, ROOK) + 9 * count(c, QUEEN);
        };
        if (worth(strong) - worth(weak) <= 3) return SCALE_SMALL_EDGE;
    }
    const Bitboard bishops = board[BISHOP];
    const bool only_bishops = !(board[KNIGHT] | board[ROOK] | board[QUEEN]);
    if (only_bishops && count(WHITE, BISHOP) == 1 && count(BLACK, BISHOP) == 1 &&
        popcount(bishops & LIGHT_SQUARES) == 1)
        return SCALE_OPPOSITE_BISHOPS;
    return SCALE_FULL;
}

}  // namespace

void full_eval_init() {
    const FullWeights& w = full_weights;
    for (int sq = 0; sq < 64; sq++) {
        const int r = rank_of(sq), f = file_of(sq), cd = centre_distance(sq);
        const bool centre_file = f == 3 || f == 4;
        auto set = [&](int code, Score s) { PieceSquare[code][sq] = {w.piece[code].mg + s.mg, w.piece[code].eg + s.eg}; };
        const int advanced = std::clamp(r - 1, 0, 2);
        set(PAWN, {w.pawn_rank[r].mg + (centre_file ? w.pawn_centre.mg * advanced : 0),
                   w.pawn_rank[r].eg + (centre_file ? w.pawn_centre.eg * advanced : 0)});
        set(KNIGHT, {w.knight_centre.mg * cd, w.knight_centre.eg * cd});
        set(BISHOP, {w.bishop_centre.mg * cd, w.bishop_centre.eg * cd});
        set(ROOK, r == 6 ? w.rook_seventh : Score{0, 0});
        set(QUEEN, {w.queen_centre.mg * cd, w.queen_centre.eg * cd});
        PieceSquare[KING][sq] = {king_mg_value(sq), w.king_centre.eg * cd};
        for (int code = PAWN; code <= KING; code++) PackedSquare[code][sq] = pack(PieceSquare[code][sq]);
    }
    PackedTerms& t = packed_terms;
    for (int code = 0; code < 8; code++) {
        t.mobility[code] = pack(w.mobility[code]);
        t.outpost[code] = pack(w.outpost[code]);
        t.passed_free[code] = pack(w.passed_free[code]);
    }
    t.bishop_pair = pack(w.bishop_pair), t.tempo = pack(w.tempo);
    t.rook_open = pack(w.rook_open), t.rook_semi_open = pack(w.rook_semi_open), t.bad_bishop = pack(w.bad_bishop);
    t.passed_own_king = pack(w.passed_own_king), t.passed_enemy_king = pack(w.passed_enemy_king);
    t.unstoppable = pack(w.unstoppable);
    t.threat_pawn = pack(w.threat_pawn), t.threat_minor = pack(w.threat_minor), t.threat_rook = pack(w.threat_rook);
    t.hanging = pack(w.hanging), t.threat_push = pack(w.threat_push);
    weights_generation.fetch_add(1, std::memory_order_relaxed);
}

int full_phase(const Bitboard* board) {
    const int phase = popcount(board[KNIGHT] | board[BISHOP]) + 2 * popcount(board[ROOK]) + 4 * popcount(board[QUEEN]);
    return std::min(phase, FULL_PHASE_MAX);
}

namespace {

int evaluate(const Bitboard* board, int side) {
    const FullWeights& w = full_weights;
    const PackedTerms& t = packed_terms;
    const Bitboard occ = board[WHITE] | board[BLACK];
    const Bitboard pawns[2] = {board[WHITE] & board[PAWN], board[BLACK] & board[PAWN]};
    PawnEntry& pe = probe_pawns(pawns[WHITE], pawns[BLACK]);
    Packed total = pe.sum;
    const int kings[2] = {first_1(board[WHITE] & board[KING]), first_1(board[BLACK] & board[KING])};
    // each side's attacks, by piece code (pawns and kings too), and all of them together
    Bitboard attacked_by[2][8] = {};
    Bitboard attacked[2];
    Bitboard zones[2];  // each enemy king's zone
    int attackers[2] = {}, units[2] = {};
    for (int c = WHITE; c <= BLACK; c++) {
        attacked_by[c][PAWN] = pawn_attacks(pawns[c], c);
        attacked_by[c][KING] = AttackTables[AT_KING][kings[c]];
    }

    for (int c = WHITE; c <= BLACK; c++) {
        const int sign = c == WHITE ? 1 : -1, flip = c == WHITE ? 0 : 56;
        const int them = 1 - c;
        const Bitboard own = board[c];
        const Bitboard safe = ~own & ~attacked_by[them][PAWN];
        const Bitboard blocked = pawns[c] & (c == WHITE ? occ >> 8 : occ << 8);  // own pawns with their step taken
        // outposts: squares in the enemy half an own pawn holds and no enemy pawn can ever attack
        const Bitboard enemy_half = c == WHITE ? 0xFFFFFFFF00000000ULL : 0x00000000FFFFFFFFULL;
        const Bitboard outposts = enemy_half & attacked_by[c][PAWN] &
                                  ~pawn_attacks(pawns[them] | front_span(pawns[them], them), them);
        // the enemy king's zone: its square, its neighbours, and one rank further towards us
        const int eksq = kings[them];
        Bitboard zone = AttackTables[AT_KING][eksq] | square_bb(eksq);
        zone |= them == WHITE ? zone << 8 : zone >> 8;
        zones[c] = zone;
        Packed s = 0;

        // one pass per kind, each compiled for its kind
        auto pieces = [&]<int code>() {
            for (Bitboard b = own & board[code]; b;) {
                const int sq = pop_1st_bit(b);
                s += PackedSquare[code][sq ^ flip];
                const Bitboard a = piece_attacks<code>(sq, occ);
                attacked_by[c][code] |= a;
                s += t.mobility[code] * popcount(a & safe);
                if (const Bitboard hits = a & zone) {
                    attackers[c]++;
                    units[c] += w.zone_attack[code].mg * popcount(hits);
                }
                if constexpr (code == KNIGHT || code == BISHOP) {
                    if (outposts & square_bb(sq)) s += t.outpost[code];
                }
                if constexpr (code == BISHOP) {
                    // own pawns on its colour narrow it, those that cannot move on twice as much
                    const Bitboard colour = LIGHT_SQUARES & square_bb(sq) ? LIGHT_SQUARES : ~LIGHT_SQUARES;
                    const Bitboard hemming = pawns[c] & colour;
                    s += t.bad_bishop * (popcount(hemming) + popcount(hemming & blocked));
                }
                if constexpr (code == ROOK) {
                    const Bitboard file = file_bb(file_of(sq));
                    if (!(file & board[PAWN])) s += t.rook_open;
                    else if (!(file & pawns[c])) s += t.rook_semi_open;
                }
            }
        };
        pieces.template operator()<KNIGHT>();
        pieces.template operator()<BISHOP>();
        pieces.template operator()<ROOK>();
        pieces.template operator()<QUEEN>();
        s += PackedSquare[KING][kings[c] ^ flip];
        if (pe.shelter_king[c] != kings[c]) {
            Sum shelter;
            king_shelter(pawns[c], pawns[them], c, kings[c], shelter);
            pe.shelter[c] = pack(shelter);
            pe.shelter_king[c] = int8_t(kings[c]);
        }
        s += pe.shelter[c];
        if (popcount(own & board[BISHOP]) >= 2) s += t.bishop_pair;

        // passed pawns: the path ahead, the kings' distances, and the race in a pawn ending
        const bool enemy_pieces = (board[them] & ~board[PAWN] & ~board[KING]) != 0;
        bool unstoppable = false;
        for (Bitboard b = pe.passed[c]; b;) {
            const int sq = pop_1st_bit(b);
            const int rr = relative_rank(sq, c);
            const Bitboard path = front_span(square_bb(sq), c);
            const int stop = c == WHITE ? sq + 8 : sq - 8;
            const bool free_path = !(path & occ);
            if (free_path) s += t.passed_free[rr];
            const int weight = std::max(rr - 1, 0);
            s += t.passed_own_king * (weight * std::min(distance(kings[c], stop), PASSED_DISTANCE_CAP));
            s += t.passed_enemy_king * (weight * std::min(distance(kings[them], stop), PASSED_DISTANCE_CAP));
            if (!enemy_pieces && free_path && !unstoppable) {
                const int promotion = c == WHITE ? 56 + file_of(sq) : file_of(sq);
                const int steps = 7 - rr - (rr == 1 ? 1 : 0);
                if (distance(kings[them], promotion) - (side == them ? 1 : 0) > steps) {
                    s += t.unstoppable;
                    unstoppable = true;
                }
            }
        }
        if (side == c) s += t.tempo;
        total += sign * s;
    }

    for (int c = WHITE; c <= BLACK; c++)
        attacked[c] = attacked_by[c][PAWN] | attacked_by[c][KNIGHT] | attacked_by[c][BISHOP] |
                      attacked_by[c][ROOK] | attacked_by[c][QUEEN] | attacked_by[c][KING];
    // threats: enemy pieces attacked by less valuable ones, or attacked and not defended
    for (int c = WHITE; c <= BLACK; c++) {
        const int sign = c == WHITE ? 1 : -1, them = 1 - c;
        const Bitboard pieces = board[them] & ~board[PAWN] & ~board[KING];
        const Bitboard majors = board[them] & (board[ROOK] | board[QUEEN]);
        Packed s = 0;
        // attacks on the enemy king count when two pieces or more take part; the squares of its
        // zone we attack that only its king or queen defends add to them, and without our queen
        // the danger is much smaller
        if (attackers[c] >= 2) {
            const Bitboard defended = attacked_by[them][PAWN] | attacked_by[them][KNIGHT] |
                                      attacked_by[them][BISHOP] | attacked_by[them][ROOK];
            const int weak = popcount(zones[c] & attacked[c] & ~defended);
            const int u = std::min(units[c] + w.zone_weak.mg * weak, DANGER_UNITS_CAP);
            const int divisor = board[c] & board[QUEEN] ? 16 : 16 * DANGER_NO_QUEEN;
            s += pack(w.danger_square.mg * u * u / divisor, w.danger_square.eg * u * u / divisor);
        }
        s += t.threat_pawn * (popcount(attacked_by[c][PAWN] & pieces));
        s += t.threat_minor * (popcount((attacked_by[c][KNIGHT] | attacked_by[c][BISHOP]) & majors));
        s += t.threat_rook * (popcount(attacked_by[c][ROOK] & board[them] & board[QUEEN]));
        s += t.hanging * (popcount(attacked[c] & pieces & ~attacked[them]));
        // a pawn step to a square the enemy's pawns do not hold, and held by us or not attacked
        Bitboard push = (c == WHITE ? pawns[c] << 8 : pawns[c] >> 8) & ~occ;
        push &= ~attacked_by[them][PAWN] & (attacked[c] | ~attacked[them]);
        s += t.threat_push * (popcount(pawn_attacks(push, c) & pieces & ~attacked_by[c][PAWN]));
        // space: squares of the centre files on our side that the enemy's pawns do not hold and
        // its pieces do not hold alone, those behind our pawns twice; worth more with more
        // pieces to use them
        constexpr Bitboard CENTRE_FILES = 0x3C3C3C3C3C3C3C3CULL;
        const Bitboard our_side = c == WHITE ? 0x00000000FFFFFF00ULL : 0x00FFFFFF00000000ULL;
        const Bitboard room = CENTRE_FILES & our_side & ~pawns[c] & ~attacked_by[them][PAWN] &
                              (attacked[c] | ~attacked[them]);
        const Bitboard behind = c == WHITE ? south_fill(pawns[c] >> 8) : north_fill(pawns[c] << 8);
        const int own_pieces = popcount(board[c] & ~board[PAWN] & ~board[KING]);
        s += pack(w.space.mg * (popcount(room) + popcount(room & behind)) * own_pieces / 8, 0);
        total += sign * s;
    }

    const int phase = full_phase(board);
    int v = (mg_of(total) * phase + eg_of(total) * (FULL_PHASE_MAX - phase)) / FULL_PHASE_MAX;

    // a bare king is driven to the edge, the other king close to it
    for (int c = WHITE; c <= BLACK; c++) {
        if (board[1 - c] != (board[1 - c] & board[KING]) || popcount(board[c] & ~board[PAWN]) < 2) continue;
        const int drive = MOP_UP_EDGE * centre_distance(kings[1 - c]) + MOP_UP_CLOSE * (7 - distance(kings[0], kings[1]));
        v += c == WHITE ? drive : -drive;
    }
    return v * scale_for(board, v >= 0 ? WHITE : BLACK) / SCALE_FULL;
}

// Scores already computed, per thread (the search meets the same position again at every
// iteration), found by the position's key and checked against all the pieces, the side to
// move and the weights' generation: a score comes back only for the same position.
struct ScoreEntry {
    Bitboard pieces[7];  // White, Black, then pawns to queens (the kings are what is left)
    unsigned tag;        // the weights' generation and the side to move
    int score;
};
static_assert(sizeof(ScoreEntry) == 64, "one cache line an entry");
constexpr int SCORE_ENTRY_BITS = 12;
constinit thread_local ScoreEntry score_entries[1 << SCORE_ENTRY_BITS]{};
constexpr int STORED[7] = {WHITE, BLACK, PAWN, KNIGHT, BISHOP, ROOK, QUEEN};

// The slot is read from the position's key (its high bits; the table takes the low ones): only a
// spread, not a check. A stale key costs a hit at most.
inline unsigned index_of(const Bitboard* board) { return unsigned(board[KEY_WORD] >> (64 - SCORE_ENTRY_BITS)); }

}  // namespace

int full_eval(const Bitboard* board, int side) {
    const unsigned tag = weights_generation.load(std::memory_order_relaxed) << 1 | unsigned(side);
    ScoreEntry& e = score_entries[index_of(board)];
    bool same = e.tag == tag;
    for (int i = 0; i < 7; i++) same &= e.pieces[i] == board[STORED[i]];
    if (same) return e.score;
    e.score = evaluate(board, side);
    for (int i = 0; i < 7; i++) e.pieces[i] = board[STORED[i]];
    e.tag = tag;
    return e.score;
}

namespace {
// the tables are ready before any search: built once at start-up from the weights as compiled
const bool tables_built = (full_eval_init(), true);
}  // namespace
