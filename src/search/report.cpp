// SPDX-License-Identifier: GPL-3.0-or-later
// The printer the front end in charge registered.
#include "search/report.h"

namespace {

ReportPrinter printer = nullptr;

}  // namespace

void set_report_printer(ReportPrinter p) { printer = p; }

ReportPrinter report_printer() { return printer; }

void report(const SearchReport& r) {
    if (printer) printer(r);
}
