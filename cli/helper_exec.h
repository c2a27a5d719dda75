// The network commands' own programs: qorvel-cal hands such a command over to a helper
// program, so the other commands load no network libraries at start.
#pragma once

#include <string>
#include <vector>

namespace cli {

// Replaces this process with the helper `name` found beside qorvel-cal, else at
// `installedPath`, with `args` after the program name. Returns only when it could not be
// started: then it prints why and returns `failStatus`.
int execHelper(const std::string& command, const std::string& name, const char* installedPath,
               std::vector<std::string> args, int failStatus);

}  // namespace cli
