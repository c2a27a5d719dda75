// The pages plugged into the real main window the way the shell is asked to do it, so the
// hand-over (page slots, page buttons, signals) is known to work before the shell takes it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>

#include "calpage/widgets/calendar_page.h"
#include "notes/widgets/note_page.h"
#include "quickdesk/desk_page.h"
#include "reminders/widgets/reminder_page.h"
#include "shell/main_window.h"
#include "store/widgets/data_management_window.h"
#include "store/widgets/settings_page.h"
#include "tests/pages/page_fixture.h"
#include "ui/picture_button.h"

namespace {

struct Pages {
    quickdesk::DeskPage* desk = nullptr;
    reminders::ReminderPage* reminders = nullptr;
    settingspage::SettingsPage* settings = nullptr;
    notes::NotePage* notes = nullptr;
};

// The wiring the main window's creation needs, in the order of its steps.
Pages installPages(shell::MainWindow& w, ui::AppContext& context, quickdesk::DeskPage* desk) {
    Pages p;
    p.desk = desk;
    w.setPageContent(shell::kDeskPage, p.desk);
    QObject::connect(w.button("desk_Button"), &QAbstractButton::clicked, p.desk, &quickdesk::DeskPage::showDesk);

    p.reminders = new reminders::ReminderPage(context);
    w.setPageContent(shell::kReminderPage, p.reminders);

    p.settings = new settingspage::SettingsPage(context);
    w.setPageContent(shell::kSettingsPage, p.settings);
    QObject::connect(w.button("SetSysButton"), &QAbstractButton::clicked, p.settings,
                     &settingspage::SettingsPage::showPage);
    QObject::connect(p.settings, &settingspage::SettingsPage::todayColoursChanged, w.calendarPage(),
                     &calpage::CalendarPage::applySettingsColours);
    QObject::connect(p.settings, &settingspage::SettingsPage::finished, &w,
                     [&w] { w.selectPage(shell::kCalendarPage); });

    p.notes = new notes::NotePage(context);
    w.setPageContent(shell::kNotesPage, p.notes);

    p.reminders->scheduleNextReminder();

    QObject::connect(&w, &shell::MainWindow::dataManagementRequested, &w, [&w, &context, desk = p.desk] {
        auto* dm = qobject_cast<datamanage::DataManagementWindow*>(context.windows.first("dataBaseWindows"));
        if (!dm) {
            dm = new datamanage::DataManagementWindow(context);
            context.windows.add(QStringLiteral("dataBaseWindows"), dm);
            QObject::connect(dm, &datamanage::DataManagementWindow::deskChanged, &w, [&w, desk] {
                w.selectPage(shell::kDeskPage);
                desk->showDesk();
            });
        }
        dm->show();
        dm->raise();
        dm->activateWindow();
    });
    return p;
}

class NoIcons final : public quickdesk::IconSource {
public:
    QImage iconFor(const QString&, const QString& target) const override {
        QImage img(32, 32, QImage::Format_ARGB32);
        img.fill(QColor::fromHsv(int(qHash(target) % 360), 200, 200));
        return img;
    }
};

class ShellWiringTest : public pagetest::PageTest {};

TEST_F(ShellWiringTest, PageButtonsShowThePagesAndTheDataWindowReloadsTheDesk) {
    NoIcons icons;
    const QString desktop = QString::fromStdString(root() + "/home/Desktop");
    for (const char* name : {"a", "b", "c"})
        pagetest::writeFile(desktop + "/" + name + ".desktop",
                            QByteArray("[Desktop Entry]\nType=Application\nExec=/usr/bin/") + name + "\n");
    {
        shell::MainWindow w(context_);
        Pages p = installPages(w, context_, new quickdesk::DeskPage(context_, {desktop}, icons));
        w.show();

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
        EXPECT_EQ(w.currentPage(), shell::kCalendarPage);

        emit w.dataManagementRequested();
        auto* dm = qobject_cast<datamanage::DataManagementWindow*>(context_.windows.first("dataBaseWindows"));
        ASSERT_NE(dm, nullptr);
        dm->setAsker([](const QString&, const QString&) { return true; });
        dm->deskTable()->setCurrentRow(1);
        dm->deleteSelected();
        EXPECT_EQ(w.currentPage(), shell::kDeskPage);
        EXPECT_EQ(p.desk->iconView()->count(), 2);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
