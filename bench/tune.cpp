// SPDX-License-Identifier: GPL-3.0-or-later
// Tunes the full style's evaluation weights on games this engine played (Texel's method).
//
// Positions: every position of the PGN games not in check and whose move played is quiet,
// replaced by the position at the end of a capture search's principal line (so that the
// evaluation is fitted where the search reads it). Label: the game's result blended with the
// search score the game's comment gives for the move ({+0.35/11 0.03s}, fastchess's form):
// lambda * result + (1 - lambda) * predicted(score).
//
// Fit: the prediction 1 / (1 + 10^(-K s / 400)); K is fitted first. The evaluation is linearised
// around the weights (each weight's coefficient in each position measured by moving it), Adam
// moves every weight at once over the whole set by the gradient of the mean squared error, and
// the linearisation is taken again at the new weights (the king-danger term is not linear).
// A tenth of the games is held out: the fit keeps the step, and the round, where its error was least.
//
//     quill_tune [--lambda L] [--rounds N] [--epochs N] [--threads N] [--keep-material] [--teacher SCORES]
//                GAMES.pgn ...
//     quill_tune --dump FENS GAMES.pgn ...   (the positions, for bench/teacher_scores.py)
//
// With --teacher the search scores of the games are replaced by another program's scores of the
// same positions (bench/teacher_scores.py: Stockfish at 1000 nodes).
//
// The games and Stockfish's scores it was run on are made again by the commands in
// docs/FULL_STYLE.md: fastchess, the full style against itself at 1+0.01 from the openings of
// bench/make_openings.py, then --dump and bench/teacher_scores.py.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "board/check.h"
#include "board/makemove.h"
#include "board/movegen.h"
#include "eval/full_eval.h"
#include "frontend/game/fen.h"
#include "frontend/start_up.h"
#include "search/full_see.h"

