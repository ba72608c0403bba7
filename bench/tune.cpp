// SPDX-License-Identifier: GPL-3.0-or-later
// Tunes the full style's evaluation weights on games this engine played (Texel's method): the
// positions of PGN games (quiet ones: not in check, the move played no capture), each labelled
// with its game's result, and the weights moved one at a time while the error of the
// predicted results, 1 / (1 + 10^(-K s / 400)) against the results, falls. Prints the tuned
// record in the form of src/eval/full_weights.cpp after each pass.
//
//     quill_tune [--passes N] GAMES.pgn ...
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "board/makemove.h"
#include "board/check.h"
#include "board/movegen.h"
#include "eval/full_eval.h"
#include "frontend/game/fen.h"
#include "frontend/game/game.h"
#include "frontend/start_up.h"

namespace {

constexpr int SKIP_OPENING_PLIES = 8;   // the openings' own moves are not this engine's
constexpr int SKIP_LATE_PLIES = 300;

struct Sample {
    Bitboard board[BOARD_WORDS];
    int side;
    double result;  // White's
};

// The legal move of a SAN word, or 0 (an underpromotion, which the engine does not generate).
Move san_move(const std::string& word, Move last) {
    std::string w;
    for (char c : word)
        if (!std::strchr("+#!?", c)) w += c;
    Move list[MAX_MOVES];
    const int n = genmoves_general(BOARD, BINDEX, list, SOM, last);
    if (w == "O-O" || w == "O-O-O") {
        for (int i = 0; i < n; i++)
            if (piece_from(list[i]) == KING && std::abs(sq_to(list[i]) - sq_from(list[i])) == 2 &&
                (sq_to(list[i]) > sq_from(list[i])) == (w == "O-O"))
                return list[i];
        return 0;
    }
    int piece = PAWN;
    size_t at = 0;
    if (const char* p = std::strchr("NBRQK", w[0]); p && w[0]) {
        piece = KNIGHT + int(p - "NBRQK");
        at = 1;
    }
    int promotion = 0;
    if (const size_t eq = w.find('='); eq != std::string::npos) {
        promotion = w[eq + 1];
        w = w.substr(0, eq);
    }
    if (promotion && promotion != 'Q') return 0;
    if (w.size() < at + 2) return 0;
    const int to = (w[w.size() - 2] - 'a') + 8 * (w[w.size() - 1] - '1');
    int from_file = -1, from_rank = -1;
    for (size_t i = at; i + 2 < w.size(); i++) {
        if (w[i] >= 'a' && w[i] <= 'h') from_file = w[i] - 'a';
        else if (w[i] >= '1' && w[i] <= '8') from_rank = w[i] - '1';
    }
    Move found = 0;
    for (int i = 0; i < n; i++) {
        const Move m = list[i];
        if (piece_from(m) != piece || sq_to(m) != to) continue;
        if (from_file >= 0 && file_of(sq_from(m)) != from_file) continue;
        if (from_rank >= 0 && rank_of(sq_from(m)) != from_rank) continue;
        found = m;
    }
    return found;
}

// The quiet positions of every game of a PGN file.
void read_games(const char* path, std::vector<Sample>& samples) {
    std::ifstream in(path);
    std::string line, fen = START_FEN, moves;
    double result = -1;
    auto finish = [&]() {
        if (result >= 0 && !moves.empty()) {
            setboard(fen.c_str());
            Move last = setup_last_move;
            std::vector<std::string> words;
            std::string word;
            int depth = 0;  // inside a comment
            for (char c : moves) {
                if (c == '{') depth++;
                else if (c == '}') depth--;
                else if (depth == 0 && !std::isspace(static_cast<unsigned char>(c))) word += c;
                else if (!word.empty()) words.push_back(word), word.clear();
            }
            if (!word.empty()) words.push_back(word);
            int ply = 0;
            for (const std::string& w : words) {
                if (std::isdigit(static_cast<unsigned char>(w[0]))) continue;  // move numbers, the result
                const Move m = san_move(w, last);
                if (!m) break;
                if (ply >= SKIP_OPENING_PLIES && ply < SKIP_LATE_PLIES && piece_captured(m) == EMPTY &&
                    !kingincheck(BOARD, SOM)) {
                    Sample s;
                    std::memcpy(s.board, BOARD, sizeof s.board);
                    s.side = SOM;
                    s.result = result;
                    samples.push_back(s);
                }
                domove(BOARD, BINDEX, m, SOM, 1, last);
                last = m;
                SOM = 1 - SOM;
                ply++;
            }
        }
        fen = START_FEN, moves.clear(), result = -1;
    };
    while (std::getline(in, line)) {
        if (line.rfind("[Event ", 0) == 0) finish();
        if (line.rfind("[FEN \"", 0) == 0) fen = line.substr(6, line.rfind('"') - 6);
        if (line.rfind("[Result \"", 0) == 0) {
            const std::string r = line.substr(9, line.rfind('"') - 9);
            result = r == "1-0" ? 1.0 : r == "0-1" ? 0.0 : r == "1/2-1/2" ? 0.5 : -1;
        }
        if (!line.empty() && line[0] != '[') moves += line + " ";
    }
    finish();
}

double error_of(const std::vector<Sample>& samples, double k) {
    double sum = 0;
    for (const Sample& s : samples) {
        const double p = 1.0 / (1.0 + std::pow(10.0, -k * full_eval(s.board, s.side) / 400.0));
        sum += (s.result - p) * (s.result - p);
    }
    return sum / double(samples.size());
}

void print_weights() {
    const FullWeights& w = full_weights;
    auto one = [](const char* name, Score s) { std::printf("    .%s = {%d, %d},\n", name, s.mg, s.eg); };
    auto row = [](const char* name, const std::array<Score, 8>& a) {
        std::printf("    .%s = {{", name);
        for (size_t i = 0; i < a.size(); i++) std::printf("%s{%d, %d}", i ? ", " : "", a[i].mg, a[i].eg);
        std::printf("}},\n");
    };
    row("piece", w.piece), one("bishop_pair", w.bishop_pair), one("tempo", w.tempo);
    row("pawn_rank", w.pawn_rank), one("pawn_centre", w.pawn_centre), one("knight_centre", w.knight_centre);
    one("bishop_centre", w.bishop_centre), one("queen_centre", w.queen_centre), one("rook_seventh", w.rook_seventh);
    one("king_centre", w.king_centre), one("isolated", w.isolated), one("backward", w.backward);
    one("doubled", w.doubled), one("supported", w.supported), one("phalanx", w.phalanx);
    row("passed", w.passed), row("passed_free", w.passed_free), one("passed_own_king", w.passed_own_king);
    one("passed_enemy_king", w.passed_enemy_king), one("unstoppable", w.unstoppable), row("mobility", w.mobility);
    one("rook_open", w.rook_open), one("rook_semi_open", w.rook_semi_open), one("shield_near", w.shield_near);
    one("shield_far", w.shield_far), one("king_open_file", w.king_open_file);
    one("king_semi_open_file", w.king_semi_open_file), one("storm_near", w.storm_near), one("storm_far", w.storm_far);
    row("zone_attack", w.zone_attack), one("danger_square", w.danger_square);
}

}  // namespace

