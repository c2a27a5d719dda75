// The pages as the main window hosts them: page slots, page buttons, the settings page's
// signals, the data window's hand-back to the desk, and the next reminder armed at creation.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

#include "calpage/widgets/calendar_page.h"
#include "notes/widgets/note_page.h"
#include "notes/widgets/note_window.h"
#include "quickdesk/widgets/desk_page.h"
#include "reminders/widgets/reminder_page.h"
#include "reminders/widgets/reminder_popup.h"
#include "shell/main_window.h"
#include "shell/sync_controller.h"
#include "store/widgets/data_management_window.h"
#include "store/widgets/settings_page.h"
#include "tests/pages/page_fixture.h"
#include "ui/animation_box.h"
#include "ui/picture_button.h"

namespace {

class NoIcons final : public quickdesk::IconSource {
public:
    [[nodiscard]] QImage iconFor(const QString&, const QString& target) const override {
        QImage img(32, 32, QImage::Format_ARGB32);
        img.fill(QColor::fromHsv(int(qHash(target) % 360), 200, 200));
        return img;
    }
    // The launchers' programs are not installed here; the wiring is what is tested.
    [[nodiscard]] bool canStart(const QString&) const override { return true; }
};

class ShellWiringTest : public pagetest::PageTest {
protected:
    // A window with an empty desk and no online timers.
    [[nodiscard]] shell::ShellOptions quietOptions() const {
        shell::ShellOptions o;
        o.deskFolders = QStringList{};
        o.deskIcons = &icons_;
        o.startOnline = false;
        return o;
    }
    // A reminder at 10:00, saved through its page, whose timer the window must arm.
    void saveRentReminderAtTen() {
        reminders::ReminderPage page(context_);
        page.kindBox()->setCurrentIndex(2);
        page.contentBox()->setPlainText(QStringLiteral("交房租"));
        page.hourBox()->setCurrentIndex(10);
        page.minuteBox()->setCurrentIndex(0);
        page.save();
        page.alarm().txTime().stop();
    }
    NoIcons icons_;
};

TEST_F(ShellWiringTest, PageButtonsShowThePagesAndTheDataWindowReloadsTheDesk) {
    NoIcons icons;
    const QString desktop = QString::fromStdString(root() + "/home/Desktop");
    for (const char* name : {"a", "b", "c"})
        pagetest::writeFile(
            desktop + "/" + name + ".desktop",
            QByteArray("[Desktop Entry]\nType=Application\nExec=/usr/bin/") + name + "\n");
    {
        shell::ShellOptions options;
        options.deskFolders = QStringList{desktop};
        options.deskIcons = &icons;
        options.startOnline = false;
        shell::MainWindow w(context_, options);
        w.show();
        struct {
            quickdesk::DeskPage* desk;
            store::SettingsPage* settings;
        } p{w.deskBox(), w.settingsPage()};
        EXPECT_EQ(w.pageContainer(shell::kReminderPage), w.reminderPage());
        EXPECT_EQ(w.pageContainer(shell::kSettingsPage), w.settingsPage());
        EXPECT_EQ(w.pageContainer(shell::kNotesPage), w.notePage());

        w.button("desk_Button")->click();
        EXPECT_EQ(w.currentPage(), shell::kDeskPage);
        EXPECT_EQ(w.pageContainer(shell::kDeskPage), p.desk);
        EXPECT_EQ(p.desk->iconView()->count(), 3);
        EXPECT_FALSE(w.button("desk_Button")->isEnabled());

        w.button("tx_Button")->click();
        EXPECT_EQ(w.currentPage(), shell::kReminderPage);
        w.button("bq_Button")->click();
        EXPECT_EQ(w.currentPage(), shell::kNotesPage);

        w.button("SetSysButton")->click();
        EXPECT_EQ(w.currentPage(), shell::kSettingsPage);
        p.settings->save();
        // The saved message is read first; then the calendar comes back.
        EXPECT_EQ(w.currentPage(), shell::kSettingsPage);
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.currentPage() == shell::kCalendarPage; }));

        emit w.dataManagementRequested();
        auto* dm =
            qobject_cast<store::DataManagementWindow*>(context_.windows.first("dataBaseWindows"));
        ASSERT_NE(dm, nullptr);
        dm->setAsker([](const QString&, const QString&) { return true; });
        dm->deskTable()->setCurrentRow(1);
        dm->deleteSelected();
        EXPECT_EQ(w.currentPage(), shell::kDeskPage);
        EXPECT_EQ(p.desk->iconView()->count(), 2);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ShellWiringTest, SavingTheSettingsRestylesTheOpenNoteWindow) {
    context_.settings.bqcolour = 0x0000FF;  // red
    {
        shell::ShellOptions options;
        options.startOnline = false;
        shell::MainWindow w(context_, options);
        notes::NotePage* page = w.notePage();
        page->textBox()->setPlainText(QStringLiteral("开会"));
        page->postNowButton()->click();
        notes::NoteWindow* note = page->poster().noteWindow();
        ASSERT_NE(note, nullptr);
        ASSERT_EQ(note->box()->colour(note->textObject()), QColor(255, 0, 0));

        w.settingsPage()->picker(10)->pick(QColor(0, 0, 255));  // the note text colour
        w.settingsPage()->save();
        EXPECT_EQ(context_.settings.bqcolour, 0xFF0000u);
        EXPECT_EQ(note->box()->colour(note->textObject()), QColor(0, 0, 255));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The clock stands on 12 May: an anniversary of the 13th, told a day ahead, pops up under its
// own title; once acknowledged it stays quiet for the rest of the day, also in a new run, and
// speaks again on its day.
TEST_F(ShellWiringTest, AnAcknowledgedAnniversaryDoesNotPopUpAgainThatDay) {
    store::AnniversaryRecord a;
    a.jntype = 2;
    a.jntitle = "结婚纪念日";
    a.jnlunar = 0;
    a.jnmonth = 5;
    a.jnday = 13;
    a.jnahead = 1;
    ASSERT_EQ(open().insertAnniversary(a), 1);
    const auto popupOf = [&] {
        return qobject_cast<reminders::ReminderPopup*>(
            context_.windows.first("anniversaryWindows"));
    };
    {
        shell::MainWindow w(context_, quietOptions());
        reminders::ReminderPopup* popup = popupOf();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->box()->text(popup->titleObject()), "纪念日提醒");
        EXPECT_EQ(popup->windowTitle(), "纪念日提醒");
        EXPECT_TRUE(popup->textBox()->toPlainText().contains("结婚纪念日"));
        EXPECT_EQ(popup->dueObject(), -1);  // an anniversary has no due minute
        // Put off, it comes back; acknowledged, it is remembered.
        popup->laterMenu()->actions()[0]->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(popupOf(), nullptr);
        ASSERT_TRUE(w.anniversaryLaterTimer().isActive());
        EXPECT_EQ(w.anniversaryLaterTimer().interval(), 5 * 60000);
        w.anniversaryLaterTimer().start(0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return popupOf() != nullptr; }));
        popupOf()->confirmButton()->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    {
        shell::MainWindow w(context_, quietOptions());
        EXPECT_EQ(popupOf(), nullptr);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    clock_.advanceSeconds(std::int64_t{24} * 3600);
    {
        shell::MainWindow w(context_, quietOptions());
        ASSERT_NE(popupOf(), nullptr);
        EXPECT_TRUE(popupOf()->textBox()->toPlainText().contains("今天是结婚纪念日"));
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ShellWiringTest, TheNextReminderIsArmedWhenTheWindowIsCreated) {
    saveRentReminderAtTen();
    {
        shell::MainWindow w(context_, quietOptions());
        ASSERT_TRUE(w.reminderAlarm().txTime().isActive());
        EXPECT_EQ(w.reminderAlarm().txTime().interval(), 30 * 60 * 1000);  // 09:30 to 10:00
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ShellWiringTest, OnlyTheCalendarIsMadeAtStartTheTimersFollowAndTheRestWaitToBeOpened) {
    saveRentReminderAtTen();
    // Shown, the reminder timers and the notes to post start right after the first paint; a
    // panel that starts hidden gets them a moment later all the same. No page but the
    // calendar is made for them.
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        shell::MainWindow w(context_, quietOptions());
        for (int page = 0; page < shell::kPageCount; ++page)
            EXPECT_EQ(w.pageMade(page), page == shell::kCalendarPage) << page;
        if (shown) w.show();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return w.findChild<reminders::ReminderAlarm*>() &&
                       w.findChild<notes::NotePoster*>();
            },
            5000));
        // Today's reminder was armed at start, not by a test asking for it.
        EXPECT_TRUE(w.findChild<reminders::ReminderAlarm*>()->txTime().isActive());
        EXPECT_TRUE(w.findChild<notes::NotePoster*>()->postingTimer().isActive());
        for (int page = 0; page < shell::kPageCount; ++page)
            EXPECT_EQ(w.pageMade(page), page == shell::kCalendarPage) << page;

        // Opened later, the reminder page works with the alarm already running.
        EXPECT_EQ(&w.reminderPage()->alarm(), w.findChild<reminders::ReminderAlarm*>());
        EXPECT_EQ(&w.notePage()->poster(), w.findChild<notes::NotePoster*>());

        // The page button makes the settings page, in its slot, wired like the others.
        w.button("SetSysButton")->click();
        ASSERT_TRUE(w.pageMade(shell::kSettingsPage));
        EXPECT_EQ(w.currentPage(), shell::kSettingsPage);
        EXPECT_EQ(w.pageContainer(shell::kSettingsPage), w.settingsPage());
        emit w.settingsPage()->finished();
        EXPECT_EQ(w.currentPage(), shell::kCalendarPage);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ShellWiringTest, ASyncThatBroughtChangesReloadsTheReminderTimerAndTheDataWindow) {
    {
        shell::MainWindow w(context_, quietOptions());
        ASSERT_NE(w.sync(), nullptr);
        EXPECT_FALSE(w.reminderAlarm().txTime().isActive());
        w.openDataManagement();
        auto* dm = qobject_cast<store::DataManagementWindow*>(
            context_.windows.first(QStringLiteral("dataBaseWindows")));
        ASSERT_NE(dm, nullptr);
        dm->selectTab(store::DataTab::Reminders);
        EXPECT_EQ(dm->reminderTable()->topLevelItemCount(), 0);

        // What a pass writes: a reminder due at 10:00 today (the clock says 09:30).
        store::DataStore db = open();
        ASSERT_GT(
            db.insertReminder({0, 2, "从服务器来的提醒", 20240512, 20240512100000, 20240513, 0}),
            0);
        emit w.sync()->dataChanged();
        EXPECT_EQ(dm->reminderTable()->topLevelItemCount(), 1);
        ASSERT_TRUE(w.reminderAlarm().txTime().isActive());
        EXPECT_EQ(w.reminderAlarm().txTime().interval(), 30 * 60 * 1000);
        dm->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