namespace {

constexpr int SKIP_OPENING_PLIES = 4;
constexpr int SKIP_LATE_PLIES = 400;
constexpr int SCORE_LIMIT = 2000;  // positions the search scored beyond this are decided: left out
constexpr int QS_PLY_LIMIT = 12;
constexpr int PROBE = 8;  // each weight is moved by this much either way to measure its coefficient

struct Sample {
    Bitboard board[BOARD_WORDS];
    int side;
    float result;  // White's
    float score;   // the search's, White's, in cp
    bool held_out;
};

struct Term {
    uint16_t weight;
    float coefficient;
};

// The legal move of a SAN word, or 0.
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

int side_score(int side) {
    const int v = full_eval(BOARD, side);
    return side == WHITE ? v : -v;
}

// A capture search on BOARD (captures that do not lose material); the position at the end of
// its principal line is left in leaf.
int quiet_leaf(int side, int ply, Move last, int alpha, int beta, Bitboard* leaf, int* leaf_side) {
    const int stand_pat = side_score(side);
    std::memcpy(leaf, BOARD, sizeof(Bitboard) * BOARD_WORDS);
    *leaf_side = side;
    if (stand_pat >= beta || ply >= QS_PLY_LIMIT) return stand_pat;
    alpha = std::max(alpha, stand_pat);
    Move list[MAX_MOVES];
    const int n = genmoves_attacks(list, side, last);
    Bitboard child[BOARD_WORDS];
    int child_side = 0;
    for (int i = 0; i < n; i++) {
        const Move m = list[i];
        if (see(BOARD, m) < 0) continue;
        const uint64_t key = BOARD[KEY_WORD];
        domove(BOARD, BINDEX, m, side, SUMS_ONLY, last);
        if (!kingincheck(BOARD, side)) {
            const int v = -quiet_leaf(1 - side, ply + 1, m, -beta, -alpha, child, &child_side);
            if (v > alpha) {
                alpha = v;
                std::memcpy(leaf, child, sizeof child);
                *leaf_side = child_side;
            }
        }
        undomove(BOARD, BINDEX, m, side, SUMS_ONLY, key);
        if (alpha >= beta) break;
    }
    return alpha;
}

// The search score of a move's comment, "{+0.35/11 0.03s}", from the mover's side; false for a
// mate score, a book move or none.
bool comment_score(const std::string& comment, int* cp) {
    if (comment.empty() || (comment[0] != '+' && comment[0] != '-' && !std::isdigit(static_cast<unsigned char>(comment[0]))))
        return false;
    if (comment.find('M') != std::string::npos && comment.find('M') < comment.find('/')) return false;
    *cp = int(std::lround(std::atof(comment.c_str()) * 100));
    return std::abs(*cp) < SCORE_LIMIT;
}

void read_games(const char* path, std::vector<Sample>& samples, int& games) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path);
        std::exit(2);
    }
    std::string line, fen = START_FEN, moves;
    double result = -1;
    auto finish = [&]() {
        if (result >= 0 && !moves.empty()) {
            const bool held_out = games++ % 10 == 9;
            setboard(fen.c_str());
            Move last = setup_last_move;
            // the move words, each with the comment that follows it
            std::vector<std::pair<std::string, std::string>> words;
            std::string word, comment;
            int depth = 0;
            for (char c : moves) {
                if (c == '{') {
                    if (!word.empty()) words.push_back({word, ""}), word.clear();
                    depth++;
                } else if (c == '}') {
                    depth--;
                    if (!words.empty()) words.back().second = comment;
                    comment.clear();
                } else if (depth) comment += c;
                else if (!std::isspace(static_cast<unsigned char>(c))) word += c;
                else if (!word.empty()) words.push_back({word, ""}), word.clear();
            }
            int ply = 0;
            for (const auto& [w, note] : words) {
                if (std::isdigit(static_cast<unsigned char>(w[0])) || w[0] == '*') continue;
                const Move m = san_move(w, last);
                if (!m) break;
                int cp = 0;
                if (ply >= SKIP_OPENING_PLIES && ply < SKIP_LATE_PLIES && piece_captured(m) == EMPTY &&
                    piece_from(m) == piece_to(m) && !kingincheck(BOARD, SOM) && comment_score(note, &cp)) {
                    Sample s;
                    quiet_leaf(SOM, 0, last, -30000, 30000, s.board, &s.side);
                    s.result = float(result);
                    s.score = float(SOM == WHITE ? cp : -cp);
                    s.held_out = held_out;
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

// The sample as a FEN for another program (castling rights and en passant left out: the
// positions are the quiet ends of capture searches, long after the opening).
std::string fen_of(const Sample& s) {
    std::string fen;
    for (int r = 7; r >= 0; r--) {
        int empty = 0;
        for (int f = 0; f < 8; f++) {
            const Bitboard bb = square_bb(8 * r + f);
            char c = 0;
            for (int code = PAWN; code <= KING; code++)
                if (s.board[code] & bb) c = "pnbrqk"[code - PAWN];
            if (!c) {
                empty++;
                continue;
            }
            if (empty) fen += char('0' + empty), empty = 0;
            fen += s.board[WHITE] & bb ? char(std::toupper(c)) : c;
        }
        if (empty) fen += char('0' + empty);
        if (r) fen += '/';
    }
    return fen + (s.side == WHITE ? " w - - 0 1" : " b - - 0 1");
}

double predicted(double k, double score) { return 1.0 / (1.0 + std::pow(10.0, -k * score / 400.0)); }

// Runs body(first, last, thread) over [0, n) split between the threads.
template <class Body>
void parallel(size_t n, int threads, Body body) {
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; t++)
        pool.emplace_back([&, t] { body(n * size_t(t) / size_t(threads), n * size_t(t + 1) / size_t(threads), t); });
    for (std::thread& th : pool) th.join();
}

void evaluate_all(const std::vector<Sample>& samples, std::vector<float>& out, int threads) {
    out.resize(samples.size());
    parallel(samples.size(), threads, [&](size_t a, size_t b, int) {
        for (size_t i = a; i < b; i++) out[i] = float(full_eval(samples[i].board, samples[i].side));
    });
}

struct Errors {
    double train, held;
};

Errors errors_of(const std::vector<Sample>& samples, const std::vector<float>& labels, const std::vector<float>& evals, double k) {
    double sum[2] = {0, 0};
    size_t count[2] = {0, 0};
    for (size_t i = 0; i < samples.size(); i++) {
        const double d = labels[i] - predicted(k, evals[i]);
        sum[samples[i].held_out] += d * d;
        count[samples[i].held_out]++;
    }
    return {sum[0] / double(std::max<size_t>(count[0], 1)), sum[1] / double(std::max<size_t>(count[1], 1))};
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
    one("rook_open", w.rook_open), one("rook_semi_open", w.rook_semi_open), one("bad_bishop", w.bad_bishop);
    row("outpost", w.outpost);
    one("shield_near", w.shield_near);
    one("shield_far", w.shield_far), one("king_open_file", w.king_open_file);
    one("king_semi_open_file", w.king_semi_open_file), one("storm_near", w.storm_near), one("storm_far", w.storm_far);
    row("zone_attack", w.zone_attack), one("zone_weak", w.zone_weak), one("danger_square", w.danger_square);
    one("threat_pawn", w.threat_pawn), one("threat_minor", w.threat_minor), one("threat_rook", w.threat_rook);
    one("hanging", w.hanging), one("threat_push", w.threat_push), one("space", w.space);
}

}  // namespace

int main(int argc, char** argv) {
    init_engine();
    double lambda = 0.5;
    int rounds = 3, epochs = 400, threads = 2;
    std::vector<Sample> samples;
    int games = 0;
    const char *dump = nullptr, *teacher = nullptr;
    bool keep_material = false;
    for (int i = 1; i < argc; i++) {
        auto value = [&]() { return i + 1 < argc ? argv[++i] : "0"; };
        if (!std::strcmp(argv[i], "--lambda")) lambda = std::atof(value());
        else if (!std::strcmp(argv[i], "--rounds")) rounds = std::atoi(value());
        else if (!std::strcmp(argv[i], "--epochs")) epochs = std::atoi(value());
        else if (!std::strcmp(argv[i], "--threads")) threads = std::max(1, std::atoi(value()));
        else if (!std::strcmp(argv[i], "--keep-material")) keep_material = true;
        else if (!std::strcmp(argv[i], "--dump")) dump = value();
        else if (!std::strcmp(argv[i], "--teacher")) teacher = value();
        else read_games(argv[i], samples, games);
    }
    if (samples.empty()) {
        std::fprintf(stderr, "usage: quill_tune [--lambda L] [--rounds N] [--epochs N] [--threads N] [--keep-material] [--teacher SCORES] "
                             "[--dump FENS] "
                             "GAMES.pgn ...\n");
        return 2;
    }
    const size_t n = samples.size();
    if (dump) {
        FILE* out = std::fopen(dump, "w");
        if (!out) return std::fprintf(stderr, "cannot write %s\n", dump), 2;
        for (const Sample& s : samples) std::fprintf(out, "%s\n", fen_of(s).c_str());
        std::fclose(out);
        std::fprintf(stderr, "%zu positions written to %s\n", n, dump);
        return 0;
    }
    if (teacher) {
        // another program's scores of the dumped positions, one a line in their order, White's
        std::ifstream in(teacher);
        std::string line;
        size_t i = 0;
        for (; i < n && std::getline(in, line); i++) samples[i].score = float(std::clamp(std::atoi(line.c_str()), -SCORE_LIMIT, SCORE_LIMIT));
        if (i != n) return std::fprintf(stderr, "%s has %zu scores for %zu positions\n", teacher, i, n), 2;
    }
    std::vector<float> evals, labels(n);
    evaluate_all(samples, evals, threads);

    // K: first the scale that fits the search's scores to the results (it turns them into
    // labels), then the one that fits the evaluation to the labels
    auto fit_k = [&](auto error) {
        double k = 1.0, best = error(k);
        for (double step = 0.4; step > 0.001; step /= 2)
            for (bool moved = true; moved;) {
                moved = false;
                for (double t : {k - step, k + step})
                    if (t > 0.05) {
                        const double e = error(t);
                        if (e < best) best = e, k = t, moved = true;
                    }
            }
        return k;
    };
    const double k_search = fit_k([&](double t) {
        double sum = 0;
        for (size_t i = 0; i < n; i++) sum += std::pow(samples[i].result - predicted(t, samples[i].score), 2);
        return sum;
    });
    for (size_t i = 0; i < n; i++)
        labels[i] = float(lambda * samples[i].result + (1 - lambda) * predicted(k_search, samples[i].score));
    const double k = fit_k([&](double t) { return errors_of(samples, labels, evals, t).train; });
    const Errors e0 = errors_of(samples, labels, evals, k);
    std::fprintf(stderr, "%d games, %zu positions, lambda %.2f, K %.3f (search scores %.3f), error %.6f held out %.6f\n", games,
                 n, lambda, k, k_search, e0.train, e0.held);

    int* weights = reinterpret_cast<int*>(&full_weights);
    FullWeights best = full_weights;
    double best_held_out = e0.held;
    int best_round = 0;
    for (int round = 0; round < rounds; round++) {
        // each weight's coefficient in each position, by moving it PROBE
        std::vector<std::vector<Term>> terms(n);
        std::vector<float> up, down;
        // the material first in the record: with --keep-material it is not measured, so not moved
        const int first = keep_material ? int(sizeof(FullWeights::piece) / sizeof(int)) : 0;
        for (int w = first; w < full_weight_count; w++) {
            weights[w] += PROBE;
            full_eval_init();
            evaluate_all(samples, up, threads);
            weights[w] -= 2 * PROBE;
            full_eval_init();
            evaluate_all(samples, down, threads);
            weights[w] += PROBE;
            for (size_t i = 0; i < n; i++)
                if (up[i] != down[i]) terms[i].push_back({uint16_t(w), (up[i] - down[i]) / float(2 * PROBE)});
        }
        full_eval_init();

        // Adam over the change of every weight at once on the linearised evaluation
        const int count = full_weight_count;
        std::vector<double> delta(size_t(count), 0), m(size_t(count), 0), v(size_t(count), 0);
        constexpr double RATE = 1.0, BETA1 = 0.9, BETA2 = 0.999;
        const double ln10k = std::log(10.0) * k / 400.0;
        // the held-out games' error on the linearised evaluation: the fit keeps the change
        // where it was least (it stops before the weights learn the training games by heart)
        auto held_error = [&]() {
            double sum = 0;
            size_t count = 0;
            for (size_t i = 0; i < n; i++) {
                if (!samples[i].held_out) continue;
                double s = evals[i];
                for (const Term& term : terms[i]) s += term.coefficient * delta[size_t(term.weight)];
                sum += std::pow(labels[i] - predicted(k, s), 2);
                count++;
            }
            return sum / double(std::max<size_t>(count, 1));
        };
        double best_held = held_error();
        std::vector<double> best_delta = delta;
        int best_epoch = 0;
        for (int epoch = 1; epoch <= epochs; epoch++) {
            std::vector<std::vector<double>> partial(size_t(threads), std::vector<double>(size_t(count), 0));
            parallel(n, threads, [&](size_t a, size_t b, int t) {
                std::vector<double>& g = partial[size_t(t)];
                for (size_t i = a; i < b; i++) {
                    if (samples[i].held_out) continue;
                    double s = evals[i];
                    for (const Term& term : terms[i]) s += term.coefficient * delta[size_t(term.weight)];
                    const double p = predicted(k, s);
                    const double d = -2 * (labels[i] - p) * p * (1 - p) * ln10k;
                    for (const Term& term : terms[i]) g[term.weight] += d * term.coefficient;
                }
            });
            // steps shrink through the round and from round to round: near the least error a
            // step of a whole centipawn on every weight at once would only wander
            const double rate = RATE * std::pow(0.5, round) * (1.02 - double(epoch) / double(epochs));
            for (int w = 0; w < count; w++) {
                double g = 0;
                for (const auto& p : partial) g += p[size_t(w)];
                g /= double(n);
                m[size_t(w)] = BETA1 * m[size_t(w)] + (1 - BETA1) * g;
                v[size_t(w)] = BETA2 * v[size_t(w)] + (1 - BETA2) * g * g;
                const double mh = m[size_t(w)] / (1 - std::pow(BETA1, epoch));
                const double vh = v[size_t(w)] / (1 - std::pow(BETA2, epoch));
                delta[size_t(w)] -= rate * mh / (std::sqrt(vh) + 1e-12);
            }
            if (epoch % 10 == 0) {
                const double e = held_error();
                if (e < best_held) best_held = e, best_delta = delta, best_epoch = epoch;
            }
        }
        std::fprintf(stderr, "round %d: least held-out error at epoch %d\n", round + 1, best_epoch);
        for (int w = 0; w < count; w++) weights[w] += int(std::lround(best_delta[size_t(w)]));
        full_eval_init();
        evaluate_all(samples, evals, threads);
        const Errors e = errors_of(samples, labels, evals, k);
        std::fprintf(stderr, "round %d: error %.6f held out %.6f\n", round + 1, e.train, e.held);
        if (e.held < best_held_out) best_held_out = e.held, best = full_weights, best_round = round + 1;
    }
    // the linearisation is not exact: the round whose weights did best on the held-out games
    full_weights = best;
    std::printf("// round %d of %d: held-out error %.6f (from %.6f), K %.3f, lambda %.2f, %zu positions of %d games\n",
                best_round, rounds, best_held_out, e0.held, k, lambda, n, games);
    print_weights();
    return 0;
}
