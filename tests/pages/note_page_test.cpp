#include "notes/widgets/note_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QTest>

#include "notes/widgets/note_window.h"
#include "tests/pages/page_fixture.h"
#include "ui/picture_button.h"

namespace notes {
namespace {

class NotePageTest : public pagetest::PageTest {
protected:
    void type(NotePage& page, const QString& text) { page.textBox()->setPlainText(text); }
    int waiting() { return int(scalar("select count(*) from bianqiantable where bqstatus=0")); }
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    QString shown(NotePage& page) {
        NoteWindow* w = page.poster().noteWindow();
        return w && w->textObject() >= 0 ? w->box()->text(w->textObject()) : QString();
    }
};

TEST_F(NotePageTest, ThreeWaitingNotesArePostedNewestFirstAndTheWindowClosesAfterTheThird) {
    {
        NotePage earlier(context_);
        for (const char* text : {"第一张", "第二张", "第三张"}) {
            type(earlier, QString::fromUtf8(text));
            earlier.nextStartButton()->click();
            EXPECT_EQ(earlier.statusText(), "保存便签成功！");
            EXPECT_TRUE(earlier.textBox()->toPlainText().isEmpty());
            clock_.advanceSeconds(60);
        }
        EXPECT_EQ(earlier.poster().noteWindow(), nullptr);  // kept for the next start
    }
    NotePage page(context_);  // the next start
    ASSERT_TRUE(page.poster().postingTimer().isActive());
    EXPECT_EQ(page.poster().postingTimer().interval(), 10000);
    EXPECT_TRUE(page.poster().postingTimer().isSingleShot());
    page.poster().postWaitingNotes();
    EXPECT_FALSE(page.poster().postingTimer().isActive());
    ASSERT_NE(page.poster().noteWindow(), nullptr);
    EXPECT_EQ(context_.windows.first("bianqianWin"), page.poster().noteWindow());
    EXPECT_EQ(shown(page), "第三张");
    page.poster().noteWindow()->confirmButton()->click();
    EXPECT_EQ(shown(page), "第二张");
    page.poster().noteWindow()->confirmButton()->click();
    EXPECT_EQ(shown(page), "第一张");
    page.poster().noteWindow()->confirmButton()->click();
    settle();
    EXPECT_EQ(page.poster().noteWindow(), nullptr);
    EXPECT_EQ(waiting(), 0);
    EXPECT_EQ(scalar("select min(bqstatime) from bianqiantable"), 20240512093300);
}

TEST_F(NotePageTest, NothingWaitingOpensNoWindow) {
    NotePage page(context_);
    page.poster().postWaitingNotes();
    EXPECT_EQ(page.poster().noteWindow(), nullptr);
}

TEST_F(NotePageTest, PostingNowShowsTheNoteWithItsQuoteAndStoresTheFullWidthOne) {
    NotePage page(context_);
    type(page, "  it's 三点开会  ");
    page.postNowButton()->click();
    ASSERT_NE(page.poster().noteWindow(), nullptr);
    EXPECT_EQ(shown(page), "it's 三点开会");
    store::NoteRecord stored = open().latestUnpostedNote().value_or(store::NoteRecord{});
    EXPECT_EQ(stored.bqtext, "it＇s 三点开会");
    NoteWindow* w = page.poster().noteWindow();
    EXPECT_EQ(w->size(), QSize(480, 580));
    EXPECT_EQ(w->box()->position(w->textObject()).x(), 20);
    EXPECT_EQ(w->box()->font(w->textObject()).pointSize(), 18);

    // A second note posted while the window is open replaces the text in the same window.
    type(page, "新的");
    page.postNowButton()->click();
    EXPECT_EQ(page.poster().noteWindow(), w);
    EXPECT_EQ(shown(page), "新的");
}

// The rules are read off the built-in picture itself: rows darker than the paper above and
// below them, in a column the text does not reach. Each text line stands on its rule.
TEST_F(NotePageTest, TheNoteTextSitsOnTheRuledLinesOfTheBuiltInPicture) {
    NotePage page(context_);
    type(page, "第一行\n第二行\n第三行\n第四行");
    page.postNowButton()->click();
    NoteWindow* w = page.poster().noteWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->usesBuiltInPicture());
    const QImage paper = w->box()->grab().toImage();
    const int column = w->box()->width() - 40;
    const auto lightness = [&](int y) { return paper.pixelColor(column, y).lightness(); };
    // A rule may be spread over two rows; its place is the middle of the darker rows.
    QList<int> rules;
    QList<int> run;
    for (int y = 2; y + 2 < paper.height(); ++y) {
        const bool dark = lightness(y) + 8 < std::max(lightness(y - 2), lightness(y + 2));
        if (dark) run << y;
        if (!dark && !run.isEmpty()) {
            rules << (run.first() + run.last() + 1) / 2;
            run.clear();
        }
    }
    ASSERT_GE(rules.size(), 5);
    const int id = w->textObject();
    const int pitch = rules[1] - rules[0];
    EXPECT_EQ(w->box()->baseline(id, 1) - w->box()->baseline(id, 0), pitch);
    for (int line = 0; line < 4; ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(rules[line + 1] - rules[line], pitch);  // the picture's rules are even
        // On the rule: the baseline just above it, the glyphs' feet clear of it.
        const int gap = rules[line] - w->box()->baseline(id, line);
        EXPECT_GE(gap, 2);
        EXPECT_LE(gap, 7);
    }
    // The first line stands below the top of the paper, not above the first rule's line box.
    EXPECT_GE(w->box()->objectRect(id).top(), rules[0] - pitch);
}

// Escape closes the note window; the note is not confirmed and waits for the next start.
TEST_F(NotePageTest, EscapeClosesTheNoteWindowAndTheNoteKeepsWaiting) {
    NotePage page(context_);
    type(page, "明天交报告");
    page.postNowButton()->click();
    NoteWindow* w = page.poster().noteWindow();
    ASSERT_NE(w, nullptr);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_Escape);
    settle();
    EXPECT_EQ(page.poster().noteWindow(), nullptr);
    EXPECT_EQ(waiting(), 1);
}

