// The anniversary editor as the reminder page opens it: a saved row, the list, the delete,
// and the signal the main window reloads its marks on.
#include "reminders/widgets/anniversary_editor.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "reminders/widgets/reminder_page.h"
#include "tests/pages/page_fixture.h"
#include "ui/picture_button.h"

namespace {

using reminders::AnniversaryEditor;

class AnniversaryEditorTest : public pagetest::PageTest {};

TEST_F(AnniversaryEditorTest, TheReminderPageOpensOneEditorThatSavesAndDeletes) {
    reminders::ReminderPage page(context_);
    int changed = 0;
    QObject::connect(&page, &reminders::ReminderPage::anniversariesChanged, [&] { ++changed; });
    page.anniversaryButton()->click();
    auto* editor =
        qobject_cast<AnniversaryEditor*>(context_.windows.first(QStringLiteral("jinianriWindows")));
    ASSERT_TRUE(editor);
    page.anniversaryButton()->click();  // the same window again
    EXPECT_EQ(context_.windows.first(QStringLiteral("jinianriWindows")), editor);

    // Without a kind nothing is stored.
    editor->titleBox()->setText(QStringLiteral("奶奶生日"));
    editor->save();
    EXPECT_EQ(editor->statusText(), QStringLiteral("请选择纪念日类型"));
    EXPECT_EQ(scalar("select count(*) from jinianritable"), 0);

    editor->kindBox()->setCurrentIndex(1);
    editor->monthBox()->setValue(8);
    editor->dayBox()->setValue(15);
    editor->aheadBox()->setValue(3);
    editor->save();
    EXPECT_EQ(editor->statusText(), QStringLiteral("纪念日已保存"));
    EXPECT_EQ(changed, 1);
    ASSERT_EQ(editor->list()->count(), 1);
    // The list says when it comes next (the clock stands on 2024-05-12).
    EXPECT_EQ(
        editor->list()->item(0)->text(),
        QStringLiteral("农历八月十五  奶奶生日（生日，提前3天）  下次 2024-09-17，还有128天"));
    EXPECT_EQ(scalar("select count(*) from jinianritable where jnlunar=1 and jnmonth=8 and "
                     "jnday=15 and jnahead=3 and jntype=1"),
              1);

    // Gregorian: day 31 allowed, no leap month.
    editor->leapBox()->setChecked(true);
    editor->gregorianButton()->setChecked(true);
    EXPECT_FALSE(editor->leapBox()->isChecked());
    EXPECT_FALSE(editor->leapBox()->isEnabled());
    EXPECT_EQ(editor->dayBox()->maximum(), 31);

    editor->list()->setCurrentRow(0);
    editor->deleteSelected();
    EXPECT_EQ(editor->list()->count(), 0);
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(scalar("select count(*) from jinianritable"), 0);
    editor->deleteSelected();
    EXPECT_EQ(editor->statusText(), QStringLiteral("请先选择要删除的纪念日"));
    editor->close();
}

// The editor shows an anniversary; another process (a terminal sync) deletes it and a new one
// takes its freed id. The delete leaves the newcomer alone, says so and shows the list anew.
TEST_F(AnniversaryEditorTest, AStaleRowIsNeverDeleted) {
    {
        store::DataStore db = open();
        ASSERT_EQ(db.insertAnniversary({0, 1, "奶奶生日", 1, 8, 15, 0, 3}), 1);
    }
    AnniversaryEditor editor(context_);
    ASSERT_EQ(editor.list()->count(), 1);
    editor.list()->setCurrentRow(0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        store::DataStore db(context_.paths);
        const bool done = db.openDatabase() && db.deleteAnniversary(1) == 1 &&
                          db.insertAnniversary({0, 2, "结婚纪念日", 0, 10, 2, 0, 0}) == 1;
        ::_exit(done ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(scalar("select count(*) from jinianritable where id=1 and jntitle='结婚纪念日'"), 1);

    editor.deleteSelected();
    EXPECT_EQ(editor.statusText(), QStringLiteral("该记录已被修改，已刷新"));
    EXPECT_EQ(scalar("select count(*) from jinianritable where id=1 and jntitle='结婚纪念日'"), 1);
    ASSERT_EQ(editor.list()->count(), 1);
    EXPECT_TRUE(editor.list()->item(0)->text().contains(QStringLiteral("结婚纪念日")));

    // Another change underneath: the list follows unasked.
    {
        store::DataStore db = open();
        ASSERT_EQ(db.insertAnniversary({0, 1, "妈妈生日", 1, 3, 3, 0, 0}), 1);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor.list()->count() == 2; }, 5000));
}

}  // namespace
