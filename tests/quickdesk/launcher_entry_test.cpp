/*
 * Tests how .desktop launcher files are read. targetOfExec strips field codes from an Exec value
 * but keeps its quoting, and splitExec turns that back into separate words. parseLauncher reads
 * only the [Desktop Entry] group and prefers a Chinese Name to the plain one. launcherName takes
 * the file name without its suffix.
 */
#include "quickdesk/launcher_entry.h"

#include <gtest/gtest.h>

namespace quickdesk {
namespace {

struct ExecCase {
    const char* exec;
    const char* target;
};

TEST(LauncherTarget, FieldCodesAreRemovedAndQuotingKept) {
    // %% becomes a single %, and a code joined to a word, as in --file=%f, leaves the word's
    // prefix. An unterminated quote empties the whole target.
    const ExecCase cases[] = {
        {"firefox %u", "firefox"},
        {"gimp-2.10 %U", "gimp-2.10"},
        {"/usr/bin/app --new-window %F", "/usr/bin/app --new-window"},
        {"app %i %c %k", "app"},
        {"app --file=%f", "app --file="},
        {"app 100%%", "app 100%"},
        {"\"/opt/My App/run\" --x %f", "\"/opt/My App/run\" --x"},
        {"env LANG=C prog", "env LANG=C prog"},
        {"%U", ""},
        {"", ""},
        {"\"unterminated %f", ""},
    };
    for (const ExecCase& c : cases) EXPECT_EQ(targetOfExec(c.exec), c.target) << c.exec;
}

TEST(LauncherTarget, QuotedArgumentsSplitBackToTheSameWords) {
    std::vector<std::string> args;
    // After splitting, the escaped quotes lose their backslashes and \$HOME becomes the literal
    // text $HOME, not an expanded variable.
    ASSERT_TRUE(splitExec(targetOfExec(R"("/opt/My App/run" "a \"b\" \$HOME" %f)"), args));
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[0], "/opt/My App/run");
    EXPECT_EQ(args[1], "a \"b\" $HOME");
}

TEST(LauncherParse, ReadsOnlyTheDesktopEntryGroup) {
    // The CRLF line end is accepted and \s becomes a space. Icon[zh_CN] is passed over for the
    // plain Icon key, and the later [Desktop Action New] group does not override Exec or Icon.
    const LauncherEntry e = parseLauncher(
        "# comment\n[Desktop Entry]\r\nType=Application\nName=编辑器\nExec=editor\\s2 %F\n"
        "Icon[zh_CN]=other\nIcon=accessories-text-editor\n\n[Desktop Action New]\nExec=editor "
        "--new\nIcon=x\n");
    EXPECT_TRUE(e.isApplication());
    EXPECT_EQ(e.exec, "editor 2 %F");
    EXPECT_EQ(e.icon, "accessories-text-editor");
}

TEST(LauncherParse, TheChineseNameComesFirstThenTheGeneralOne) {
    struct Case {
        const char* keys;
        const char* name;
    };
    // zh_CN beats zh, and zh beats the plain Name. Other locales are ignored, and an empty zh_CN
    // value falls back to Name.
    const Case cases[] = {
        {"Name=Calculator\nName[zh]=計算機\nName[zh_CN]=计算器\n", "计算器"},
        {"Name[zh]=計算機\nName=Calculator\nName[de]=Rechner\n", "計算機"},
        {"Name=Calculator\nName[fr]=Calculatrice\n", "Calculator"},
        {"Name[zh_CN]=\nName=Calculator\n", "Calculator"},
        {"", ""},
    };
    for (const Case& c : cases) {
        // Each case ends with an action group that has its own Name[zh_CN], and that name must
        // never be taken.
        const std::string text = std::string("[Desktop Entry]\nType=Application\n") + c.keys +
                                 "Exec=calc\n[Desktop Action x]\nName[zh_CN]=别的\n";
        const LauncherEntry e = parseLauncher(text);
        EXPECT_EQ(e.name, c.name) << c.keys;
    }
}

TEST(LauncherParse, LinksHiddenEntriesAndOtherTextAreNotApplications) {
    EXPECT_FALSE(
        parseLauncher("[Desktop Entry]\nType=Link\nURL=https://example.org\n").isApplication());
    EXPECT_FALSE(
        parseLauncher("[Desktop Entry]\nType=Application\nExec=a\nHidden=true\n").isApplication());
    // Keys that come before any [Desktop Entry] header do not count.
    EXPECT_FALSE(parseLauncher("Type=Application\nExec=a\n").isApplication());
    EXPECT_FALSE(parseLauncher("").isApplication());
}

TEST(LauncherName, IsTheFileNameWithoutItsSuffix) {
    EXPECT_EQ(launcherName("文本编辑器.desktop"), "文本编辑器");
    EXPECT_EQ(launcherName("a.b.desktop"), "a.b");
    // A file named only .desktop keeps its whole name instead of becoming empty.
    EXPECT_EQ(launcherName(".desktop"), ".desktop");
}

}  // namespace
}  // namespace quickdesk
