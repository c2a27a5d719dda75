// The terminal tool's subcommands; each takes its own arguments and returns the exit status.
#pragma once

#include "cli/args.h"

namespace cli {

struct Command {
    const char* name;
    const char* summary;
    const char* usage;  // full --help text
    int (*run)(const Args& args);
};

int runLunar(const Args& args);
int runSolar(const Args& args);
int runTerms(const Args& args);
int runMoons(const Args& args);
int runPillars(const Args& args);
int runToday(const Args& args);
int runAlmanac(const Args& args);
int runMonth(const Args& args);

// The almanac sheet's HTML as terminal text, with ANSI colours when `ansi`.
std::string sheetText(std::string_view html, bool ansi);

// The lunar date as "二○一二年闰四月初一".
std::string lunarText(int year, int month, int day, bool leap);

}  // namespace cli
