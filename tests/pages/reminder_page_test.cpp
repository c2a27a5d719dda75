#include "reminders/widgets/reminder_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

#include "reminders/widgets/reminder_page_layout.h"
#include "reminders/widgets/reminder_popup.h"
#include "tests/pages/page_fixture.h"
#include "ui/animation_box.h"
#include "ui/contrast.h"
#include "ui/picture_button.h"

namespace reminders {
namespace {

class ReminderPageTest : public pagetest::PageTest {
protected:
    // Fills the form as the user would.
    void fill(ReminderPage& page, int kind, const QString& text, QDate day, int hour, int minute,
              QDate expiry = QDate(2024, 5, 13)) {
        page.kindBox()->setCurrentIndex(kind);
        page.contentBox()->setPlainText(text);
        page.dayBox()->setDate(day);
        page.hourBox()->setCurrentIndex(hour);
        page.minuteBox()->setCurrentIndex(minute);
        page.expiryBox()->setDate(expiry);
    }
    int rows() { return int(scalar("select count(*) from tixingtable")); }
    int statusOf(int id) {
        return int(scalar("select txstatus from tixingtable where id=" + std::to_string(id)));
    }
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // The pop-up of reminder `id` went away unconfirmed: the reminder comes back in five
    // minutes, still unseen.
    void expectPutOff(ReminderPage& page, int id, int delayMs = 300000) {
        settle();
        EXPECT_EQ(page.alarm().popup(), nullptr);
        ASSERT_TRUE(page.alarm().shTime().isActive());
        EXPECT_EQ(page.alarm().shTime().interval(), delayMs);
        EXPECT_EQ(statusOf(id), 0);
        page.alarm().shTimeFired();
        ASSERT_NE(page.alarm().popup(), nullptr);
        EXPECT_EQ(page.alarm().popup()->shown().id, id);
    }

