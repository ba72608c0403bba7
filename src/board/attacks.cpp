// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the magic rook and bishop tables and the leaper and pawn tables at start-up.
#include "board/attacks.h"

#include "board/bitboard.h"

// clang-format off
const Bitboard RMult[64] = {
    0xA8002C000108020ULL, 0x4440200140003000ULL, 0x8080200010011880ULL, 0x380180080141000ULL,
    0x1A00060008211044ULL, 0x410001000A0C0008ULL, 0x9500060004008100ULL, 0x100024284A20700ULL,
    0x802140008000ULL, 0x80C01002A00840ULL, 0x402004282011020ULL, 0x9862000820420050ULL,
    0x1001448011100ULL, 0x6432800200800400ULL, 0x40100010002000CULL, 0x2800D0010C080ULL,
    0x90C0008000803042ULL, 0x4010004000200041ULL, 0x3010010200040ULL, 0xA40828028001000ULL,
    0x123010008000430ULL, 0x24008004020080ULL, 0x60040001104802ULL, 0x582200028400D1ULL,
    0x4000802080044000ULL, 0x408208200420308ULL, 0x610038080102000ULL, 0x3601000900100020ULL,
    0x80080040180ULL, 0xC2020080040080ULL, 0x80084400100102ULL, 0x4022408200014401ULL,
    0x40052040800082ULL, 0xB08200280804000ULL, 0x8A80A008801000ULL, 0x4000480080801000ULL,
    0x911808800801401ULL, 0x822A003002001894ULL, 0x401068091400108AULL, 0x4A10A00004CULL,
    0x2000800640008024ULL, 0x1486408102020020ULL, 0x100A000D50041ULL, 0x810050020B0020ULL,
    0x204000800808004ULL, 0x20048100A000CULL, 0x112000831020004ULL, 0x9000040810002ULL,
    0x440490200208200ULL, 0x8910401000200040ULL, 0x6404200050008480ULL, 0x4B824A2010010100ULL,
    0x4080801810C0080ULL, 0x400802A0080ULL, 0x8224080110026400ULL, 0x40002C4104088200ULL,
    0x1002100104A0282ULL, 0x1208400811048021ULL, 0x3201014A40D02001ULL, 0x5100019200501ULL,
    0x101000208001005ULL, 0x2008450080702ULL, 0x1002080301D00CULL, 0x410201CE5C030092ULL,
};

// Each shift is 64 minus the number of squares in that square's RMask. For a1 the mask holds 12
// squares, so 64 - 52 = 12 index bits address 4096 entries. Mask bounds and shifts must therefore
// change together.
const int RShift[64] = {
    52, 53, 53, 53, 53, 53, 53, 52,
    53, 54, 54, 54, 54, 54, 54, 53,
    53, 54, 54, 54, 54, 54, 54, 53,
    53, 54, 54, 54, 54, 54, 54, 53,
    53, 54, 54, 54, 54, 54, 54, 53,
    53, 54, 54, 54, 54, 54, 54, 53,
    53, 54, 54, 54, 54, 54, 54, 53,
    52, 53, 53, 53, 53, 53, 53, 52,
};

