// Speed figures: perft of the start position to depth 6.
#include <chrono>
#include <cinttypes>
#include <cstdio>

#include "board/attacks.h"
#include "board/perft.h"
#include "frontend/fen.h"
#include "frontend/output.h"
#include "frontend/settings.h"

int main() {
    init_bitboards();
    init_attack_tables();
    mute_comments = true;
    setboard(START_FEN);
    max_depth = 6;
    NODECOUNT = 0;
    auto t0 = std::chrono::steady_clock::now();
    perft(SOM, 0, 0);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("perft 6: %" PRIu64 " leaves %.3f s %.0f leaves/s\n", NODECOUNT, s, double(NODECOUNT) / s);
}
