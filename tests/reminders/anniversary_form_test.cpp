// The anniversary editor's checks, the row it stores, and its list lines.
#include "reminders/anniversary_form.h"

#include <gtest/gtest.h>

#include "store/data_store.h"
#include "tests/store/store_fixture.h"

namespace {

using reminders::AnniversaryForm;

// StoreTest supplies paths_ and open(), which reads the same database that saveAnniversary writes.
class AnniversaryFormTest : public testsupport::StoreTest {};

// Each form breaks one rule: no type, a title of whitespace only, a leap month on a Gregorian
// date, a day the month lacks or month 13, and 31 days of warning.
TEST_F(AnniversaryFormTest, RefusesWhatCannotBeStored) {
    struct Case {
        AnniversaryForm form;
        const char* text;
    } cases[] = {
        {{0, "生日", true, 8, 15, false, 0}, "请选择纪念日类型"},
        {{1, "  \n", true, 8, 15, false, 0}, "请输入纪念日标题"},
        {{1, "x", false, 2, 3, true, 0}, "公历日期没有闰月"},
        {{1, "x", false, 4, 31, false, 0}, "没有这个日期"},
        {{1, "x", true, 8, 31, false, 0}, "没有这个日期"},
        {{1, "x", true, 13, 1, false, 0}, "没有这个日期"},
        {{1, "x", true, 8, 15, false, 31}, "提前天数应为 0-30"},
    };
    for (const Case& c : cases) {
        const auto out = reminders::saveAnniversary(c.form, paths_);
        EXPECT_FALSE(out.saved) << c.text;
        EXPECT_EQ(out.text, c.text);
    }
    // None of the refused forms may leave a row behind.
    EXPECT_TRUE(open().listAnniversaries()->empty());
}

TEST_F(AnniversaryFormTest, StoresTheRowAndListsIt) {
    // The form's booleans for lunar and leap month are stored as 1 and 0, and the new row gets id
    // 1, as the comparison on record fields shows.
    const auto out = reminders::saveAnniversary({1, "奶奶生日", true, 4, 1, true, 3}, paths_);
    EXPECT_TRUE(out.saved);
    EXPECT_EQ(out.text, "纪念日已保存");
    EXPECT_TRUE(reminders::saveAnniversary({2, "结婚", false, 2, 29, false, 0}, paths_).saved);
    const auto rows = open().listAnniversaries();
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0], (store::AnniversaryRecord{1, 1, "奶奶生日", 1, 4, 1, 1, 3}));
    EXPECT_EQ(reminders::anniversaryLine((*rows)[0]), "农历闰四月初一  奶奶生日（生日，提前3天）");
    EXPECT_EQ(reminders::anniversaryLine((*rows)[1]), "2月29日  结婚（纪念日）");
}

}  // namespace
