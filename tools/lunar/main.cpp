// gen_lunar_table: writes the engine's lunar year table and moon-phase table.
//   gen_lunar_table LUNAR.inc MOONS.inc       both tables; a summary goes to stderr
//   gen_lunar_table --report [EARLIER.inc] [PUBLISHED.txt]
//                                             meridian trial, differences from an earlier lunar
//                                             table, the cross-check against published tables,
//                                             new moons near midnight, uncertain months and
//                                             accuracy checks
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/lunar/reckoning.h"
#include "tools/lunar/report.h"

namespace {

// The stream state is tested after close(), so a failure while flushing on close is reported as
// well as one during the write.
bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    file.close();
    if (!file) std::fprintf(stderr, "gen_lunar_table: cannot write %s\n", path.c_str());
    return static_cast<bool>(file);
}

// A file that cannot be opened reads as an empty string. For the earlier table this gives no rows
// and the error below.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace lunar;
    const std::string first = argc > 1 ? argv[1] : "";
    // Accepts exactly two output paths whose first is not --report, or --report with at most two
    // optional files; "--report a b c" (argc 5) is rejected with status 2.
    if (!((argc == 3 && first != "--report") || (first == "--report" && argc <= 4))) {
        std::fprintf(stderr,
                     "usage: gen_lunar_table LUNAR.inc MOONS.inc | --report [EARLIER.inc] "
                     "[PUBLISHED.txt]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const Sky sky = solveSky();
    const std::vector<LunarMonth> computed = reckonMonths(sky, kBeijing1928);
    // The uncorrected months are kept because the cross-check report compares both the computed
    // and the corrected sets.
    std::vector<LunarMonth> months = computed;
    // Any correction that no longer matches the computation stops the run with status 1 before
    // anything is reported or written.
    const std::vector<std::string> unapplied = applyCorrections(months);
    for (const std::string& u : unapplied) std::fprintf(stderr, "gen_lunar_table: %s\n", u.c_str());
    if (!unapplied.empty()) return 1;
    const std::vector<LunarYearRow> rows = tableRows(months);
    // Uncertainty is judged against the corrected months, since uncertainMonths compares month
    // starts by name.
    const std::vector<LunarMonth> uncertain = uncertainMonths(sky, months);

    if (first == "--report") {
        std::cout << meridianReport(sky);
        // With argc 3 only the earlier table is compared; with argc 4 the published text is also
        // cross-checked.
        if (argc >= 3) {
            const ParsedTable earlier = parseLunarTable(readFile(argv[2]));
            if (earlier.rows.empty()) {
                std::fprintf(stderr, "gen_lunar_table: %s is not a lunar year table\n", argv[2]);
                return 1;
            }
            std::cout << differencesReport(months, monthsOfRows(earlier));
        }
        if (argc == 4) std::cout << crossCheckReport(computed, months, readFile(argv[3]));
        std::cout << nearMidnightReport(sky, 10.0) << uncertaintyReport(sky, uncertain)
                  << accuracyReport();
        return 0;
    }

    // Nothing is written if any row disagrees with the published rows.
    const std::vector<std::string> failing = publishedRowsFailing(rows);
    for (const std::string& f : failing) std::fprintf(stderr, "gen_lunar_table: %s\n", f.c_str());
    if (!failing.empty()) return 1;
    // The || short-circuits, so if the lunar table cannot be written the moon-phase table is not
    // attempted.
    if (!writeFile(argv[1], formatLunarTable(rows, uncertain)) ||
        !writeFile(argv[2], formatMoonPhaseTable(sky.phases)))
        return 1;
    // The elapsed time includes solving the sky and both Delta T edge reckonings.
    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr,
                 "gen_lunar_table: %zu lunar years, %zu new moons solved, %zu correction(s), %zu "
                 "uncertain month(s); telling rows and leap years hold (%.1f s)\n",
                 rows.size(), sky.newMoons.size(), corrections().size(), uncertain.size(), secs);
    return 0;
}
