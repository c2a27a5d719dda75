// Where the running program lives and which folder keeps its data: the program's own
// folder when it can be written, else the user's data folder (an installed binary).
#pragma once

#include <string>

#include "platform/environment.h"

namespace platform {

// The folder name under the user's data directory.
inline constexpr const char* kUserDataFolder = "qorvel-wnl";

// Full path of the running program file; "" when it cannot be read.
std::string runningProgramFile();

// "$XDG_DATA_HOME/qorvel-wnl/" (an absolute value only), else "$HOME/.local/share/qorvel-wnl/";
// "" when neither is known. Always ends with "/".
std::string userDataDir(const Environment& env);

// The folder, ending with "/", that stands for the program directory: the folder of
// `programFile` when the program may write there, otherwise userDataDir(env), created
// on the way. "" when neither can be used.
std::string programBaseDir(const std::string& programFile, const Environment& env);

}  // namespace platform
