// The seven path texts the store and the application object share: program folder, data
// folder, database, deploy.ini, program file, its name, and the lock file login.txt.
#pragma once

#include <string>

#include "platform/environment.h"

namespace store {

class AppPaths {
public:
    // Getters in the order of the design's table; each returns a copy.
    [[nodiscard]] std::string programDir() const { return programDir_; }  // ends with "/"
    [[nodiscard]] std::string dataDir() const { return dataDir_; }        // programDir + "data/"
    [[nodiscard]] std::string databasePath() const { return databasePath_; }
    [[nodiscard]] std::string deployIniPath() const { return deployIniPath_; }
    [[nodiscard]] std::string programPath() const { return programPath_; }
    [[nodiscard]] std::string programFileName() const { return programFileName_; }
    [[nodiscard]] std::string loginTxtPath() const { return loginTxtPath_; }

    // The environment the paths were filled from (the autostart entry is found through it).
    [[nodiscard]] const platform::Environment& environment() const { return env_; }

    // Fills the paths for the program file `programFile`: the program folder is the file's
    // own folder when it is writable, else the user's data folder. Creates data/ on the way
    // (an existing folder stays untouched). False when no folder could be used or data/
    // could not be created; the paths are filled as far as they are known.
    bool fillPaths(const std::string& programFile, const platform::Environment& env);
    // The same for the running program and the process environment.
    bool fillPaths();

private:
    // Declared in the record's own order.
    std::string dataDir_;
    std::string programDir_;
    std::string databasePath_;
    std::string deployIniPath_;
    std::string programPath_;
    std::string programFileName_;
    std::string loginTxtPath_;
    platform::Environment env_;
};

}  // namespace store