const Bitboard BMult[64] = {
    0x440049104032280ULL, 0x1021023C82008040ULL, 0x404040082000048ULL, 0x48C4440084048090ULL,
    0x2801104026490000ULL, 0x4100880442040800ULL, 0x181011002E06040ULL, 0x9101004104200E00ULL,
    0x1240848848310401ULL, 0x2000142828050024ULL, 0x1004024D5000ULL, 0x102044400800200ULL,
    0x8108108820112000ULL, 0xA880818210C00046ULL, 0x4008008801082000ULL, 0x60882404049400ULL,
    0x104402004240810ULL, 0xA002084250200ULL, 0x100B0880801100ULL, 0x4080201220101ULL,
    0x44008080A00000ULL, 0x202200842000ULL, 0x5006004882D00808ULL, 0x200045080802ULL,
    0x86100020200601ULL, 0xA802080A20112C02ULL, 0x80411218080900ULL, 0x200A0880080A0ULL,
    0x9A01010000104000ULL, 0x28008003100080ULL, 0x211021004480417ULL, 0x401004188220806ULL,
    0x825051400C2006ULL, 0x140C0210943000ULL, 0x242800300080ULL, 0xC2208120080200ULL,
    0x2430008200002200ULL, 0x1010100112008040ULL, 0x8141050100020842ULL, 0x822081014405ULL,
    0x800C049E40400804ULL, 0x4A0404028A000820ULL, 0x22060201041200ULL, 0x360904200840801ULL,
    0x881A08208800400ULL, 0x60202C00400420ULL, 0x1204440086061400ULL, 0x8184042804040ULL,
    0x64040315300400ULL, 0xC01008801090A00ULL, 0x808010401140C00ULL, 0x4004830C2020040ULL,
    0x80005002020054ULL, 0x40000C14481A0490ULL, 0x10500101042048ULL, 0x1010100200424000ULL,
    0x640901901040ULL, 0xA0201014840ULL, 0x840082AA011002ULL, 0x10010840084240AULL,
    0x420400810420608ULL, 0x8D40230408102100ULL, 0x4A00200612222409ULL, 0xA08520292120600ULL,
};

// The slice sizes add up to BISHOP_TABLE_SIZE: 4 * 64 + 44 * 32 + 12 * 128 + 4 * 512 = 5248. A
// smaller shift here needs a larger table.
const int BShift[64] = {
    58, 59, 59, 59, 59, 59, 59, 58,
    59, 59, 59, 59, 59, 59, 59, 59,
    59, 59, 57, 57, 57, 57, 59, 59,
    59, 59, 57, 55, 55, 57, 59, 59,
    59, 59, 57, 55, 55, 57, 59, 59,
    59, 59, 57, 57, 57, 57, 59, 59,
    59, 59, 59, 59, 59, 59, 59, 59,
    58, 59, 59, 59, 59, 59, 59, 58,
};
// clang-format on

Bitboard RMask[64];
// Start of each square's slice in RAttacks; slices differ in length, so the offset cannot be
// computed from the square alone.
int RAttackIndex[64];
Bitboard RAttacks[ROOK_TABLE_SIZE];
Bitboard BMask[64];
int BAttackIndex[64];
Bitboard BAttacks[BISHOP_TABLE_SIZE];

// AttackTables is indexed by the square a piece stands on, AttackTablesTo by the square it
// reaches. The two differ for pawns, whose moves have a direction.
Bitboard AttackTables[7][64];
Bitboard AttackTablesTo[7][64];
Bitboard Between[64][64];

const Direction RookDirections[4] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
const Direction BishopDirections[4] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

// Walks each ray from sq until it leaves the given bounds or meets a square of block. It serves
// both for the masks (narrow bounds, no blockers) and for the attack sets (whole board).
Bitboard sliding_attacks(int sq, Bitboard block, int count, const Direction* directions, int fmin, int fmax,
                         int rmin, int rmax) {
    Bitboard result = 0;
    for (int d = 0; d < count; d++) {
        int df = directions[d].df, dr = directions[d].dr;
        // Starting one step out keeps sq itself out of the result.
        int f = file_of(sq) + df, r = rank_of(sq) + dr;
        for (;;) {
            // a direction that keeps the file never checks file bounds, likewise ranks
            if (df != 0 && (f < fmin || f > fmax)) break;
            if (dr != 0 && (r < rmin || r > rmax)) break;
            Bitboard b = square_bb(f + 8 * r);
            result |= b;
            // The blocker was added before this test, so the set includes the first occupied
            // square whatever its colour; callers remove their own pieces.
            if (block & b) break;
            f += df;
            r += dr;
        }
    }
    return result;
}

