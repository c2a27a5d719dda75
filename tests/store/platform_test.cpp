// The platform layer under the store: the autostart entry, the single-instance lock and
// the choice of the program folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/autostart.h"
#include "platform/instance_lock.h"
#include "platform/program_location.h"
#include "tests/store/test_support.h"

namespace {

using testsupport::TempDir;

// Reads the whole file as raw bytes; for a missing file the stream yields nothing and the result
// is an empty string.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The entry goes under XDG_CONFIG_HOME only when that is an absolute path. A relative value falls
// back to $HOME/.config, and with neither home nor config home the path is empty.
TEST(Autostart, EntryFolderFollowsXdgConfigHomeElseHome) {
    struct Case {
        platform::Environment env;
        std::string expected;
    };
    // Each Environment is {home, data home, config home}; only the first and third matter for the
    // entry path.
    const Case cases[] = {
        {{"/home/u", "", "/cfg"}, "/cfg/autostart/Qorvel万年历.desktop"},
        {{"/home/u", "", ""}, "/home/u/.config/autostart/Qorvel万年历.desktop"},
        {{"/home/u", "", "relative/cfg"}, "/home/u/.config/autostart/Qorvel万年历.desktop"},
        {{"", "", ""}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::startupShortcutPath(c.env), c.expected) << c.env.xdgConfigHome;
}

TEST(Autostart, EnsureCreatesOnceAndRemoveDeletes) {
    TempDir tmp;
    const platform::Environment env{tmp.path(), "", tmp.path() + "/cfg"};
    std::filesystem::create_directories(tmp.path() + "/cfg");
    EXPECT_FALSE(platform::startupShortcutExists(env));

    // cfg exists but cfg/autostart does not, so ensureStartupShortcut must create the autostart
    // folder before writing the entry.
    ASSERT_TRUE(platform::ensureStartupShortcut("/opt/qorvel/qorvel-wnl", env));
    ASSERT_TRUE(platform::startupShortcutExists(env));
    // The text written now is the reference that the rewrites below are compared against byte for
    // byte.
    const std::string entry = readAll(platform::startupShortcutPath(env));
    EXPECT_NE(entry.find("[Desktop Entry]\n"), std::string::npos);
    // Exec holds the target in double quotes, built as desktopExecValue shows below.
    EXPECT_NE(entry.find("\nExec=\"/opt/qorvel/qorvel-wnl\"\n"), std::string::npos);

    EXPECT_NE(entry.find("\nIcon=qorvel-wnl\n"), std::string::npos);

    // The same entry again: the file is not rewritten.
    const auto written = std::filesystem::last_write_time(platform::startupShortcutPath(env));
    // Moving the write time back an hour makes any rewrite visible: if ensure wrote the file
    // again, the time would no longer match the moved value.
    std::filesystem::last_write_time(platform::startupShortcutPath(env),
                                     written - std::chrono::hours(1));
    ASSERT_TRUE(platform::ensureStartupShortcut("/opt/qorvel/qorvel-wnl", env));
    EXPECT_EQ(std::filesystem::last_write_time(platform::startupShortcutPath(env)),
              written - std::chrono::hours(1));

    // One left by an older copy elsewhere, or in an older layout, now starts this one.
    for (const std::string& old :
         {platform::startupEntryText("/home/u/Downloads/qorvel-wnl"),
          std::string("[Desktop Entry]\nType=Application\nName=Qorvel万年历\n"
                      "Exec=\"/opt/qorvel/qorvel-wnl\"\nTerminal=false\n")}) {
        // Each stale entry is put in place: one starts another target, one lacks the Icon line.
        // ensureStartupShortcut must bring each back to exactly the reference text, so it compares
        // the file's content, not just whether the file exists.
        std::ofstream(platform::startupShortcutPath(env), std::ios::trunc) << old;
        ASSERT_TRUE(platform::ensureStartupShortcut("/opt/qorvel/qorvel-wnl", env));
        EXPECT_EQ(readAll(platform::startupShortcutPath(env)), entry);
    }

    // Removal succeeds, and startupShortcutExists then reports no entry.
    EXPECT_TRUE(platform::removeStartupShortcut(env));
    EXPECT_FALSE(platform::startupShortcutExists(env));
    // Removing when no entry exists still reports success, so callers need not check first.
    EXPECT_TRUE(platform::removeStartupShortcut(env));  // nothing left to remove
}

// A link left where the temporary entry goes (by another user of a shared folder, say) is
// replaced, never written through: the file it points at keeps its bytes.
TEST(Autostart, ALinkInPlaceOfTheTemporaryEntryIsNotFollowed) {
    TempDir tmp;
    const platform::Environment env{tmp.path(), "", tmp.path() + "/cfg"};
    std::filesystem::create_directories(tmp.path() + "/cfg/autostart");
    const std::string victim = tmp.path() + "/victim";
    std::ofstream(victim) << "keep me";
    // The entry is first written under the ".part" name, which here already holds a link to
    // another file.
    std::filesystem::create_symlink(victim, platform::startupShortcutPath(env) + ".part");

    ASSERT_TRUE(platform::ensureStartupShortcut("/opt/qorvel/qorvel-wnl", env));
    // The link's target keeps its bytes, so the temporary file was replaced rather than opened
    // through the link.
    EXPECT_EQ(readAll(victim), "keep me");
    // The final entry is a regular file holding a desktop entry, not the link renamed into place.
    EXPECT_FALSE(std::filesystem::is_symlink(platform::startupShortcutPath(env)));
    EXPECT_NE(readAll(platform::startupShortcutPath(env)).find("[Desktop Entry]"),
              std::string::npos);
}

// Each case starts with no configuration folder at all, so ensure has to create the whole chain
// down to autostart.
TEST(Autostart, MissingConfigurationFoldersAreCreated) {
    struct Case {
        const char* name;
        std::string xdgConfigHome;  // under the temporary folder; "" for $HOME/.config
    };
    const Case cases[] = {
        {"fresh home without .config", ""},
        {"XDG_CONFIG_HOME not created yet", "/xdg/config"},
    };
    for (const Case& c : cases) {
        TempDir tmp;
        const platform::Environment env{
            tmp.path(), "", c.xdgConfigHome.empty() ? "" : tmp.path() + c.xdgConfigHome};
        EXPECT_TRUE(platform::ensureStartupShortcut("/opt/qorvel/qorvel-wnl", env)) << c.name;
        EXPECT_TRUE(platform::startupShortcutExists(env)) << c.name;
    }
}

TEST(Autostart, NothingHappensWithoutAHomeFolder) {
    TempDir tmp;
    const platform::Environment env{tmp.path() + "/no-such-home", "", ""};
    // With the home folder missing, ensure fails instead of creating it.
    EXPECT_FALSE(platform::ensureStartupShortcut("/opt/qorvel/qorvel-wnl", env));
    EXPECT_FALSE(std::filesystem::exists(tmp.path() + "/no-such-home"));
}

TEST(Autostart, ExecValueQuotesWhatTheEntryFormatWouldReadAsSyntax) {
    struct Case {
        std::string path;
        std::string exec;
    };
    const Case cases[] = {
        {"/opt/q/wnl", R"("/opt/q/wnl")"},
        {"/opt/my programs/wnl", R"("/opt/my programs/wnl")"},
        {R"(/opt/a"b)", R"("/opt/a\\"b")"},
        {"/opt/$HOME/`id`", R"("/opt/\\$HOME/\\`id\\`")"},
        {R"(/opt/back\slash)", R"("/opt/back\\\\slash")"},
        {"/opt/100%/wnl", R"("/opt/100%%/wnl")"},
        {"/opt/中文/wnl", R"("/opt/中文/wnl")"},
        {"/opt/new\nline", ""},
        {std::string("/opt/t\tab"), ""},
    };
    // The raw strings hold exactly the characters written to the file, so the backslash counts can
    // be read off directly.
    for (const Case& c : cases) EXPECT_EQ(platform::desktopExecValue(c.path), c.exec) << c.path;
}

TEST(Autostart, TargetWithALineBreakIsRefusedRatherThanWritten) {
    TempDir tmp;
    const platform::Environment env{tmp.path(), "", ""};
    std::filesystem::create_directories(tmp.path() + "/.config");
    // A newline in the target would start a new line inside the entry, so ensure refuses the
    // target and leaves no entry file.
    EXPECT_FALSE(platform::ensureStartupShortcut("/opt/x\nExec=/bin/evil", env));
    EXPECT_FALSE(platform::startupShortcutExists(env));
}

TEST(InstanceLock, SecondHolderFailsUntilTheFirstLetsGo) {
    TempDir tmp;
    const std::string login = tmp.path() + "/login.txt";
    platform::InstanceLock first;
    // Acquiring creates login.txt when it is missing.
    ASSERT_EQ(first.tryAcquire(login), platform::LockResult::Acquired);
    EXPECT_TRUE(std::filesystem::exists(login));

    platform::InstanceLock second;
    // A lock held elsewhere is an expected outcome, not an error: held() stays false and error()
    // stays empty.
    EXPECT_EQ(second.tryAcquire(login), platform::LockResult::HeldElsewhere);
    EXPECT_FALSE(second.held());
    EXPECT_EQ(second.error(), "");

    // After the first holder releases, the same second object can try again and succeed.
    first.release();
    EXPECT_EQ(second.tryAcquire(login), platform::LockResult::Acquired);
}

TEST(InstanceLock, LockIsHeldForTheObjectsLifetime) {
    TempDir tmp;
    const std::string login = tmp.path() + "/login.txt";
    {
        platform::InstanceLock scoped;
        ASSERT_EQ(scoped.tryAcquire(login), platform::LockResult::Acquired);
        // The lock moves to another object without being released: the probe still finds it held.
        platform::InstanceLock moved = std::move(scoped);
        platform::InstanceLock probe;
        EXPECT_EQ(probe.tryAcquire(login), platform::LockResult::HeldElsewhere);
    }
    // Leaving the scope destroyed both scoped and moved, and the lock is free again.
    platform::InstanceLock after;
    EXPECT_EQ(after.tryAcquire(login), platform::LockResult::Acquired);
}

// Anything but a regular file (or a missing one) is unusable, never "already running", and
// is neither followed nor emptied.
TEST(InstanceLock, OnlyARegularFileServes) {
    struct Case {
        const char* name;
        const char* at;  // the lock file, under the temporary folder
        // make builds the obstacle at the lock path; other is a separate file whose contents must
        // survive every case.
        void (*make)(const std::string& login, const std::string& other);
        const char* reason;
    };
    const Case cases[] = {
        {"missing folder", "/missing-folder/login.txt",
         [](const std::string&, const std::string&) {}, "No such file"},
        {"symbolic link to a file", "/login.txt",
         [](const std::string& login, const std::string& other) {
             std::filesystem::create_symlink(other, login);
         },
         "symbolic link"},
        {"dangling symbolic link", "/login.txt",
         [](const std::string& login, const std::string& other) {
             std::filesystem::create_symlink(other + ".absent", login);
         },
         "symbolic link"},
        {"directory", "/login.txt",
         [](const std::string& login, const std::string&) {
             std::filesystem::create_directory(login);
         },
         "Is a directory"},
        {"named pipe", "/login.txt",
         [](const std::string& login, const std::string&) {
             ASSERT_EQ(::mkfifo(login.c_str(), 0600), 0);
         },
         "not a regular file"},
    };
    // Each case gets its own temporary folder, so one obstacle cannot affect the next case.
    for (const Case& c : cases) {
        TempDir tmp;
        const std::string other = tmp.path() + "/precious.txt";
        {
            std::ofstream keep(other);
            keep << "keep me";
        }
        const std::string login = tmp.path() + c.at;
        // The lambdas without captures turn into the plain function pointer that make holds.
        c.make(login, other);
        platform::InstanceLock lock;
        EXPECT_EQ(lock.tryAcquire(login), platform::LockResult::Unusable) << c.name;
        EXPECT_FALSE(lock.held()) << c.name;
        // error() must contain the cause given as reason; the full message is printed on failure.
        EXPECT_NE(lock.error().find(c.reason), std::string::npos) << c.name << ": " << lock.error();
        // precious.txt keeps its bytes, so no link was followed and nothing was truncated.
        EXPECT_EQ(readAll(other), "keep me") << c.name;
    }
}

// As with the autostart folder, an absolute XDG_DATA_HOME wins, a relative one falls back to
// $HOME/.local/share, and with no home the result is empty; a found folder ends in a slash.
TEST(ProgramLocation, UserDataFolderFollowsXdgDataHomeElseHome) {
    struct Case {
        platform::Environment env;
        std::string expected;
    };
    const Case cases[] = {
        {{"/home/u", "/data", ""}, "/data/qorvel-wnl/"},
        {{"/home/u", "", ""}, "/home/u/.local/share/qorvel-wnl/"},
        {{"/home/u", "rel", ""}, "/home/u/.local/share/qorvel-wnl/"},
        {{"", "", ""}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::userDataDir(c.env), c.expected) << c.env.xdgDataHome;
}

TEST(ProgramLocation, OnlyABuildTreeAPortableCopyOrAnExistingDatabaseKeepsDataBesideTheProgram) {
    struct Case {
        const char* file;  // made beside the program; "" for none
        bool beside;
    };
    // data/ exists in every case, yet only CMakeCache.txt, the portable marker or data/wnl.sdb
    // keep the data beside the program; another database name does not.
    const Case cases[] = {
        {"", false},  // e.g. a binary run from ~/Downloads
        {"CMakeCache.txt", true},
        {platform::kPortableMarker, true},
        {"data/wnl.sdb", true},
        {"data/other.sdb", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir tmp;
        const std::string bin = tmp.path() + "/bin";
        std::filesystem::create_directories(bin + "/data");
        // *c.file is false for the empty string, so the first case creates no file.
        if (*c.file) testsupport::writeFile(bin + "/" + c.file, "");
        const platform::Environment env = testsupport::environmentIn(tmp.path());
        EXPECT_EQ(platform::programBaseDir(bin + "/qorvel-wnl", env),
                  c.beside ? bin + "/" : tmp.path() + "/home/.local/share/qorvel-wnl/");
    }
}

TEST(ProgramLocation, ReadOnlyProgramFolderFallsBackToTheUserDataFolder) {
    TempDir tmp;
    tmp.openToAll();
    const std::string bin = tmp.path() + "/bin";
    const std::string data = tmp.path() + "/xdg-data";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(data);
    ::chmod(bin.c_str(), 0555);
    ::chmod(data.c_str(), 0777);
    const platform::Environment env{tmp.path() + "/home", data, ""};
    // Running unprivileged lets the 0555 mode really stop writes. programBaseDir then falls back
    // and creates the per-user folder, which the isDirectory check confirms.
    EXPECT_TRUE(testsupport::runUnprivileged([&] {
        return platform::programBaseDir(bin + "/qorvel-wnl", env) == data + "/qorvel-wnl/" &&
               platform::isDirectory(data + "/qorvel-wnl");
    }));
}

// A missing program folder falls back like an unwritable one. With an empty environment there is
// no fallback left and the result is empty.
TEST(ProgramLocation, MissingProgramFolderFallsBackAndNoFolderAtAllFails) {
    TempDir tmp;
    const platform::Environment env{tmp.path() + "/home", "", ""};
    EXPECT_EQ(platform::programBaseDir(tmp.path() + "/gone/wnl", env),
              tmp.path() + "/home/.local/share/qorvel-wnl/");
    EXPECT_EQ(platform::programBaseDir(tmp.path() + "/gone/wnl", platform::Environment{}), "");
}

}  // namespace
