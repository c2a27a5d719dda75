// The few environment values the program reads, gathered once so that callers
// (and tests) can hand explicit folders to the platform functions.
#pragma once

#include <string>

namespace platform {

struct Environment {
    std::string home;           // $HOME
    std::string xdgDataHome;    // $XDG_DATA_HOME, empty when unset
    std::string xdgConfigHome;  // $XDG_CONFIG_HOME, empty when unset

    // The values of the running process.
    static Environment fromProcess();
};

// The folder a file-system path names, without a trailing "/" ("/" for the root, "" for none).
std::string parentDir(const std::string& path);
// The part of `path` up to and with its last "/" ("" for none): the folder, ready for a name.
std::string folderPrefix(const std::string& path);
// Whether `dir` exists as a directory.
bool isDirectory(const std::string& dir);
// Creates `dir` and missing parents; true when it is a directory afterwards.
bool ensureDirectory(const std::string& dir);

}  // namespace platform