TEST_F(NotePageTest, AnEmptyNoteIsRefusedAndAFailedSaveKeepsTheText) {
    NotePage page(context_);
    type(page, "   ");
    page.postNowButton()->click();
    EXPECT_EQ(page.statusText(), "请输入便签内容啊!");
    EXPECT_EQ(page.poster().noteWindow(), nullptr);
    exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON bianqiantable BEGIN SELECT RAISE(ABORT, "
        "'refused'); END");
    type(page, "要留着");
    page.postNowButton()->click();
    EXPECT_EQ(page.statusText(), "保存便签失败！");
    EXPECT_EQ(page.textBox()->toPlainText(), "要留着");
    EXPECT_EQ(page.poster().noteWindow(), nullptr);
    EXPECT_EQ(scalar("select count(*) from bianqiantable"), 0);
}

TEST_F(NotePageTest, TheWindowOpensPinnedAndThePinButtonUnpinsIt) {
    NotePage page(context_);
    type(page, "置顶");
    page.postNowButton()->click();
    NoteWindow* w = page.poster().noteWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isPinned());
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w->pinButton()->toolTip(), "取消置顶");
    w->pinButton()->click();
    EXPECT_FALSE(w->isPinned());
    EXPECT_FALSE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w->pinButton()->toolTip(), "置顶");
    EXPECT_TRUE(w->isVisible());
    w->pinButton()->click();
    EXPECT_TRUE(w->isPinned());
    EXPECT_EQ(w->pinButton()->toolTip(), "取消置顶");
}

TEST(NotePlacement, TheLastPlaceKeptWholeOnTheScreenElseTheMiddle) {
    const QSize window(480, 580), screen(1920, 1080);
    struct Case {
        std::optional<QPoint> last;
        QPoint at;
    } cases[] = {
        {std::nullopt, {720, 250}},
        {QPoint(100, 40), {100, 40}},
        {QPoint(1800, 900), {1440, 500}},  // past the right and bottom edges
        {QPoint(-50, -20), {0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(notePlacement(c.last, window, screen), c.at);
}

// The user drags the note aside: pinning keeps it there, and the next note opens there too.
TEST_F(NotePageTest, AMovedNoteKeepsItsPlace) {
    NotePage page(context_);
    type(page, "第一张");
    page.postNowButton()->click();
    NoteWindow* w = page.poster().noteWindow();
    ASSERT_NE(w, nullptr);
    const QPoint aside(150, 90);
    w->move(aside);
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(200, 10));
    w->pinButton()->click();
    EXPECT_EQ(w->pos(), aside);
    w->confirmButton()->click();
    settle();
    ASSERT_EQ(page.poster().noteWindow(), nullptr);

    type(page, "第二张");
    page.postNowButton()->click();
    ASSERT_NE(page.poster().noteWindow(), nullptr);
    EXPECT_EQ(page.poster().noteWindow()->pos(), aside);
}

TEST_F(NotePageTest, TheBackgroundComesFromTheSettingsOrTheBuiltInPicture) {
    const QString picture = QString::fromStdString(root() + "/backdrop.png");
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    ASSERT_TRUE(img.save(picture));
    context_.settings.bqbackdrop = picture.toStdString();
    context_.settings.bqcolour = 0x0000FF;  // red
    NotePage page(context_);
    type(page, "背景");
    page.postNowButton()->click();
    NoteWindow* w = page.poster().noteWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->usesBuiltInPicture());
    EXPECT_EQ(w->box()->colour(w->textObject()), QColor(255, 0, 0));

    // The picture is deleted: the next look falls back quietly.
    QFile::remove(picture);
    context_.settings.bqcolour = 0xFF0000;  // blue
    page.poster().refreshNoteWindow();
    EXPECT_TRUE(w->usesBuiltInPicture());
    EXPECT_EQ(w->box()->colour(w->textObject()), QColor(0, 0, 255));
}

}  // namespace
}  // namespace notes

namespace notes {
namespace {

// A terminal sync deletes the shown note and a new one takes its id: confirming marks
// nothing and says so, the window shows what waits now, and follows later changes unasked.
TEST_F(NotePageTest, AStaleNoteIsNeverConfirmed) {
    ASSERT_EQ(open().insertNote({0, "我的便签", 20240512090000, 0, 0}), 1);
    NotePage page(context_);
    page.poster().postWaitingNotes();
    ASSERT_NE(page.poster().noteWindow(), nullptr);
    ASSERT_EQ(shown(page), "我的便签");
    page.poster().noteWindow()->watchTimer().stop();

    inAnotherProcess([](store::DataStore& db) {
        return db.deleteNote(1) == 1 && db.insertNote({0, "别人的便签", 20250101090000, 0, 0}) == 1;
    });
    page.poster().noteWindow()->confirmButton()->click();
    EXPECT_EQ(page.statusText(), "该记录已被修改，已刷新");
    EXPECT_EQ(shown(page), "别人的便签");
    EXPECT_EQ(scalar("select count(*) from bianqiantable where id=1 and bqstatus=0 and "
                     "bqtext='别人的便签'"),
              1);

    page.poster().noteWindow()->watchTimer().start();
    inAnotherProcess([](store::DataStore& db) { return db.deleteNote(1) == 1; });
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            return page.poster().noteWindow() == nullptr;
        },
        5000));
}

}  // namespace
}  // namespace notes