    const QDate today{2024, 5, 12};
};

TEST_F(ReminderPageTest, ThePageStartsOnTodayAndTheCurrentTime) {
    ReminderPage page(context_);
    EXPECT_EQ(page.kindBox()->count(), 5);
    EXPECT_EQ(page.kindBox()->itemText(0), "选择提醒类型");
    EXPECT_EQ(page.kindBox()->itemData(4).toInt(), 4);
    EXPECT_EQ(page.dayBox()->date(), today);
    EXPECT_EQ(page.expiryBox()->date(), today.addDays(1));
    EXPECT_EQ(page.hourBox()->currentText(), "9");
    EXPECT_EQ(page.minuteBox()->currentText(), "30");
    EXPECT_EQ(page.saveButton()->toolTip(), "保存当前提醒内容");
    EXPECT_EQ(page.dayBox()->objectName(), "201");
    EXPECT_EQ(page.expiryBox()->objectName(), "202");
}

// "17" once showed as "1⁷": each box is as wide as its two digits need, the "分:" label keeps
// its room between them, and the minute box stays on the page.
TEST_F(ReminderPageTest, HourAndMinuteBoxesShowTwoDigitsWhole) {
    ReminderPage page(context_);
    page.show();
    page.hourBox()->setCurrentIndex(17);
    page.minuteBox()->setCurrentIndex(46);
    for (QComboBox* box : {page.hourBox(), page.minuteBox()}) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_GE(box->width(), box->sizeHint().width());
        EXPECT_LE(box->geometry().right(), page.width() - 1);
    }
    const int labelWidth = page.fontMetrics().horizontalAdvance(QStringLiteral("分:"));
    EXPECT_GE(page.minuteBox()->x() - page.hourBox()->geometry().right() - 1, labelWidth + 2);
}

TEST_F(ReminderPageTest, SavedFiveSecondsAheadItPopsUpCanBeDeferredAndConfirmed) {
    clock_.set(cal::makeDateTime(2024, 5, 12, 9, 29, 55));
    ReminderPage page(context_);
    fill(page, 2, "给'老王'回电话", today, 9, 30);
    page.saveButton()->click();
    EXPECT_EQ(page.statusText(ReminderStatus::Result), "恭喜您!添加新的提醒成功！");
    EXPECT_EQ(scalar("select txtodate from tixingtable"), 20240512093000);
    EXPECT_EQ(scalar("select txwdate from tixingtable"), 20240512);
    EXPECT_EQ(scalar("select txenddate from tixingtable"), 20240513);
    ASSERT_TRUE(page.alarm().txTime().isActive());
    EXPECT_EQ(page.alarm().txTime().interval(), 5000);
    // The form resets kind and text only.
    EXPECT_EQ(page.kindBox()->currentIndex(), 0);
    EXPECT_TRUE(page.contentBox()->toPlainText().isEmpty());
    EXPECT_EQ(page.hourBox()->currentText(), "9");

    clock_.advanceSeconds(5);
    page.alarm().txTimeFired();
    ReminderPopup* popup = page.alarm().popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->size(), QSize(320, 260));
    EXPECT_EQ(popup->pos(), QPoint(1920 - 330, 1080 - 300));
    EXPECT_TRUE(popup->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(popup->box()->text(popup->titleObject()), "事 务 提 醒");
    EXPECT_EQ(popup->box()->position(popup->pictureObject()), QPoint(8, 2));
    EXPECT_EQ(popup->textBox()->toPlainText(), "给'老王'回电话");
    EXPECT_EQ(context_.windows.first("tixingWindows"), popup);

    // The due time stands on the band, whole, right of the title.
    ASSERT_GE(popup->dueObject(), 0);
    EXPECT_EQ(popup->box()->text(popup->dueObject()), "2024-05-12 09:30");
    const QRect due = popup->box()->objectRect(popup->dueObject());
    EXPECT_FALSE(due.intersects(popup->box()->objectRect(popup->titleObject())));
    EXPECT_LE(due.right(), popup->width());
    EXPECT_LE(due.bottom(), popup->textBox()->y());

    // 稍后提醒 offers its delays; each puts the reminder off by its own time.
    const int id = popup->shown().id;
    popup->laterButton()->click();
    ASSERT_TRUE(popup->laterMenu()->isVisible());
    QStringList offered;
    for (const QAction* a : popup->laterMenu()->actions()) offered << a->text();
    EXPECT_EQ(offered, (QStringList{"5分钟后", "10分钟后", "30分钟后", "1小时后", "明天此时"}));
    popup->laterMenu()->actions()[2]->trigger();
    expectPutOff(page, id, 30 * 60000);
    page.alarm().popup()->laterButton()->click();
    page.alarm().popup()->laterMenu()->actions()[4]->trigger();
    expectPutOff(page, id, 24 * 3600000);
    ASSERT_NE(page.alarm().popup(), nullptr);
    page.alarm().popup()->confirmButton()->click();
    settle();
    EXPECT_EQ(page.alarm().popup(), nullptr);
    EXPECT_EQ(statusOf(id), 1);
    EXPECT_FALSE(page.alarm().txTime().isActive());  // nothing else is due today
}

// Escape closes the pop-up as "稍后提醒" does: the reminder comes back in five minutes and is
// never marked seen by a key.
TEST_F(ReminderPageTest, EscapeOnThePopUpPutsTheReminderOff) {
    clock_.set(cal::makeDateTime(2024, 5, 12, 9, 29, 55));
    ReminderPage page(context_);
    fill(page, 1, "生日", today, 9, 30);
    page.saveButton()->click();
    clock_.advanceSeconds(5);
    page.alarm().txTimeFired();
    ReminderPopup* popup = page.alarm().popup();
    ASSERT_NE(popup, nullptr);
    const int id = popup->shown().id;
    popup->show();
    popup->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(popup));
    QTest::keyClick(popup, Qt::Key_Escape);
    expectPutOff(page, id);
}

// The pop-up's kind picture is its icon: it and the title stand on a plain title band, with
// no program icon under the picture and no band edge through the title, the title right of
// the picture and readable on the band.
TEST(ReminderPopupLook, TheKindPictureAndTitleStandOnAPlainBand) {
    for (int16_t kind = 1; kind <= 4; ++kind) {
        SCOPED_TRACE(kind);
        store::ReminderRecord shown;
        shown.id = 7;
        shown.txtype = kind;
        shown.txcontent = "给老王回电话";
        ReminderPopup popup(shown, {1280, 800});
        ui::AnimationBox* box = popup.box();
        const QRect title = box->objectRect(popup.titleObject());
        // The text box covers the picture's last pixels; what shows of it is above the box.
        const QRect picture = box->objectRect(popup.pictureObject())
                                  .intersected(QRect(0, 0, box->width(), popup.textBox()->y()));
        EXPECT_GE(title.left(), box->objectRect(popup.pictureObject()).right() + 1);
        const QColor titleColour = box->colour(popup.titleObject());
        box->remove(popup.titleObject());
        box->remove(popup.pictureObject());
        const QImage band = box->grab().toImage();
        for (const QRect& r : {title, picture}) {
            double darkest = 1, lightest = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    const double l = ui::relativeLuminance(band.pixelColor(x, y));
                    darkest = std::min(darkest, l);
                    lightest = std::max(lightest, l);
                }
            EXPECT_LT((lightest + 0.05) / (darkest + 0.05), 1.3)
                << "something of the frame under " << r.x() << "," << r.y() << " " << r.width()
                << "x" << r.height();
        }
        for (int y = title.top(); y <= title.bottom(); y += 2)
            for (int x = title.left(); x <= title.right(); x += 2)
                ASSERT_GE(ui::contrastRatio(titleColour, band.pixelColor(x, y)),
                          ui::kReadableContrast);
    }
}

