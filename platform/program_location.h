// Where the running program lives and which folder keeps its data: the user's data folder,
// or the program's own folder for a build tree or a portable copy.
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

// A file of this name beside the program makes a portable copy: its data stay beside it.
inline constexpr const char* kPortableMarker = "qorvel-wnl.portable";

// True for a build tree (CMakeCache.txt), a portable copy (kPortableMarker) or a folder
// that already holds the program's database.
bool keepsDataBesideProgram(const std::string& programFolder);

// The folder, ending with "/", that stands for the program directory: the folder of
// `programFile` when the program may write there and keepsDataBesideProgram() says so;
// otherwise userDataDir(env), created on the way. "" when neither can be used. A binary
// merely run from a writable folder such as ~/Downloads keeps nothing there.
std::string programBaseDir(const std::string& programFile, const Environment& env);

}  // namespace platform
