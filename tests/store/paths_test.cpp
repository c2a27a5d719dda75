// fillPaths: the seven paths and the data folder it creates.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/program_location.h"
#include "store/app_paths.h"
#include "tests/store/test_support.h"

namespace {

using testsupport::TempDir;

// The empty marker file beside the program makes fillPaths keep every path in the program's own
// folder and create data/ there.
TEST(AppPaths, SevenPathsDeriveFromAPortableProgramFolder) {
    TempDir tmp;
    testsupport::writeFile(tmp.path() + "/" + platform::kPortableMarker, "");
    store::AppPaths paths;
    ASSERT_TRUE(
        paths.fillPaths(tmp.path() + "/qorvel-wnl", testsupport::environmentIn(tmp.path())));
    const std::string dir = tmp.path() + "/";
    EXPECT_EQ(paths.programDir(), dir);
    EXPECT_EQ(paths.dataDir(), dir + "data/");
    EXPECT_EQ(paths.databasePath(), dir + "data/wnl.sdb");
    EXPECT_EQ(paths.deployIniPath(), dir + "deploy.ini");
    EXPECT_EQ(paths.programPath(), tmp.path() + "/qorvel-wnl");
    EXPECT_EQ(paths.programFileName(), "qorvel-wnl");
    EXPECT_EQ(paths.loginTxtPath(), dir + "login.txt");
    EXPECT_TRUE(std::filesystem::is_directory(dir + "data"));
}

// fillPaths must not clear a data folder that already exists; the file placed in it beforehand is
// checked afterwards.
TEST(AppPaths, ExistingDataFolderIsLeftAsItIs) {
    TempDir tmp;
    testsupport::writeFile(tmp.path() + "/" + platform::kPortableMarker, "");
    std::filesystem::create_directories(tmp.path() + "/data");
    testsupport::writeFile(tmp.path() + "/data/keep.txt", "kept");
    store::AppPaths paths;
    ASSERT_TRUE(
        paths.fillPaths(tmp.path() + "/qorvel-wnl", testsupport::environmentIn(tmp.path())));
    EXPECT_TRUE(std::filesystem::exists(tmp.path() + "/data/keep.txt"));
}

// bin is made read-only (0555) and the check runs unprivileged, so nothing can be written beside
// the program. The base then moves to the XDG data folder, while programPath still names the
// binary in bin.
TEST(AppPaths, InstalledProgramKeepsItsDataInTheUserFolderButStartsItself) {
    TempDir tmp;
    tmp.openToAll();
    const std::string bin = tmp.path() + "/usr-bin";
    const std::string xdg = tmp.path() + "/xdg";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(xdg);
    ::chmod(bin.c_str(), 0555);
    ::chmod(xdg.c_str(), 0777);
    // The fields are home, data home and config home in that order; the data home here is xdg.
    const platform::Environment env{tmp.path() + "/home", xdg, ""};
    EXPECT_TRUE(testsupport::runUnprivileged([&] {
        store::AppPaths paths;
        const std::string base = xdg + "/qorvel-wnl/";
        return paths.fillPaths(bin + "/qorvel-wnl", env) && paths.programDir() == base &&
               paths.databasePath() == base + "data/wnl.sdb" &&
               paths.loginTxtPath() == base + "login.txt" &&
               paths.programPath() == bin + "/qorvel-wnl" &&
               std::filesystem::is_directory(base + "data");
    }));
}

// The program folder is missing and the environment is empty, so there is nowhere to keep data.
// fillPaths fails and leaves databasePath empty, yet programPath is still filled from its
// argument.
TEST(AppPaths, NoUsableFolderLeavesTheDatabasePathEmpty) {
    TempDir tmp;
    store::AppPaths paths;
    EXPECT_FALSE(paths.fillPaths(tmp.path() + "/gone/qorvel-wnl", platform::Environment{}));
    EXPECT_EQ(paths.databasePath(), "");
    EXPECT_EQ(paths.programPath(), tmp.path() + "/gone/qorvel-wnl");
}

}  // namespace
