// Which program a stored target runs, asked by each of its readers: the launch, the folder to
// open, the icon and the name the add action gives it must all read the target alike.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "quickdesk/launch_plan.h"
#include "quickdesk/quick_desk.h"

namespace quickdesk {
namespace {

// Builds a temporary folder with executables bin/tool, bin/my tool and bin/setup.exe, a plain
// notes.txt and an empty My Folder. PATH points at that bin folder for the length of each test.
class StoredTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("bin")));
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("My Folder")));
        file("bin/tool", true);
        file("bin/my tool", true);
        file("bin/setup.exe", true);
        file("notes.txt", false);
        // PATH is saved here and restored in TearDown, so other tests see the original search
        // path.
        savedPath_ = qgetenv("PATH");
        qputenv("PATH", at("@/bin").toLocal8Bit());
    }
    void TearDown() override { qputenv("PATH", savedPath_); }

    void file(const QString& name, bool executable) {
        QFile f(dir_.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        // Only the owner's execute bit is added. notes.txt stays non-executable, which is why it
        // is opened rather than run.
        if (executable) f.setPermissions(f.permissions() | QFile::ExeOwner);
    }
    // "@" stands for the fixture's folder.
    [[nodiscard]] QString at(QString text) const {
        // Replaces every @, so the cases can be written before the temporary folder's name is
        // known.
        return text.replace(QLatin1Char('@'), dir_.path());
    }
    [[nodiscard]] QStringList at(QStringList texts) const {
        for (QString& t : texts) t = at(t);
        return texts;
    }

    QTemporaryDir dir_;
    QByteArray savedPath_;
};

TEST_F(StoredTargetTest, EveryReaderFindsTheSameProgram) {
    using K = LaunchPlan::Kind;
    struct Case {
        const char* what;
        QString target;
        K kind;
        QString program;  // what runs (RunProgram) or opens (OpenWithDefault); "" for nothing
        QStringList arguments;
        QString folder;  // "打开文件位置"
        QString name;    // the add action's item name
    };
    // An existing executable is run, and an existing non-executable file or folder is opened with
    // the default application. A bare command is looked up on PATH, quoted words keep their
    // spaces, and setup.exe is named setup. A target that fails to resolve runs nothing but still
    // gets a name from its last path word.
    const Case cases[] = {
        {"a program", "@/bin/tool", K::RunProgram, "@/bin/tool", {}, "@/bin", "tool"},
        {"a document", "@/notes.txt", K::OpenWithDefault, "@/notes.txt", {}, "@", "notes.txt"},
        {"a folder", "@/My Folder", K::OpenWithDefault, "@/My Folder", {}, "@", "My Folder"},
        {"a program whose path has a space",
         "@/bin/my tool",
         K::RunProgram,
         "@/bin/my tool",
         {},
         "@/bin",
         "my tool"},
        {"a command on PATH",
         "tool --x \"a b\"",
         K::RunProgram,
         "@/bin/tool",
         {"--x", "a b"},
         "@/bin",
         "tool"},
        {"a quoted program",
         "\"@/bin/my tool\" -v",
         K::RunProgram,
         "@/bin/my tool",
         {"-v"},
         "@/bin",
         "my tool"},
        {"a Windows-style name",
         "setup.exe /S",
         K::RunProgram,
         "@/bin/setup.exe",
         {"/S"},
         "@/bin",
         "setup"},
        // Nothing runs in these; the name still comes from what the target spells.
        {"a command not on PATH", "missing --x", K::Nothing, "", {}, "", "missing"},
        {"a relative path", "bin/tool", K::Nothing, "", {}, "", "tool"},
        {"a program that is gone", "@/gone/prog -v", K::Nothing, "", {}, "", "prog"},
        {"an unterminated quote", "\"@/bin/tool", K::Nothing, "", {}, "", "tool"},
        {"nothing", "", K::Nothing, "", {}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString target = at(c.target);
        // Four readers are asked about the same target, and each must agree with the one expected
        // program.
        const LaunchPlan plan = planLaunch(target);
        EXPECT_EQ(plan.kind, c.kind);
        // For OpenWithDefault the thing opened is in plan.path. For the other kinds the program is
        // in plan.program, which is empty for Nothing.
        EXPECT_EQ(plan.kind == K::OpenWithDefault ? plan.path : plan.program, at(c.program));
        EXPECT_EQ(plan.arguments, c.arguments);
        EXPECT_EQ(programOfTarget(target), at(c.program));
        EXPECT_EQ(folderOfTarget(target), at(c.folder));
        EXPECT_EQ(programName(target), c.name);
    }
}

}  // namespace
}  // namespace quickdesk
