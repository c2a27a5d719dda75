// Finding the sync helper's database.
#include "cli/sync_paths.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/program_location.h"

namespace cli {

SyncPaths syncPathsForFolder(const std::string& folder, const platform::Environment& env) {
    SyncPaths out;
    std::error_code ec;
    std::string dir = std::filesystem::absolute(folder, ec).lexically_normal().string();
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    if (ec || !platform::isDirectory(dir)) {
        out.problem = "文件夹 " + folder + " 不存在";
        return out;
    }
    if (::access((dir + "/data/wnl.sdb").c_str(), F_OK) != 0) {
        out.problem = folder + " 中没有数据库 data/wnl.sdb";
        return out;
    }
    // The program's own rule keeps the data beside a program file in this folder only when
    // the folder is writable; anything else would quietly use another database.
    if (!out.paths.fillPaths(dir + "/qorvel-wnl", env) || out.paths.programDir() != dir + "/")
        out.problem = "无法写入文件夹 " + folder;
    return out;
}

SyncPaths defaultSyncPaths(const platform::Environment& env) {
    SyncPaths out;
    const std::string self = platform::runningProgramFile();
    const std::string dir = platform::parentDir(self);
    if (dir.empty() || !out.paths.fillPaths(dir == "/" ? "/qorvel-wnl" : dir + "/qorvel-wnl", env))
        out.problem = "找不到数据文件夹（请用 --data 指定）";
    return out;
}

}  // namespace cli
