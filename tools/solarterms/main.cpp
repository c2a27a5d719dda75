// gen_solar_terms: writes the engine's solar-term table (calendar/solar_term_table.inc).
//   gen_solar_terms <output path | ->     the table; a summary goes to stderr
//   gen_solar_terms --fit                 the Delta T fit report on stdout
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/solarterms/fit.h"
#include "tools/solarterms/terms.h"

int main(int argc, char** argv) {
    using namespace solarterms;
    // Exactly one argument is accepted; anything else prints the usage and exits with 2, which
    // keeps it apart from the write failure's 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_solar_terms <output.inc | - | --fit>\n");
        return 2;
    }
    const std::string arg = argv[1];
    // The clock starts before the solve, so the seconds in the summary cover solving every term as
    // well as rounding, formatting and writing.
    const auto start = std::chrono::steady_clock::now();
    // Both modes start from the same TT moments: the fit report only re-rounds them under trial
    // constants, and the table rounds them under the fitted model.
    const std::vector<double> moments = solveAllTerms();
    if (arg == "--fit") {
        std::cout << fitReport(moments);
        return 0;
    }
    const TermTable table = buildTable(moments);
    const std::string text = formatTable(table.records);
    if (arg == "-") {
        std::cout << text;
    } else {
        std::ofstream file(arg, std::ios::binary);
        file << text;
        // Closing first lets a failure while flushing the buffered text show up in the stream
        // state tested next.
        file.close();
        if (!file) {
            std::fprintf(stderr, "gen_solar_terms: cannot write %s\n", arg.c_str());
            return 1;
        }
    }
    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The summary goes to stderr so that with "-" stdout carries nothing but the table.
    std::fprintf(stderr,
                 "gen_solar_terms: %d records; telling rows matched before overrides: %d of %zu; "
                 "records overridden: %d (%.1f s)\n",
                 kRecordCount, table.tellingHeld, tellingRows().size(), table.overridden, secs);
    return 0;
}