// Spreads the low bits of index over the squares of mask, lowest square first, so counting index
// upwards visits every subset once. With mask 0x0E and index 5 (binary 101) the result is 0x0A.
Bitboard index_to_bitboard(int index, Bitboard mask) {
    Bitboard result = 0;
    for (int k = 0; mask; k++) {
        int sq = pop_1st_bit(mask);
        if (index & (1 << k)) result |= square_bb(sq);
    }
    return result;
}

void init_sliding_attacks(Bitboard* attacks, int* attack_index, Bitboard* mask, const int* shift,
                          const Bitboard* mult, const Direction* directions) {
    int t = 0;
    for (int sq = 0; sq < 64; sq++) {
        attack_index[sq] = t;
        // Bounds 1 to 6 drop the last square of each ray, since a piece there cannot shorten it. A
        // rook on a1 keeps a2-a7 and b1-g1.
        mask[sq] = sliding_attacks(sq, 0, 4, directions, 1, 6, 1, 6);
        int n = 1 << (64 - shift[sq]);
        for (int j = 0; j < n; j++) {
            Bitboard occ = index_to_bitboard(j, mask[sq]);
            Bitboard att = sliding_attacks(sq, occ, 4, directions, 0, 7, 0, 7);
            // The index must be computed exactly as in rook_attacks and bishop_attacks.
            // Occupancies may share a slot only when their attack sets are equal, because a later
            // write replaces the earlier one.
            attacks[t + int((occ * mult[sq]) >> shift[sq])] = att;
        }
        // Slices lie end to end: the rook on a1 takes 4096 entries, so b1 starts at 4096 and c1 at
        // 6144.
        t += n;
    }
}

void init_bitboards() {
    init_masks();
    init_sliding_attacks(RAttacks, RAttackIndex, RMask, RShift, RMult, RookDirections);
    init_sliding_attacks(BAttacks, BAttackIndex, BMask, BShift, BMult, BishopDirections);
}

namespace {

// Rows follow the AT_ constants. A zero ends a short row; the knight and king rows use all eight
// places.
constexpr int LeaperOffsets[7][8] = {
    {0},
    {8},
    {7, 9},
    {-8},
    {-7, -9},
    {17, 15, 10, 6, -6, -10, -15, -17},
    {9, 7, -7, -9, 8, 1, -1, -8},
};

void init_between() {
    static const Direction all[8] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    for (int sq = 0; sq < 64; sq++) {
        for (int x = 0; x < 64; x++) Between[sq][x] = 0;
        for (const Direction& d : all) {
            Bitboard path = 0;
            for (int f = file_of(sq) + d.df, r = rank_of(sq) + d.dr; f >= 0 && f < 8 && r >= 0 && r < 8;
                 f += d.df, r += d.dr) {
                // Stored before the square joins path, so neither end is included: from a1 to d1
                // the entry is b1 and c1, 0x06, and neighbours get the empty set.
                Between[sq][f + 8 * r] = path;
                path |= square_bb(f + 8 * r);
            }
        }
    }
}

}  // namespace

void init_attack_tables() {
    // Cleared in a pass of its own, because the main loop writes entries for squares both above
    // and below sq.
    for (int t = 0; t < 7; t++)
        for (int sq = 0; sq < 64; sq++) AttackTablesTo[t][sq] = 0;
    for (int sq = 0; sq < 64; sq++) {
        for (int t = 0; t < 7; t++) {
            AttackTables[t][sq] = 0;
            for (int i = 0; i < 8 && LeaperOffsets[t][i] != 0; i++) {
                // The result may be off the board, so the range is tested before file_of(x). From
                // h1, 7 + 9 = 16 is a3, seven files away, and is skipped; the unsigned comparison
                // also rejects differences below -2.
                int x = sq + LeaperOffsets[t][i];
                // a step off the a- or h-file wraps at least six files away
                if (x < 0 || x > 63 || unsigned(file_of(sq) - file_of(x) + 2) > 4) continue;
                AttackTables[t][sq] |= square_bb(x);
                AttackTablesTo[t][x] |= square_bb(sq);
            }
        }
    }
    init_between();
}