TEST_F(ReminderPageTest, RefusalsShowTheirMessagesAndStoreNothing) {
    struct Case {
        int kind;
        const char* text;
        ReminderStatus status;
        const char* message;
    };
    const Case cases[] = {
        {0, "", ReminderStatus::Kind, "请选择提醒类型，必选项"},
        {0, "有内容", ReminderStatus::Kind, "请选择提醒类型，必选项"},
        {1, "", ReminderStatus::Content, "请输入提醒内容，必填项"},
        {3, "  \n\t　 ", ReminderStatus::Content, "请输入提醒内容，必填项"},
    };
    for (const Case& c : cases) {
        ReminderPage page(context_);
        fill(page, c.kind, QString::fromUtf8(c.text), today, 10, 0);
        page.save();
        EXPECT_EQ(page.statusText(c.status), QString::fromUtf8(c.message)) << c.text;
        EXPECT_EQ(page.kindBox()->currentIndex(), c.kind);  // nothing is reset
        EXPECT_FALSE(page.alarm().txTime().isActive());
    }
    EXPECT_EQ(rows(), 0);
}

TEST_F(ReminderPageTest, AFailedInsertSaysSoAndKeepsTheForm) {
    exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON tixingtable BEGIN SELECT RAISE(ABORT, 'refused'); "
        "END");
    ReminderPage page(context_);
    fill(page, 1, "生日", today, 0, 0);
    page.save();
    EXPECT_EQ(page.statusText(ReminderStatus::Result), "对不起！添加新的提醒失败！");
    EXPECT_EQ(page.contentBox()->toPlainText(), "生日");
    EXPECT_EQ(page.kindBox()->currentIndex(), 1);
}

TEST_F(ReminderPageTest, MidnightOfTodayIsDueAndPopsUpThreeSecondsLater) {
    ReminderPage page(context_);
    fill(page, 4, "节日", today, 0, 0);
    page.save();
    EXPECT_EQ(scalar("select txtodate from tixingtable"), 20240512000000);
    ASSERT_TRUE(page.alarm().txTime().isActive());
    EXPECT_EQ(page.alarm().txTime().interval(), 3000);
}

TEST_F(ReminderPageTest, APopUpKeepsItsReminderWhenAnotherIsArmedAndConfirmsTheOneShown) {
    ReminderPage page(context_);
    fill(page, 2, "九点的事", today, 9, 0);
    page.save();
    page.alarm().txTimeFired();
    ReminderPopup* popup = page.alarm().popup();
    ASSERT_NE(popup, nullptr);
    const int first = popup->shown().id;

    // A reminder saved while the pop-up is open becomes the armed one (it is earlier).
    fill(page, 3, "八点的事", today, 8, 0);
    page.save();
    ASSERT_TRUE(page.alarm().txTime().isActive());
    EXPECT_NE(page.alarm().currentReminder().id, first);
    page.alarm().txTimeFired();
    EXPECT_EQ(page.alarm().popup(), popup);  // still the one window, still the first reminder
    EXPECT_EQ(popup->shown().id, first);
    EXPECT_EQ(popup->textBox()->toPlainText(), "九点的事");

    popup->confirmButton()->click();
    settle();
    EXPECT_EQ(statusOf(first), 1);
    ASSERT_TRUE(page.alarm().txTime().isActive());  // the other one comes next
    page.alarm().txTimeFired();
    ASSERT_NE(page.alarm().popup(), nullptr);
    EXPECT_EQ(page.alarm().popup()->textBox()->toPlainText(), "八点的事");
    EXPECT_EQ(page.alarm().popup()->box()->text(page.alarm().popup()->titleObject()),
              "商 务 提 醒");
    EXPECT_EQ(statusOf(page.alarm().popup()->shown().id), 0);
}

TEST_F(ReminderPageTest, AReminderForTomorrowOrExpiringTodayIsNotArmed) {
    ReminderPage page(context_);
    fill(page, 2, "明天", today.addDays(1), 9, 0, today.addDays(3));
    page.save();
    fill(page, 2, "今天过期", today, 10, 0, today);
    page.save();
    EXPECT_EQ(rows(), 2);
    EXPECT_FALSE(page.alarm().txTime().isActive());
}

