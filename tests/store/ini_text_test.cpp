// The INI reading and the trim that online.ini, desktop entries and note texts share.
#include "platform/ini_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/text_trim.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Copies each entry iniSection yields for the section into a key/value pair, keeping order and
// duplicates, so a whole expected list compares with one EXPECT_EQ.
Pairs read(std::string_view text, std::string_view section) {
    Pairs out;
    for (const platform::IniValue& v : platform::iniSection(text, section))
        out.emplace_back(v.key, v.value);
    return out;
}

// Each case is read for the section "hosts". Key and value lose the blanks around them. Only the
// first '=' splits a line. Comment lines and lines without '=' are skipped. A section written
// twice gives both of its blocks in file order.
TEST(IniSection, ReadsTheLinesOfTheNamedSectionOnly) {
    struct Case {
        const char* name;
        std::string text;
        Pairs expected;
    };
    const std::vector<Case> cases = {
        {"blanks around key and value, CR LF",
         "[hosts]\r\n  update \t=  http://h/u \r\n",
         {{"update", "http://h/u"}}},
        {"last line without a line break", "[hosts]\na=1", {{"a", "1"}}},
        {"value keeps its own '='", "[hosts]\nurl=http://h/?a=b\n", {{"url", "http://h/?a=b"}}},
        {"empty value", "[hosts]\nguide=\n", {{"guide", ""}}},
        {"comments and lines without '='", "[hosts]\n; a=1\n# b=2\nnothing\n\nc=3\n", {{"c", "3"}}},
        {"other sections left out", "a=0\n[other]\na=1\n[hosts]\na=2\n[more]\na=3\n", {{"a", "2"}}},
        {"a section written twice, in order",
         "[hosts]\na=1\n[x]\nb=2\n[hosts]\na=3\n",
         {{"a", "1"}, {"a", "3"}}},
        {"header trimmed, name exact",
         "  [hosts]  \na=1\n[ hosts ]\nb=2\n[Hosts]\nc=3\n",
         {{"a", "1"}}},
        {"unclosed header ends the section", "[hosts]\na=1\n[hosts\nb=2\n", {{"a", "1"}}},
        {"no section at all", "", {}},
    };
    // The case name goes into the failure message, so a failing row can be told apart inside the
    // single loop.
    for (const Case& c : cases) EXPECT_EQ(read(c.text, "hosts"), c.expected) << c.name;
}

// A header name is matched with its inner spaces as written, so "Desktop Action a" is a different
// section and its Name is left out.
TEST(IniSection, SectionNamesMayHoldSpaces) {
    EXPECT_EQ(read("[Desktop Entry]\nName=x\n[Desktop Action a]\nName=y\n", "Desktop Entry"),
              (Pairs{{"Name", "x"}}));
}

// trim cuts only the characters it is given. With " " alone, "  a b \t " keeps "a b \t": the final
// space is cut, the tab stops the scan, and a tab at either end is never removed.
TEST(Trim, CutsOnlyTheGivenBlanksAtEitherEnd) {
    struct Case {
        std::string_view text;
        std::string_view blanks;
        std::string_view expected;
    };
    const std::vector<Case> cases = {
        {" \t a b \r\n", platform::kBlanks, "a b"},
        {"\r\n\t ", platform::kBlanks, ""},
        {"", platform::kBlanks, ""},
        {"  a b \t ", " ", "a b \t"},
        {"\ta\t", " ", "\ta\t"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::trim(c.text, c.blanks), c.expected) << c.text;
    // The static_assert shows that trim works in a constant expression and that its default blanks
    // cover the spaces here.
    static_assert(platform::trim("  x  ") == "x");
}

}  // namespace