int main(int argc, char** argv) {
    init_engine();
    int passes = 6;
    std::vector<Sample> samples;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--passes") && i + 1 < argc) passes = std::atoi(argv[++i]);
        else read_games(argv[i], samples);
    }
    if (samples.empty()) {
        std::fprintf(stderr, "usage: quill_tune [--passes N] GAMES.pgn ...\n");
        return 2;
    }
    // the scale that fits the weights as they are
    double k = 1.0, best_k = 1.0, best = error_of(samples, k);
    for (double step = 0.5; step > 0.01; step /= 2)
        for (double t : {best_k - step, best_k + step})
            if (t > 0) {
                const double e = error_of(samples, t);
                if (e < best) best = e, best_k = t;
            }
    k = best_k;
    std::fprintf(stderr, "%zu positions, K %.3f, error %.6f\n", samples.size(), k, best);

    // The games are few and alike: each weight stays within a band around its hand-set value
    // (half of it, at least TUNE_MIN_BAND), and the material stays as set, so that the fit
    // cannot run off into values that only these positions like.
    int* weights = reinterpret_cast<int*>(&full_weights);
    const FullWeights hand = full_weights;
    const int* start = reinterpret_cast<const int*>(&hand);
    constexpr int TUNE_MIN_BAND = 8;
    const int material_ints = int(sizeof(hand.piece) / sizeof(int));
    for (int pass = 0; pass < passes; pass++) {
        int changed = 0;
        for (int i = material_ints; i < full_weight_count; i++) {
            const int band = std::max(TUNE_MIN_BAND, std::abs(start[i]) / 2);
            for (int delta : {1, -1}) {
                bool improved = false;
                for (int step = 4; step >= 1; step /= 2) {
                    if (std::abs(weights[i] + delta * step - start[i]) > band) continue;
                    weights[i] += delta * step;
                    full_eval_init();
                    const double e = error_of(samples, k);
                    if (e < best) {
                        best = e, improved = true, changed++;
                    } else {
                        weights[i] -= delta * step;
                        full_eval_init();
                    }
                }
                if (improved) break;
            }
        }
        std::fprintf(stderr, "pass %d: error %.6f, %d changes\n", pass + 1, best, changed);
        // the record so far, each pass (a long run may be cut short)
        std::printf("// after pass %d: error %.6f\n", pass + 1, best);
        print_weights();
        std::fflush(stdout);
        if (!changed) break;
    }
    return 0;
}
