/*
 * Tests the data-management window against a real store. Desk items with their packed icon list,
 * reminders, notes and anniversaries are seeded through DataStore, and then the window is built on
 * the shared context. Questions go to a replaced asker and file dialogs to a replaced picker, so
 * every button can be clicked without a dialog. The checks compare the status text, the row counts
 * in the tables, and the deskpic bytes held both in context_.settings and in the stored settings.
 * Some tests fork a second process with its own connection to change rows under an open window,
 * then check that a stale selection is refused and the list reloads.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QMessageBox>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "quickdesk/icon_list.h"
#include "store/widgets/data_management_window.h"
#include "tests/pages/page_fixture.h"
#include "ui/picture_button.h"

namespace store {
namespace {

// Hues step by 67 degrees modulo 360, so items 0 to 4 get hues 0, 67, 134, 201 and 268. The centre
// pixel of an icon therefore tells which item it was drawn for.
QColor colourOf(int i) { return QColor::fromHsv((i * 67) % 360, 220, 220); }

class DataManagementTest : public pagetest::PageTest {
protected:
    // `n` desk items, item i with an icon of colour i, stored as the quick desktop stores them.
    void deskItems(int n) {
        // The list grows across the loop, and each insert passes the bytes of every icon appended
        // so far, so after item i it holds i+1 images in item order.
        quickdesk::IconList icons;
        store::DataStore db = open();
        for (int i = 0; i < n; ++i) {
            QImage img(32, 32, QImage::Format_ARGB32);
            img.fill(colourOf(i));
            icons.append(img);
            store::DeskItem item{0, "程序" + std::to_string(i), "/usr/bin/p" + std::to_string(i)};
            ASSERT_EQ(db.addDeskItemWithIcons(item, icons.toBytes()), 1);
        }
        // The in-memory settings get the same final bytes, so the window starts with icons that
        // match the stored rows.
        context_.settings.deskpic = icons.toBytes();
    }
    // Reminder i gets type i%4+1, so the third one (i=2) has type 3. Its content carries a
    // full-width apostrophe, which the list must show as stored.
    void reminders(int n) {
        store::DataStore db = open();
        for (int i = 0; i < n; ++i)
            db.insertReminder({0, int16_t(i % 4 + 1), "提醒＇" + std::to_string(i), 20240512,
                               20240512100000, 20240520, 0});
    }
    // Timestamps one second apart give later notes a later time, which the Notes test relies on to
    // find the newest row first.
    void notes(int n) {
        store::DataStore db = open();
        for (int i = 0; i < n; ++i)
            db.insertNote({0, "便签＇" + std::to_string(i), 20240512090000 + i, 0, 0});
    }
    // The table name is pasted into the SQL unquoted, so only the fixed table names used in these
    // tests are passed.
    int count(const char* table) {
        return int(scalar(std::string("select count(*) from ") + table));
    }

    // Every question is answered with `answer`; the questions asked are kept.
    void answer(DataManagementWindow& w, bool yes) {
        // Each question is recorded as "title|text", the form the tests compare against, and gets
        // the fixed answer.
        w.setAsker([this, yes](const QString& text, const QString& title) {
            asked << title + "|" + text;
            return yes;
        });
    }
    QStringList asked;
};

TEST_F(DataManagementTest, OpensOnTheDeskTabWithEveryItemAndItsIcon) {
    deskItems(3);
    DataManagementWindow w(context_);
    EXPECT_EQ(w.size(), QSize(560, 400));
    EXPECT_EQ(w.currentTab(), DataTab::Desk);
    EXPECT_EQ(w.tabs()->tabText(0), "桌面管理");
    EXPECT_EQ(w.tabs()->tabText(2), "便签管理");
    ASSERT_EQ(w.deskTable()->count(), 3);
    EXPECT_EQ(w.deskTable()->item(2)->text(), "程序2");
    EXPECT_EQ(w.deskTable()->item(2)->icon().pixmap(32, 32).toImage().pixel(16, 16),
              colourOf(2).rgba());
    EXPECT_TRUE(w.deleteButton()->isEnabled());
    EXPECT_EQ(w.closeButton()->toolTip(), "关闭");
    EXPECT_EQ(w.reminderTable()->headerItem()->text(1), "内容");
    // The content column takes what the other columns leave of 552. For reminders they are
    // 50+40+60+60+60 = 270, so it is 282; for notes they are 50+60+40+60 = 210, so it is 342.
    EXPECT_EQ(w.reminderTable()->columnWidth(1), 552 - 270);
    EXPECT_EQ(w.noteTable()->columnWidth(1), 552 - 210);
}

// Only a note exists and the window opens on the empty desk tab. Both buttons follow the list of
// the current tab, so they are enabled only after switching to Notes.
TEST_F(DataManagementTest, AnEmptyListDisablesBothButtons) {
    notes(1);
    DataManagementWindow w(context_);
    EXPECT_FALSE(w.deleteButton()->isEnabled());
    EXPECT_FALSE(w.clearButton()->isEnabled());
    w.selectTab(DataTab::Notes);
    EXPECT_TRUE(w.deleteButton()->isEnabled());
    EXPECT_TRUE(w.clearButton()->isEnabled());
}

// Removing row 2 of 5 must keep rows and icons in the order 0, 1, 3, 4. A shifted icon list would
// show as a colour mismatch at the centre pixel.
TEST_F(DataManagementTest, DeletingTheThirdOfFiveDeskItemsRemovesExactlyItsIcon) {
    deskItems(5);
    DataManagementWindow w(context_);
    int deskChanged = 0;
    QObject::connect(&w, &DataManagementWindow::deskChanged, [&] { ++deskChanged; });
    answer(w, true);
    w.deskTable()->setCurrentRow(2);
    w.deleteButton()->click();
    EXPECT_EQ(asked, QStringList{"是否删除快捷桌面图标？|是否删除当前选定的快捷桌面图标吗？\n"
                                 "这里不实际删除您桌面上的图标以及源程序文件!"});
    EXPECT_EQ(w.statusText(), "删除快捷桌面图标成功");
    EXPECT_EQ(deskChanged, 1);
    const int kept[] = {0, 1, 3, 4};
    quickdesk::IconList stored;
    ASSERT_TRUE(quickdesk::IconList::fromBytes(storedSettings().deskpic, stored));
    // The saved bytes and the in-memory settings must agree after the delete.
    EXPECT_EQ(storedSettings().deskpic, context_.settings.deskpic);
    store::DeskItemLists rows = open().loadDeskItems();
    ASSERT_EQ(rows.names.size(), 4u);
    ASSERT_EQ(stored.size(), 4);
    ASSERT_EQ(w.deskTable()->count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows.names[size_t(i)], "程序" + std::to_string(kept[i]));
        EXPECT_EQ(stored.image(i).pixel(16, 16), colourOf(kept[i]).rgba()) << i;
        EXPECT_EQ(w.deskTable()->item(i)->icon().pixmap(32, 32).toImage().pixel(16, 16),
                  colourOf(kept[i]).rgba());
    }
}

// The trigger aborts every update of deskpic, so saving the shortened icon list fails. The row
// must then stay too, and both copies of the icon bytes must be left unchanged.
TEST_F(DataManagementTest, ADeleteThatTheDatabaseRefusesKeepsRowAndIcon) {
    deskItems(2);
    exec(
        "CREATE TRIGGER refuse BEFORE UPDATE OF deskpic ON systable BEGIN SELECT RAISE(ABORT, "
        "'refused'); END");
    const std::vector<uint8_t> before = context_.settings.deskpic;
    DataManagementWindow w(context_);
    answer(w, true);
    w.deskTable()->setCurrentRow(0);
    w.deleteButton()->click();
    EXPECT_EQ(w.statusText(), "删除快捷桌面图标失败");
    EXPECT_EQ(count("desktable"), 2);
    EXPECT_EQ(context_.settings.deskpic, before);
    EXPECT_EQ(storedSettings().deskpic, before);
}

// With no row selected on any tab, no question is asked and no table loses a row.
TEST_F(DataManagementTest, DeleteWithNothingSelectedRemovesNothingAndSaysSo) {
    deskItems(2);
    reminders(2);
    notes(2);
    DataManagementWindow w(context_);
    answer(w, true);
    for (DataTab tab : {DataTab::Desk, DataTab::Reminders, DataTab::Notes}) {
        w.selectTab(tab);
        w.deleteButton()->click();
        EXPECT_EQ(w.statusText(), "请先选择要删除的条目");
    }
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(count("desktable"), 2);
    EXPECT_EQ(count("tixingtable"), 2);
    EXPECT_EQ(count("bianqiantable"), 2);
    EXPECT_EQ(quickdesk::IconList::fromBytesOrEmpty(storedSettings().deskpic).size(), 2);
}

// Each tab asks once for delete and once for clear, so 3 tabs give 6 questions. Answering no
// leaves the status empty and emits no deskChanged.
TEST_F(DataManagementTest, AnsweringNoChangesNothing) {
    deskItems(2);
    reminders(2);
    notes(2);
    DataManagementWindow w(context_);
    int deskChanged = 0;
    QObject::connect(&w, &DataManagementWindow::deskChanged, [&] { ++deskChanged; });
    answer(w, false);
    for (DataTab tab : {DataTab::Desk, DataTab::Reminders, DataTab::Notes}) {
        w.selectTab(tab);
        if (tab == DataTab::Desk)
            w.deskTable()->setCurrentRow(0);
        else if (tab == DataTab::Reminders)
            w.reminderTable()->setCurrentItem(w.reminderTable()->topLevelItem(0));
        else
            w.noteTable()->setCurrentItem(w.noteTable()->topLevelItem(0));
        w.deleteButton()->click();
        w.clearButton()->click();
    }
    EXPECT_EQ(asked.size(), 6);
    EXPECT_EQ(w.statusText(), "");
    EXPECT_EQ(deskChanged, 0);
    EXPECT_EQ(count("desktable"), 2);
    EXPECT_EQ(count("tixingtable"), 2);
    EXPECT_EQ(count("bianqiantable"), 2);
    EXPECT_EQ(storedSettings().deskpic, context_.settings.deskpic);
}

// The three reminders get ids 1 to 3 in insert order, and the list shows the highest id first.
TEST_F(DataManagementTest, RemindersAreListedDeletedAndCleared) {
    reminders(3);
    DataManagementWindow w(context_);
    answer(w, true);
    w.selectTab(DataTab::Reminders);
    ASSERT_EQ(w.reminderTable()->topLevelItemCount(), 3);
    QTreeWidgetItem* newest = w.reminderTable()->topLevelItem(0);  // newest first
    EXPECT_EQ(newest->text(0), "3");
    EXPECT_EQ(newest->text(1), "[商务]提醒＇2");
    EXPECT_EQ(newest->text(2), "未处理");
    // Dates read as dates, not as the stored digits.
    EXPECT_EQ(newest->text(3), "2024-05-12");
    EXPECT_EQ(newest->text(4), "2024-05-12 10:00");
    // Row 1 of the newest-first list is id 2, which is the row the count below checks has gone.
    w.reminderTable()->setCurrentItem(w.reminderTable()->topLevelItem(1));
    w.deleteButton()->click();
    EXPECT_EQ(asked.last(), "是否删除提醒|是否删除当前选定的提醒吗？");
    EXPECT_EQ(w.statusText(), "删除当前提醒成功");
    EXPECT_EQ(scalar("select count(*) from tixingtable where id=2"), 0);
    EXPECT_EQ(w.reminderTable()->topLevelItemCount(), 2);

    // After clear empties the list, both buttons go disabled, as they do for an empty list on
    // opening.
    w.clearButton()->click();
    EXPECT_EQ(asked.last(), "清空提醒吗|确定清空当前全部提醒吗?");
    EXPECT_EQ(w.statusText(), "清空提醒成功");
    EXPECT_EQ(count("tixingtable"), 0);
    EXPECT_EQ(w.reminderTable()->topLevelItemCount(), 0);
    EXPECT_FALSE(w.deleteButton()->isEnabled());
    EXPECT_FALSE(w.clearButton()->isEnabled());
}

// 数据管理 shows 提醒2 (id 3); a terminal sync removes it, and the next brings another item
// that gets the freed id 3. Deleting the stale row must leave that item alone, say so and
// show the list as it now is; without a click, the list reloads by itself.
TEST_F(DataManagementTest, AStaleRowIsNeverActedOn) {
    // Reminder ids 1 to 3 follow insert order, so the top row shown is id 3.
    reminders(3);
    DataManagementWindow w(context_);
    answer(w, true);
    w.selectTab(DataTab::Reminders);
    ASSERT_EQ(w.reminderTable()->topLevelItem(0)->text(0), "3");
    w.reminderTable()->setCurrentItem(w.reminderTable()->topLevelItem(0));

    // The other process, with its own connection, as qorvel-cal sync would run.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child opens its own DataStore on the same paths. It uses _exit so that the parent's
    // destructors and exit handlers do not run in the forked copy. The exit status is 0 only if
    // the open, the delete and the insert all succeeded.
    if (child == 0) {
        store::DataStore db(context_.paths);
        const bool done =
            db.openDatabase() && db.deleteReminder(3) == 1 &&
            db.insertReminder({0, 2, "别人的提醒", 20250101, 20250101080000, 20250102, 0}) == 1;
        ::_exit(done ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(status, 0);
    // The newcomer reused id 3, so a delete by id alone would remove it.
    ASSERT_EQ(scalar("select count(*) from tixingtable where id=3 and txcontent='别人的提醒'"), 1);

    // The window sees that its selected row no longer matches the store. It keeps all 3 rows, and
    // the list now shows the newcomer under its type label.
    w.deleteButton()->click();
    EXPECT_EQ(w.statusText(), "该记录已被修改，已刷新");
    EXPECT_EQ(count("tixingtable"), 3);
    EXPECT_EQ(scalar("select count(*) from tixingtable where id=3 and txcontent='别人的提醒'"), 1);
    EXPECT_EQ(w.reminderTable()->findItems("[事务]别人的提醒", Qt::MatchExactly, 1).size(), 1);

    // Another change underneath: the list follows within a second or two, unasked.
    {
        store::DataStore db = open();
        // No button is clicked after this insert. qWaitFor processes events for up to 5000 ms, so
        // the fourth row can only come from the window reloading by itself.
        ASSERT_EQ(db.insertReminder({0, 1, "又一个", 20250101, 20250101080000, 20250102, 0}), 1);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.reminderTable()->topLevelItemCount() == 4; }, 5000));
}

// "未…" and "2026…" once stood in the status and date columns: every column but the text
// is at least as wide as its header and its cells need, and never narrower than designed.
TEST_F(DataManagementTest, StatusAndDateColumnsShowTheirTextWhole) {
    reminders(2);
    notes(2);
    // Note 1 gets a posted time, so the posted-time column has text whose width is checked.
    open().markNotePosted({1, "", 0, 1, 20240512110000});
    DataManagementWindow w(context_);
    w.show();
    struct Case {
        DataTab tab;
        QTreeWidget* table;
        int textColumn;
        QList<int> designed;
    };
    // The total is recomputed from the shown content column plus the 270 the other reminder
    // columns take, so the designed widths do not depend on the window's exact frame.
    const int list = w.reminderTable()->columnWidth(1) + 270;  // the content column takes the rest
    const Case cases[] = {
        {DataTab::Reminders, w.reminderTable(), 1, {50, list - 270, 40, 60, 60, 60}},
        {DataTab::Notes, w.noteTable(), 1, {50, list - 210, 60, 40, 60}},
    };
    for (const Case& c : cases) {
        w.selectTab(c.tab);
        QApplication::processEvents();
        ASSERT_GT(c.table->topLevelItemCount(), 0);
        for (int col = 0; col < c.designed.size(); ++col) {
            SCOPED_TRACE(c.table->headerItem()->text(col).toStdString());
            EXPECT_GE(c.table->columnWidth(col), c.designed[col]);
            // The text column is exempt from the fit checks because it takes the remaining width
            // and may elide.
            if (col == c.textColumn) continue;
            EXPECT_GE(c.table->columnWidth(col), c.table->header()->sectionSizeHint(col));
            // The text plus the margins a view draws around it.
            const int margins =
                2 * (c.table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
            for (int row = 0; row < c.table->topLevelItemCount(); ++row) {
                const QString text = c.table->topLevelItem(row)->text(col);
                EXPECT_GE(c.table->columnWidth(col),
                          c.table->fontMetrics().horizontalAdvance(text) + margins)
                    << text.toStdString();
            }
        }
    }
}

TEST_F(DataManagementTest, NotesAreListedDeletedAndCleared) {
    notes(2);
    // Only note 1 is posted, so note 2 (later time, unposted) lists first with an empty
    // posted-time cell.
    open().markNotePosted({1, "", 0, 1, 20240512110000});
    DataManagementWindow w(context_);
    answer(w, true);
    w.selectTab(DataTab::Notes);
    ASSERT_EQ(w.noteTable()->topLevelItemCount(), 2);
    QTreeWidgetItem* waiting = w.noteTable()->topLevelItem(0);  // the later one first
    EXPECT_EQ(waiting->text(1), "便签＇1");
    EXPECT_EQ(waiting->text(3), "未贴出");
    EXPECT_EQ(waiting->text(4), "");
    EXPECT_EQ(w.noteTable()->topLevelItem(1)->text(3), "已贴出");
    EXPECT_EQ(w.noteTable()->topLevelItem(1)->text(4), "2024年5月12日11时");

    w.noteTable()->setCurrentItem(waiting);
    w.deleteButton()->click();
    EXPECT_EQ(asked.last(), "是否删除便签|是否删除当前选定的便签吗?");
    EXPECT_EQ(w.statusText(), "删除当前便签成功");
    EXPECT_EQ(count("bianqiantable"), 1);
    w.clearButton()->click();
    EXPECT_EQ(asked.last(), "清空便签吗|确定清空当前全部便签吗?");
    EXPECT_EQ(w.statusText(), "清空便签成功");
    EXPECT_EQ(count("bianqiantable"), 0);
}

TEST_F(DataManagementTest, ClearingTheDeskEmptiesRowsAndIconsTogether) {
    deskItems(3);
    // The test checks that opcount stays at 1, so clearing the desk leaves this counter alone.
    context_.settings.opcount = 1;
    DataManagementWindow w(context_);
    int deskChanged = 0;
    QObject::connect(&w, &DataManagementWindow::deskChanged, [&] { ++deskChanged; });
    answer(w, true);
    w.clearButton()->click();
    EXPECT_EQ(asked.last(), "清空全部图标|确定清空当前快捷桌面全部图标吗？");
    EXPECT_EQ(w.statusText(), "清空快捷桌面成功");
    EXPECT_EQ(count("desktable"), 0);
    EXPECT_TRUE(storedSettings().deskpic.empty());
    EXPECT_TRUE(context_.settings.deskpic.empty());
    EXPECT_EQ(w.deskTable()->count(), 0);
    EXPECT_EQ(deskChanged, 1);
    EXPECT_EQ(context_.settings.opcount, 1);
}

// Three reminders and one anniversary go out and come back in as 4 events. Importing the same file
// again finds all 4 unchanged.
TEST_F(DataManagementTest, CalendarFileExportThenImportTakesEverythingBack) {
    reminders(3);
    ASSERT_EQ(open().insertAnniversary({0, 1, "奶奶生日", 1, 8, 15, 0, 3}), 1);
    context_.today = {2025, 6, 1};
    const QString file = dir_.path() + "/out.ics";
    DataManagementWindow w(context_);
    // The picker also checks that export asks for a save dialog and import for an open dialog.
    w.setFilePicker([&](bool save) {
        EXPECT_TRUE(save);
        return file;  // NOLINT(performance-no-automatic-move): captured, not local
    });
    w.exportButton()->click();
    EXPECT_EQ(w.statusText(), "已导出 3 个提醒、1 个纪念日");
    ASSERT_TRUE(QFile::exists(file));
    // After the export, only the target file is left and no ".part" file remains.
    EXPECT_FALSE(QFile::exists(file + ".part"));

    // Into an empty database: the same rows come back.
    exec("delete from tixingtable");
    exec("delete from jinianritable");
    w.setFilePicker([&](bool save) {
        EXPECT_FALSE(save);
        return file;  // NOLINT(performance-no-automatic-move): captured, not local
    });
    w.importButton()->click();
    // The import report opens as a non-modal box holding the same details the window keeps, and
    // the window switches to the Reminders tab.
    EXPECT_EQ(w.statusText(), "导入 4 个、更新 0 个、未变 0 个，跳过 0 个事件");
    auto* report = w.findChild<QMessageBox*>(QStringLiteral("importReport"));
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->isVisible());
    EXPECT_FALSE(report->isModal());
    EXPECT_EQ(report->detailedText(), w.importDetails());
    EXPECT_EQ(w.currentTab(), DataTab::Reminders);
    EXPECT_EQ(w.reminderTable()->topLevelItemCount(), 3);
    EXPECT_EQ(count("tixingtable"), 3);
    EXPECT_EQ(scalar("select count(*) from tixingtable where txcontent='提醒＇1' and "
                     "txtodate=20240512100000 and txenddate=20240520 and txwdate=20240512"),
              1);
    EXPECT_EQ(scalar("select count(*) from jinianritable where jntitle='奶奶生日' and jnlunar=1 "
                     "and jnmonth=8 and jnday=15 and jnahead=3"),
              1);

    // The same file again: nothing doubles, nothing changes.
    w.importButton()->click();
    EXPECT_EQ(w.statusText(), "导入 0 个、更新 0 个、未变 4 个，跳过 0 个事件");
    EXPECT_EQ(count("tixingtable"), 3);
    EXPECT_EQ(count("jinianritable"), 1);
}

// The RSCALE switch: off by default, writes the rule only when on, and is remembered by the
// next window.
// A stored date that no year has (30 February, as a hand-edited database may hold) cannot go
// into the file; the status counts only what went in and names what did not.
TEST_F(DataManagementTest, TheExportCountsOnlyTheAnniversariesItWrote) {
    {
        store::DataStore db = open();
        ASSERT_EQ(db.insertAnniversary({0, 2, "结婚纪念", 0, 10, 1, 0, 0}), 1);
        ASSERT_EQ(db.insertAnniversary({0, 2, "二月三十", 0, 2, 30, 0, 0}), 1);
    }
    context_.today = {2025, 6, 1};
    DataManagementWindow w(context_);
    const QString file = dir_.path() + "/out.ics";
    // NOLINTNEXTLINE(performance-no-automatic-move): captured, not local
    w.setFilePicker([&](bool) { return file; });
    // 10 October exists in every year but 30 February in none. Only one anniversary is written, so
    // the status counts 1 and the file holds exactly one VEVENT.
    w.exportButton()->click();
    EXPECT_EQ(w.statusText().toStdString(),
              "已导出 0 个提醒、1 个纪念日，1 个纪念日的日期无法推算，未导出");
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll().count("BEGIN:VEVENT"), 1);
}

TEST_F(DataManagementTest, TheRscaleSwitchChoosesTheLunarFormAndIsRemembered) {
    ASSERT_EQ(open().insertAnniversary({0, 1, "奶奶生日", 1, 8, 15, 0, 3}), 1);
    context_.today = {2025, 6, 1};
    const QString file = dir_.path() + "/out.ics";
    auto exported = [&](DataManagementWindow& w) {
        // NOLINTNEXTLINE(performance-no-automatic-move): captured, not local
        w.setFilePicker([&](bool) { return file; });
        w.exportButton()->click();
        QFile in(file);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        return in.readAll();
    };
    {
        DataManagementWindow w(context_);
        EXPECT_FALSE(w.rscaleBox()->isChecked());
        EXPECT_TRUE(w.rscaleBox()->toolTip().contains("RSCALE=CHINESE"));
        // With the switch off, the lunar anniversary is written without any RSCALE rule. Clicking
        // the box turns the switch on, and the next export writes the Chinese-calendar yearly rule
        // for month 8, day 15.
        EXPECT_FALSE(exported(w).contains("RSCALE"));
        w.rscaleBox()->click();
        EXPECT_TRUE(
            exported(w).contains("RRULE:RSCALE=CHINESE;FREQ=YEARLY;BYMONTH=8;BYMONTHDAY=15"));
    }
    {
        // A new window on the same context opens checked, so the choice outlives the window.
        // Unchecking it here makes the third window open unchecked again.
        DataManagementWindow w(context_);
        EXPECT_TRUE(w.rscaleBox()->isChecked());
        w.rscaleBox()->click();
    }
    DataManagementWindow w(context_);
    EXPECT_FALSE(w.rscaleBox()->isChecked());
    EXPECT_FALSE(exported(w).contains("RSCALE"));
}

TEST_F(DataManagementTest, ABrokenCalendarFileImportsNothing) {
    reminders(1);
    DataManagementWindow w(context_);
    const QString file = dir_.path() + "/bad.ics";
    struct Case {
        QByteArray bytes;
        const char* status;
    } cases[] = {
        {"not a calendar", "没有导入：这不是 iCalendar 日历文件（第 1 行）"},
        {QByteArray(9 << 20, 'A'), "没有导入：文件太大（最多 8 MB）"},
        {"BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n", "文件中没有可导入的事件"},
    };
    for (const Case& c : cases) {
        pagetest::writeFile(file, c.bytes);
        // NOLINTNEXTLINE(performance-no-automatic-move): captured, not local
        w.setFilePicker([&](bool) { return file; });
        w.importButton()->click();
        EXPECT_EQ(w.statusText(), QString::fromUtf8(c.status));
        EXPECT_EQ(count("tixingtable"), 1);
    }
    // A FIFO and a link to /dev/zero are refused at once; a blocked read would trip the alarm.
    const QString fifo = dir_.path() + "/pipe.ics", zero = dir_.path() + "/zero.ics";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(zero).constData()), 0);
    for (const QString& path : {fifo, zero}) {
        w.setFilePicker([&](bool) { return path; });
        ::alarm(20);
        w.importButton()->click();
        ::alarm(0);
        EXPECT_EQ(w.statusText(), "没有导入：这不是普通文件（管道、设备或链接不会被读取）");
    }
    // Cancelled dialogs do nothing.
    w.setFilePicker([](bool) { return QString(); });
    w.importButton()->click();
    w.exportButton()->click();
    EXPECT_EQ(count("tixingtable"), 1);
}

}  // namespace
}  // namespace store