// Tests and the design find the controls by their tags; each stands where the table says.
TEST_F(ReminderPageTest, EveryControlStandsWhereTheLayoutTableSays) {
    ReminderPage page(context_);
    for (const ui::Placement& p : kReminderLayout) {
        SCOPED_TRACE(std::string(p.name));
        auto* w = page.findChild<QWidget*>(QString::fromUtf8(p.name));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->pos(), QPoint(p.x, p.y));
        if (p.width > 0) {
            EXPECT_EQ(w->size(), QSize(p.width, p.height));
        }
    }
    EXPECT_EQ(page.dayBox()->objectName(), "201");
    EXPECT_EQ(page.expiryBox()->objectName(), "202");
    EXPECT_EQ(page.kindBox()->objectName(), "txtypeBox");
}

// The hour and minute boxes are as wide as two digits need; the minute box follows the hour box.
TEST_F(ReminderPageTest, TheMinuteBoxFollowsTheHourBoxOnItsLine) {
    ReminderPage page(context_);
    auto* hour = page.findChild<QWidget*>(QStringLiteral("hBox"));
    auto* minute = page.findChild<QWidget*>(QStringLiteral("fBox"));
    ASSERT_NE(hour, nullptr);
    ASSERT_NE(minute, nullptr);
    EXPECT_GE(hour->width(), kTwoDigitMinWidth);
    EXPECT_GE(minute->width(), kTwoDigitMinWidth);
    EXPECT_EQ(hour->height(), 20);
    EXPECT_EQ(minute->y(), hour->y());
    EXPECT_EQ(minute->height(), hour->height());
    EXPECT_EQ(minute->x(), hour->x() + hour->width() + kMinuteLabelGap + kMinuteBoxGap);
}

}  // namespace
}  // namespace reminders

namespace reminders {
namespace {

// A terminal sync deletes the reminder a pop-up shows and gives its id to another item. The
// pop-up closes quietly, whether the watch sees it first or the user answers first; the other
// item is left as it is and armed for its own time.
TEST_F(ReminderPageTest, APopUpOfAReminderChangedUnderneathClosesAndTouchesNothing) {
    enum class Act { Watch, Confirm, PutOff };
    for (const Act act : {Act::Watch, Act::Confirm, Act::PutOff}) {
        SCOPED_TRACE(int(act));
        exec("delete from tixingtable");
        ASSERT_EQ(open().insertReminder({0, 2, "开会", 20240512, 20240512090000, 20240513, 0}), 1);
        ReminderPage page(context_);
        page.alarm().scheduleNextReminder();
        page.alarm().txTimeFired();
        ASSERT_NE(page.alarm().popup(), nullptr);
        ASSERT_EQ(page.alarm().popup()->shown().id, 1);
        page.alarm().watchTimer().stop();  // the test says when the watch looks

        inAnotherProcess([](store::DataStore& db) {
            return db.deleteReminder(1) == 1 &&
                   db.insertReminder({0, 3, "别人的提醒", 20240512, 20240512120000, 20240513, 0}) ==
                       1;
        });
        switch (act) {
            case Act::Watch:
                page.alarm().checkForChanges();
                break;
            case Act::Confirm:
                page.alarm().popup()->confirmButton()->click();
                break;
            case Act::PutOff:
                page.alarm().popup()->laterMenu()->actions()[1]->trigger();
                break;
        }
        settle();
        EXPECT_EQ(page.alarm().popup(), nullptr);
        EXPECT_EQ(scalar("select count(*) from tixingtable where id=1 and txstatus=0 and "
                         "txcontent='别人的提醒'"),
                  1);
        EXPECT_FALSE(page.alarm().shTime().isActive());
        ASSERT_TRUE(page.alarm().txTime().isActive());
        EXPECT_EQ(page.alarm().txTime().interval(), 150 * 60 * 1000);  // 09:30 to 12:00
        EXPECT_EQ(page.alarm().currentReminder().txcontent, "别人的提醒");
    }
}

// Without a timer call from the test: the watch runs by itself.
TEST_F(ReminderPageTest, TheWatchFollowsChangesUnasked) {
    ReminderPage page(context_);
    ASSERT_TRUE(page.alarm().watchTimer().isActive());
    ASSERT_EQ(open().insertReminder({0, 2, "会", 20240512, 20240512100000, 20240513, 0}), 1);
    inAnotherProcess([](store::DataStore& db) {
        return db.insertReminder({0, 2, "早会", 20240512, 20240512093500, 20240513, 0}) == 1;
    });
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return page.alarm().txTime().isActive() &&
                   page.alarm().txTime().interval() == 5 * 60 * 1000;
        },
        5000));
    EXPECT_EQ(page.alarm().currentReminder().txcontent, "早会");
}

}  // namespace
}  // namespace reminders
