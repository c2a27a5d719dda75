// Texts are read whole and apart in every window, at the scale of the run: this program runs
// at 1× and again with QT_SCALE_FACTOR=2 (ReadableAt2x). The pictures go to the build tree.
#include "tests/support/readable.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "almanac/window/almanac_window.h"
#include "calpage/widgets/calendar_page.h"
#include "online/widgets/weather_view.h"
#include "quickdesk/widgets/desk_page.h"
#include "reminders/widgets/anniversary_editor.h"
#include "shell/dock_controller.h"
#include "store/widgets/data_management_window.h"
#include "syncapp/widgets/sync_account_dialog.h"
#include "tests/shell/fakes.h"
#include "tests/syncapp/fake_keyring.h"
#include "ui/animation_box.h"
#include "ui/balloon_tip.h"
#include "ui/layout_table.h"
#include "ui/picture_button.h"
#include "ui/pictures.h"
#include "ui/transparent_label.h"
#include "ui/window_look.h"

namespace {

// The faults one to a line, "" for none.
std::string faults(const QStringList& found) { return found.join(u'\n').toStdString(); }

QString scaleTag() {
    return qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")) + QStringLiteral("x");
}

void saveShot(QWidget& w, const QString& name) {
    QDir().mkpath(fakes::artifactDir());
    w.grab().save(fakes::artifactDir() + u'/' + name + u'-' + scaleTag() + QStringLiteral(".png"));
}

// The data management window after each kind of status, and the anniversary editor: every
// text whole, none on another.
TEST(Readable, WindowsShowEveryTextWholeAndApart) {
    fakes::Context f;
    store::DataStore db(f.ctx.paths);
    ASSERT_TRUE(db.openDatabase());
    ASSERT_EQ(db.insertAnniversary({0, 1, "奶奶生日", 1, 8, 15, 0, 3}), 1);
    f.ctx.today = {2025, 6, 1};
    store::DataManagementWindow data(f.ctx);
    const QString file = f.dir.path() + QStringLiteral("/导出的日历.ics");
    // NOLINTNEXTLINE(performance-no-automatic-move): captured, not local
    data.setFilePicker([&](bool) { return file; });
    data.show();
    data.exportButton()->click();  // "已导出 0 个提醒、0 个纪念日"
    ASSERT_TRUE(data.statusText().startsWith(QStringLiteral("已导出")));
    EXPECT_EQ(faults(testsupport::clippedTexts(data)), "") << data.statusText().toStdString();
    data.importButton()->click();  // the counts of the import, the longest everyday status
    ASSERT_TRUE(data.statusText().startsWith(QStringLiteral("导入")));
    EXPECT_EQ(faults(testsupport::clippedTexts(data)), "") << data.statusText().toStdString();
    EXPECT_EQ(faults(testsupport::overlappingTexts(data)), "");
    saveShot(data, QStringLiteral("data-management"));

    reminders::AnniversaryEditor editor(f.ctx);
    editor.show();
    editor.save();                  // no title: the status line says what is missing
    QApplication::processEvents();  // the layout makes room for it
    ASSERT_FALSE(editor.statusText().isEmpty());
    EXPECT_EQ(faults(testsupport::clippedTexts(editor)), "");
    EXPECT_EQ(faults(testsupport::overlappingTexts(editor)), "");
    saveShot(editor, QStringLiteral("anniversary-editor"));

    synctest::FakeKeyring keyring;
    store::SyncCredentials credentials{keyring.hooks()};
    store::SyncAccountDialog sync(f.dir.path().toStdString() + "/sync.ini", credentials);
    sync.show();
    sync.saveButton()->click();  // nothing filled in: the message line says what is missing
    QApplication::processEvents();
    ASSERT_FALSE(sync.messageText().isEmpty());
    EXPECT_EQ(faults(testsupport::clippedTexts(sync)), "");
    EXPECT_EQ(faults(testsupport::overlappingTexts(sync)), "");
    saveShot(sync, QStringLiteral("sync-account"));
}

// A status too long for its row (large fonts) is cut with a mark and read whole in its tip,
// never cut off without a sign.
TEST(Readable, AStatusTooLongForItsRowIsElidedWithTheWholeTextAsItsTip) {
    fakes::Context f;
    store::DataManagementWindow data(f.ctx);
    const QString file = f.dir.path() + QStringLiteral("/out.ics");
    // NOLINTNEXTLINE(performance-no-automatic-move): captured, not local
    data.setFilePicker([&](bool) { return file; });
    QFont large = data.statusLabel()->font();
    large.setPixelSize(48);
    data.statusLabel()->setFont(large);
    data.show();
    data.exportButton()->click();
    const ui::TransparentLabel* status = data.statusLabel();
    EXPECT_EQ(data.statusText(), QStringLiteral("已导出 0 个提醒、0 个纪念日"));
    EXPECT_TRUE(status->text().endsWith(QChar(0x2026)));
    EXPECT_LE(status->fontMetrics().horizontalAdvance(status->text()),
              status->contentsRect().width());
    EXPECT_EQ(status->toolTip(), data.statusText());
}

// The title bar's icon keeps its drawn shape in a window of any size: a cream square 18 pixels
// wide under a red band, not a stretched bar.
TEST(Readable, TitleBarIconIsNotStretched) {
    fakes::Context f;
    store::DataManagementWindow data(f.ctx);
    reminders::AnniversaryEditor editor(f.ctx);
    synctest::FakeKeyring keyring;
    store::SyncCredentials credentials{keyring.hooks()};
    store::SyncAccountDialog sync(f.dir.path().toStdString() + "/sync.ini", credentials);
    for (QWidget* w : {static_cast<QWidget*>(&data), static_cast<QWidget*>(&editor),
                       static_cast<QWidget*>(&sync)}) {
        SCOPED_TRACE(w->objectName().toStdString());
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        const QImage shot = w->grab().toImage().scaled(w->size());
        const QRect icon = ui::kTitleIconRect;
        auto near = [&](QPoint at, QColor want) {
            const QColor got = shot.pixelColor(at);
            return std::abs(got.red() - want.red()) + std::abs(got.green() - want.green()) +
                       std::abs(got.blue() - want.blue()) <
                   60;
        };
        const QColor cream(0xf4, 0xf1, 0xe8), red(0xd9, 0x46, 0x3f);
        EXPECT_TRUE(near(icon.topLeft() + QPoint(9, 2), red));
        EXPECT_TRUE(near(icon.bottomLeft() + QPoint(2, -1), cream));             // its full height
        EXPECT_FALSE(near(QPoint(icon.right() + 6, icon.center().y()), cream));  // no wider
    }
}

// The month calendar of the almanac window shows all six week rows in full.
// Shows the almanac window on `font` as the desktop's font and checks its month's last row,
// also with the year being edited, whose box makes the navigation bar taller.
void expectLastRowShown(const QFont& font, const QString& shot) {
    struct Restore {
        QFont font = QApplication::font();
        ~Restore() { QApplication::setFont(font); }
    } restore;
    QApplication::setFont(font);
    fakes::Context f;
    almanac::AlmanacWindow w(f.ctx, QRect(960, 0, 320, 600), QSize(1280, 800));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto* view = w.calendar()->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(view, nullptr);
    const int last = view->model()->rowCount() - 1;
    ASSERT_EQ(last, 6);  // the day names and six weeks
    auto lastRowShown = [&] {
        return view->rowViewportPosition(last) + view->rowHeight(last) <=
                   view->viewport()->height() &&
               view->rowHeight(last) >= view->fontMetrics().height();
    };
    auto rows = [&] {
        return QStringLiteral("row at %1, %2 high, font %3 high, viewport %4 high")
            .arg(view->rowViewportPosition(last))
            .arg(view->rowHeight(last))
            .arg(view->fontMetrics().height())
            .arg(view->viewport()->height())
            .toStdString();
    };
    EXPECT_TRUE(lastRowShown()) << rows();
    saveShot(w, shot);
    auto* year = w.calendar()->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
    ASSERT_NE(year, nullptr);
    year->click();
    QApplication::processEvents();
    EXPECT_TRUE(lastRowShown()) << rows();
    saveShot(w, shot + QStringLiteral("-year"));
}

TEST(Readable, AlmanacMonthCalendarShowsItsLastRow) {
    {
        SCOPED_TRACE("the desktop's font");
        expectLastRowShown(QApplication::font(), QStringLiteral("almanac"));
    }
    // A Chinese desktop's font is a CJK face, whose taller lines cut the last week off.
    SCOPED_TRACE("a CJK face as the desktop's font");
    QFont chinese = QApplication::font();
    chinese.setFamilies({QStringLiteral("Noto Sans CJK SC")});
    expectLastRowShown(chinese, QStringLiteral("almanac-cjk"));
}

// A long city name stays inside the panel: its line is cut with a mark, and the whole weather
// text is the tip of the weather label.
TEST(Readable, LongCityNameStaysInsideThePanel) {
    fakes::Context f;
    ui::initResources();
    ui::AnimationBox box;
    box.resize(ui::kPageSize);
    online::WeatherView view(f.ctx, &box);
    online::WeatherResult r;
    r.outcome = online::WeatherResult::Outcome::Shown;
    r.at = f.clock.now();
    r.text = "新疆维吾尔自治区巴音郭楞蒙古自治州\r\n今日白天 晴\r\n12～25℃\r\n西北风 3级";
    view.showResult(r);
    const QRect shown = box.objectRect(view.textObject());
    EXPECT_LE(shown.right(), box.width() - 1);
    EXPECT_TRUE(view.shownText().contains(QChar(0x2026)));
    EXPECT_TRUE(view.shownText().contains(QStringLiteral("今日白天 晴")));
    EXPECT_TRUE(view.weatherLabel()->toolTip().contains(QStringLiteral("巴音郭楞蒙古自治州")));

    // A short one is shown as it is.
    r.text = "北京\r\n今日白天 晴";
    view.showResult(r);
    EXPECT_EQ(view.shownText(), QStringLiteral("北京\r\n今日白天 晴"));
}

// The start tip stands clear of the festival lines above it, however many there are, and of
// the navigation row below.
TEST(Readable, StartTipLeavesTheFestivalLinesFree) {
    struct Case {
        int year, month, day;
    };
    // One festival line; two (国庆节 and a rest day); a lunar festival beside a solar one.
    for (const Case c : {Case{2013, 10, 14}, Case{2013, 10, 1}, Case{2015, 2, 19}}) {
        SCOPED_TRACE(QStringLiteral("%1-%2-%3").arg(c.year).arg(c.month).arg(c.day).toStdString());
        fakes::Context f;
        f.clock.set(c.year, c.month, c.day, 8, 0, 0);
        calpage::CalendarPage page(f.ctx);
        online::WeatherView view(f.ctx, page.box());
        view.showStartTip();
        const QRect tip = page.box()->objectRect(view.startTipObject());
        const QRect festival =
            page.box()->objectRect(page.panelObject(calpage::PanelEntry::kFestivalEntry));
        EXPECT_FALSE(tip.intersects(festival)) << festival.bottom() << " " << tip.top();
        EXPECT_LE(tip.bottom(), online::kStartTipFloor);
        saveShot(page, QStringLiteral("start-tip-%1").arg(c.day));
    }
}

// The balloon's words are all inside it, short or long, with or without spaces.
TEST(Readable, BalloonHoldsItsWholeText) {
    const QString texts[] = {
        QStringLiteral("好"),
        shell::kTopBalloonText,
        shell::kCornerBalloonText,
        QStringLiteral(
            "十秒后自动停靠到屏幕顶端，移开鼠标即可隐藏，把鼠标移到屏幕顶端即可再次显示"),
        QStringLiteral("The panel hides at the top edge after ten seconds; point at it again."),
    };
    ui::BalloonTip balloon;
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        balloon.showAt(QPoint(400, 300), text);
        const QRect room = balloon.textRect();
        const QRect need =
            QFontMetrics(balloon.font())
                .boundingRect(room, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, text);
        EXPECT_TRUE(room.contains(need)) << need.width() << "x" << need.height() << " in "
                                         << room.width() << "x" << room.height();
        EXPECT_TRUE(balloon.rect().contains(room));
    }
}

// A quick-desktop name of five characters is one line under its icon, not broken in two.
TEST(Readable, DeskNamesOfFiveCharactersStayOnOneLine) {
    fakes::Context f;
    quickdesk::DeskPage page(f.ctx);
    page.show();
    auto* list = page.findChild<QListWidget*>(QStringLiteral("biao"));
    ASSERT_NE(list, nullptr);
    list->show();
    const QIcon icon(ui::picture(QStringLiteral("desk_program"), list->iconSize()));
    auto* one = new QListWidgetItem(icon, QStringLiteral("甲"), list);
    auto* five = new QListWidgetItem(icon, QStringLiteral("带参数测试"), list);
    auto* six = new QListWidgetItem(icon, QStringLiteral("系统监视器工"), list);
    QApplication::processEvents();
    EXPECT_EQ(list->visualItemRect(five).height(), list->visualItemRect(one).height());
    // A longer name may take a second line, but every name stays inside its grid cell.
    EXPECT_LE(list->visualItemRect(six).width(), list->gridSize().width());
    saveShot(page, QStringLiteral("desk-names"));
}

}  // namespace
