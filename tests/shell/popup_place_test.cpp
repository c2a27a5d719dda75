// Pop-ups of the panel open at their control on a real X server, on every fresh start and in
// every docking mode. A fresh start is a new process: the parent test runs this program again
// with one child case selected, several times per mode.
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include "reminders/widgets/reminder_page.h"
#include "shell/main_window.h"
#include "tests/shell/fakes.h"

namespace {

using shell::MainWindow;

const char* const kChildMode = "QORVEL_POPUP_CHILD_MODE";

// Where the X server has a window, whatever Qt believes.
QRect serverRect(WId id) {
    QProcess p;
    p.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(id)});
    if (!p.waitForFinished(5000)) return {};
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    auto number = [&](const char* label) {
        const QRegularExpression re(QLatin1String(label) + QStringLiteral(":\\s*(-?\\d+)"));
        return re.match(out).captured(1).toInt();
    };
    return {number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
            number("Height")};
}

// The control's rectangle on the screen as the server has it.
QRect controlOnScreen(const QWidget& control) {
    const QRect window = serverRect(control.window()->winId());
    return QRect(window.topLeft() + control.mapTo(control.window(), QPoint(0, 0)), control.size());
}

// A pop-up stands at its control when it touches it or lies within a few pixels of it.
void expectBeside(const QRect& popup, const QRect& control, const char* what) {
    const QRect near = control.adjusted(-40, -40, 40, 40);
    EXPECT_TRUE(near.intersects(popup)) << what << ": pop-up at " << popup.x() << ',' << popup.y()
                                        << ", control at " << control.x() << ',' << control.y();
}

void expectPopupAt(QComboBox* box, const char* what) {
    box->showPopup();
    QWidget* popup = box->view()->window();
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, 3000)) << what;
    QTest::qWait(100);
    expectBeside(serverRect(popup->winId()), controlOnScreen(*box), what);
    box->hidePopup();
}

// One fresh start: the mode comes from the environment; run only by the parent test.
TEST(PopupChild, PopupsOpenAtTheirControl) {
    const int mode = qEnvironmentVariableIntValue(kChildMode);
    if (mode == 0) GTEST_SKIP() << "run by PopupsOnX11.OpenAtTheirControlOnEveryStart";
    fakes::Context f;
    f.ctx.settings.startwz = int16_t(mode);
    MainWindow w(f.ctx, f.options());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(300);
    w.selectPage(shell::kReminderPage);
    reminders::ReminderPage* page = w.reminderPage();
    expectPopupAt(page->kindBox(), "kind list");
    expectPopupAt(page->minuteBox(), "minute list");

    QDateEdit* day = page->dayBox();
    QCalendarWidget* calendar = day->calendarWidget();
    QTest::mouseClick(day, Qt::LeftButton, {}, QPoint(day->width() - 6, day->height() / 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return calendar->window()->isVisible(); }, 3000));
    QTest::qWait(100);
    expectBeside(serverRect(calendar->window()->winId()), controlOnScreen(*day), "date picker");
    calendar->window()->hide();

    w.onMenuButton();
    QMenu* menu = w.mainMenu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 3000));
    QTest::qWait(100);
    // The menu button's menu opens at the panel's left edge, by design up to 144 pixels above
    // the button when the panel stands high.
    const QPoint menuAt = serverRect(w.winId()).topLeft() + w.menuPopupPoint() - w.pos();
    expectBeside(serverRect(menu->winId()), QRect(menuAt, QSize(1, 1)), "main menu");
    menu->hide();
}

TEST(PopupsOnX11, OpenAtTheirControlOnEveryStart) {
    if (qEnvironmentVariableIntValue(kChildMode) != 0) GTEST_SKIP();
    constexpr int kStarts = 4;
    for (int mode : {1, 2, 3}) {
        for (int start = 0; start < kStarts; ++start) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QLatin1String(kChildMode), QString::number(mode));
            child.setProcessEnvironment(env);
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_filter=PopupChild.*")});
            ASSERT_TRUE(child.waitForFinished(30000));
            EXPECT_EQ(child.exitCode(), 0) << "mode " << mode << ", start " << start << ":\n"
                                           << child.readAll().toStdString();
        }
    }
}

}  // namespace
