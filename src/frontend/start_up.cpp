// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's tables, in the order they depend on each other.
#include "frontend/start_up.h"

#include "board/attacks.h"
#include "frontend/output.h"
#include "frontend/xboard/xboard.h"
#include "search/killers.h"
#include "search/report.h"
#include "search/tt.h"

void init_engine() {
    init_bitboards();
    clear_killers_and_counters();
    init_attack_tables();
    init_tt();  // no helper runs yet: the table needs no join
    set_report_printer(print_xboard_report);
    set_book_note_printer(print_book_note);
}
