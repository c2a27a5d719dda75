// Filling the paths. programPath stays the real program file even when the data live in
// the user's folder, because it is what the start-up entry must run.
#include "store/app_paths.h"

#include "platform/program_location.h"

namespace store {

bool AppPaths::fillPaths(const std::string& programFile, const platform::Environment& env) {
    env_ = env;
    const auto slash = programFile.find_last_of('/');
    programFileName_ = slash == std::string::npos ? programFile : programFile.substr(slash + 1);
    programPath_ = programFile;

    programDir_ = platform::programBaseDir(programFile, env);
    if (programDir_.empty()) {
        dataDir_.clear();
        databasePath_.clear();
        deployIniPath_.clear();
        loginTxtPath_.clear();
        return false;
    }
    dataDir_ = programDir_ + "data/";
    databasePath_ = dataDir_ + "wnl.sdb";
    deployIniPath_ = programDir_ + "deploy.ini";
    loginTxtPath_ = programDir_ + "login.txt";
    return platform::ensureDirectory(dataDir_);
}

bool AppPaths::fillPaths() {
    return fillPaths(platform::runningProgramFile(), platform::Environment::fromProcess());
}

}  // namespace store
