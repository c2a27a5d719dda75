/*
 * Tests the settings page and the helpers it uses. City cleaning, picker tags, start-position
 * texts and the colour rows' example text are checked without a page. The fixture tests build a
 * `SettingsPage` over the test database and context. They check placement against `kColourRows`,
 * that a picked colour changes only its example until saved, readability and focus of the
 * swatches, and the colour dialog's buttons. They also check that a save writes the row, applies
 * it to `context_.settings`, manages the startup entry, and reports failed or refused writes.
 * Injected chooser callbacks stand in for the colour and file dialogs, so saves need no user
 * input.
 */
#include "store/widgets/settings_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "calendar/texts.h"
#include "notes/widgets/note_page.h"
#include "notes/widgets/note_window.h"
#include "platform/autostart.h"
#include "tests/pages/page_fixture.h"
#include "ui/colours.h"
#include "ui/contrast.h"
#include "ui/picture_button.h"

namespace store {
namespace {

// Province, city and county characters are removed, and so is every blank, including the
// full-width space U+3000 and a tab. A text made only of those characters ends up empty.
TEST(SettingsForm, CityLosesProvinceCityCountyAndEveryBlank) {
    struct Case {
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        {"安徽省安庆市", "安徽安庆"}, {"  北京 市 ", "北京"}, {"怀宁县", "怀宁"},
        {"上\u3000海\t", "上海"},     {"省市县", ""},         {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(cleanCity(c.typed), c.stored) << c.typed;
}

// Tags "10001" to "10011" map to indexes 0 to 10. A tag past the end ("10012"), before the start
// ("10000"), empty, or not all digits gives -1.
TEST(SettingsForm, PickerTagsNameTheirExamples) {
    struct Case {
        const char* tag;
        int index;
    };
    for (Case c :
         {Case{"10001", 0}, {"10011", 10}, {"10012", -1}, {"10000", -1}, {"", -1}, {"1000x", -1}})
        EXPECT_EQ(exampleIndexOfTag(c.tag), c.index) << c.tag;
    EXPECT_EQ(startPositionExplanation(0), "启动后将自动于桌面右下角");
    EXPECT_EQ(startPositionExplanation(1), "启动后10秒后隐藏在桌面顶部");
    EXPECT_EQ(startPositionExplanation(2), "启动后停留在桌面右侧");
}

TEST(SettingsForm, ThePillarsExampleNamesRealStemsAndBranches) {
    // Each of "癸巳年 辛酉月 己卯日 甲戌时" is a stem then a branch (已 is no stem). Every
    // stem, branch and unit is 3 bytes of UTF-8, and a blank follows each pillar.
    const std::string_view example = kColourRows[5].example;
    // A match must start on a 3-byte boundary. Otherwise a run of bytes straddling two characters
    // of the list could pass as one character.
    const auto isOneOf = [](std::string_view all, std::string_view c) {
        const size_t at = all.find(c);
        return at != std::string_view::npos && at % 3 == 0;
    };
    // `at` starts just past the full-width colon. Each pillar takes stem 3 + branch 3 + unit 3 +
    // blank 1 = 10 bytes, so the second pillar's stem starts at `at` + 10 and the fourth at `at` +
    // 30.
    size_t at = example.find("：") + std::string_view("：").size();
    for (int pillar = 0; pillar < 4; ++pillar, at += 10) {
        const std::string_view stem = example.substr(at, 3), branch = example.substr(at + 3, 3);
        EXPECT_TRUE(isOneOf(cal::kStems, stem)) << pillar << " " << stem;
        EXPECT_TRUE(isOneOf(cal::kBranches, branch)) << pillar << " " << branch;
    }
}

// Adds nothing to the shared fixture; the name only groups these tests.
class SettingsPageTest : public pagetest::PageTest {};

TEST_F(SettingsPageTest, TheRowsStandWhereTheDesignPutsThem) {
    SettingsPage page(context_);
    // There are 11 rows. Picker i carries tag 10001+i and stands at x 70, 5 pixels above its row's
    // y. Its example stands at (120, y), and its colour is the stored field that the row's member
    // pointer names, converted by `ui::fromWinColour`.
    for (int i = 0; i < 11; ++i) {
        const ColourRow& row = kColourRows[size_t(i)];
        EXPECT_EQ(page.picker(i)->objectName(), QString::number(10001 + i));
        EXPECT_EQ(page.picker(i)->pos(), QPoint(70, row.y - 5));
        EXPECT_EQ(page.position(page.exampleObject(i)), QPoint(120, row.y));
        EXPECT_EQ(page.picker(i)->colour(), ui::fromWinColour(context_.settings.*(row.field)));
    }
    EXPECT_EQ(page.positionBox()->count(), 3);
    // Item data is not the index: the item at index 2 holds 3. Likewise, index 1 is saved as
    // `startwz` 2 further below.
    EXPECT_EQ(page.positionBox()->itemData(2).toInt(), 3);
    EXPECT_EQ(page.saveButton()->geometry(), QRect(116, 495, 88, 25));
}

// Picking only recolours example 2. Example 4, `context_.settings` and the stored weekday colour
// must all stay as they were.
TEST_F(SettingsPageTest, APickerRecoloursOnlyItsExampleUntilSaved) {
    SettingsPage page(context_);
    const store::SettingsRecord before = context_.settings;
    const QColor otherBefore = page.colour(page.exampleObject(4));
    page.picker(2)->pick(QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(page.colour(page.exampleObject(2)), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(page.colour(page.exampleObject(4)), otherBefore);
    EXPECT_EQ(context_.settings, before);
    EXPECT_EQ(storedSettings().weekdaycolour, before.weekdaycolour);
}

// On the dark page an example in a dark or dull colour vanished. Each example keeps the user's
// colour and can be read: what stands just left and right of its text differs from that
// colour by at least 4.5:1. The stored colours stay untouched.
TEST_F(SettingsPageTest, EveryExampleCanBeReadInTheUsersOwnColour) {
    SettingsPage page(context_);
    const store::SettingsRecord before = context_.settings;
    // Samples the grabbed page 2 pixels left and right of the example's rectangle, at its middle
    // height. Each sample must reach `kReadableContrast` against the exact colour the user chose,
    // which the example must still carry.
    const auto readable = [&](int row, const QColor& colour) {
        SCOPED_TRACE(colour.name().toStdString() + " in row " + std::to_string(row));
        const int id = page.exampleObject(row);
        EXPECT_EQ(page.colour(id), colour);
        const QImage shown = page.grab().toImage();
        const QRect r = page.objectRect(id);
        const int middle = r.top() + r.height() / 2;
        for (const QPoint at : {QPoint(r.left() - 2, middle), QPoint(r.right() + 2, middle)})
            EXPECT_GE(ui::contrastRatio(colour, shown.pixelColor(at)), ui::kReadableContrast)
                << "behind it " << shown.pixelColor(at).name().toStdString();
    };
    // The first pass checks every row in its default colour. Then row 10 is driven through
    // extremes (black, white, yellow, mid grey) so the background must adapt to each of them.
    for (int row = 0; row < int(kColourRows.size());
         ++row)  // the defaults, black and grey-green among them
        readable(row, ui::fromWinColour(context_.settings.*(kColourRows[size_t(row)].field)));
    const QColor chosen[] = {
        Qt::black,  QColor(0x80, 0xa0, 0x80), QColor(0x12, 0x34, 0x56), Qt::red, Qt::white,
        Qt::yellow, QColor(0x7f, 0x7f, 0x7f)};
    for (const QColor& c : chosen) {
        page.picker(10)->pick(c);
        readable(10, c);
    }
    EXPECT_EQ(context_.settings, before);
    EXPECT_EQ(storedSettings().bqcolour, before.bqcolour);
}

// The swatch's own colour must not reach the dialog it opens: with the default black note
// colour, black OK and Cancel buttons could not be read.
// A swatch reached by Tab shows that it has the focus, whatever its colour.
TEST_F(SettingsPageTest, AFocusedColourSwatchShowsItsFocus) {
    SettingsPage page(context_);
    // The window has to be shown and active before `setFocus` can take, which the ASSERT after it
    // checks.
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    ColourPicker* swatch = page.picker(3);
    const QImage plain = swatch->grab().toImage();
    swatch->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(swatch->hasFocus());
    const QImage focused = swatch->grab().toImage();
    ASSERT_EQ(focused.size(), plain.size());
    // The ring: the edge pixels change, to the ring's blue.
    const QColor edge = focused.pixelColor(focused.width() / 2, 0);
    EXPECT_NE(edge, plain.pixelColor(plain.width() / 2, 0));
    EXPECT_GT(edge.blue(), 200);
    EXPECT_LT(edge.red(), 80);
}

TEST_F(SettingsPageTest, TheColourDialogKeepsItsOwnButtonColours) {
    SettingsPage page(context_);
    ColourPicker* swatch = page.picker(10);
    swatch->setColour(Qt::black);
    // Pixel (21, 10) lies in the swatch face, so this proves the swatch really paints black before
    // the dialog opens.
    EXPECT_EQ(QColor(swatch->grab().toImage().pixel(21, 10)), QColor(Qt::black));
    double buttonLightness = -1;
    // `click()` blocks in the modal dialog's event loop, so this zero-delay timer runs inside that
    // loop. It measures the mean lightness of the OK button and then rejects the dialog. If it
    // never runs, `buttonLightness` stays -1 and the check below fails.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QAbstractButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        const QImage face = ok->grab().toImage();
        double sum = 0;
        for (int y = 0; y < face.height(); ++y)
            for (int x = 0; x < face.width(); ++x) sum += QColor(face.pixel(x, y)).lightnessF();
        buttonLightness = sum / (face.width() * face.height());
        dialog->reject();
    });
    swatch->click();
    EXPECT_GT(buttonLightness, 0.5);
    EXPECT_EQ(swatch->colour(), QColor(Qt::black));  // cancelled: unchanged
}

// Each of the three explanations must end inside the page and be at least as wide as its text's
// advance in the font it is drawn with.
TEST_F(SettingsPageTest, EveryStartPositionExplanationStaysOnThePage) {
    SettingsPage page(context_);
    for (int i = 0; i < page.positionBox()->count(); ++i) {
        page.positionBox()->setCurrentIndex(i);
        const QRect r = page.objectRect(page.explanationObject());
        ASSERT_FALSE(r.isEmpty());
        EXPECT_LE(r.right(), page.width() - 1) << page.explanationText().toStdString();
        // and wide enough for its text in the font it is drawn with
        EXPECT_GE(r.width(), QFontMetrics(page.font(page.explanationObject()))
                                 .horizontalAdvance(page.explanationText()));
    }
}

TEST_F(SettingsPageTest, SavingWritesEverythingAppliesItAndReturnsToTheCalendar) {
    const platform::Environment& env = context_.paths.environment();
    // Starts with the startup entry present and `isstart` 1, so unchecking the box must remove the
    // entry on save.
    ASSERT_TRUE(platform::ensureStartupShortcut(context_.paths.programPath(), env));
    context_.settings.isstart = 1;
    SettingsPage page(context_);
    int recolour = 0;
    QObject::connect(&page, &SettingsPage::todayColoursChanged, [&] { ++recolour; });
    int finished = 0;
    QObject::connect(&page, &SettingsPage::finished, [&] { ++finished; });
    // The injected chooser returns 0x11,0x22,0x33 for picker 0. It is stored as 0x332211, with red
    // in the low byte; blue (0,0,255) for picker 10 is stored the same way as 0xFF0000.
    page.setColourChooser([](const QColor&, QWidget*) { return QColor(0x11, 0x22, 0x33); });
    page.picker(0)->click();
    page.picker(10)->pick(QColor(0, 0, 255));
    page.setFileChooser([](QWidget*) { return QStringLiteral("/pictures/note.jpg"); });
    page.chooseBackdrop();
    page.startCheck()->setChecked(false);
    page.positionBox()->setCurrentIndex(1);
    EXPECT_EQ(page.explanationText(), "启动后10秒后隐藏在桌面顶部");
    // Typed " 安徽省 安庆市 " is stored as "安徽安庆" once the province and city characters and the blanks
    // are removed.
    page.cityBox()->setText(" 安徽省 安庆市 ");
    page.saveButton()->click();

    EXPECT_EQ(page.statusText(), "更新系统数据成功!");
    EXPECT_EQ(recolour, 1);
    // The message stays in sight for a moment before the calendar comes back.
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(page.leaveTimer().isActive());
    EXPECT_GE(page.leaveTimer().interval(), 1000);
    // `qWaitFor` runs the event loop for up to 5 seconds so that the leave timer can emit
    // `finished`.
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished == 1; }, 5000));
    const store::SettingsRecord stored = storedSettings();
    EXPECT_EQ(stored.ymcolour, 0x332211u);
    EXPECT_EQ(stored.bqcolour, 0xFF0000u);
    EXPECT_EQ(stored.bqbackdrop, "/pictures/note.jpg");
    EXPECT_EQ(stored.isstart, 0);
    EXPECT_EQ(stored.startwz, 2);
    EXPECT_EQ(stored.weathercity, "安徽安庆");
    EXPECT_EQ(context_.settings.weathercity, "安徽安庆");
    EXPECT_EQ(context_.settings.ymcolour, 0x332211u);
    EXPECT_FALSE(platform::startupShortcutExists(env));

    // Checking the box again creates the entry; showing the page reads the saved values.
    page.startCheck()->setChecked(true);
    // This second save, with the box checked, must create the startup entry. The new page must
    // then read back every value saved by the first save.
    page.save();
    EXPECT_TRUE(platform::startupShortcutExists(env));
    SettingsPage again(context_);
    EXPECT_EQ(again.cityBox()->text(), "安徽安庆");
    EXPECT_EQ(again.positionBox()->currentIndex(), 1);
    EXPECT_EQ(again.explanationText(), "启动后10秒后隐藏在桌面顶部");
    EXPECT_EQ(again.backdropBox()->text(), "/pictures/note.jpg");
    EXPECT_TRUE(again.startCheck()->isChecked());
}

// The trigger aborts every update of `systable`. The save reports failure, yet `context_.settings`
// still takes the cleaned city "合肥" while the stored row keeps its empty city.
TEST_F(SettingsPageTest, AFailedWriteSaysSoButTheValuesHoldForThisRun) {
    exec(
        "CREATE TRIGGER refuse BEFORE UPDATE ON systable BEGIN SELECT RAISE(ABORT, 'refused'); "
        "END");
    SettingsPage page(context_);
    page.cityBox()->setText("合肥市");
    page.save();
    EXPECT_EQ(page.statusText(), "更新系统数据失败!");
    EXPECT_EQ(context_.settings.weathercity, "合肥");
    EXPECT_EQ(storedSettings().weathercity, "");
}

TEST_F(SettingsPageTest, AStartupEntryThatCannotBeWrittenIsAFailedSave) {
    const platform::Environment& env = context_.paths.environment();
    // A plain file where the autostart folder belongs: the entry cannot go in.
    {
        // The QFile is closed when this block ends. What is left is an empty plain file standing
        // where the autostart folder belongs.
        QFile blocker(QString::fromStdString(platform::autostartDir(env)));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    SettingsPage page(context_);
    page.startCheck()->setChecked(true);
    page.save();
    EXPECT_FALSE(platform::startupShortcutExists(env));
    EXPECT_EQ(page.statusText(), "更新系统数据失败!");
    // The settings row is written before the entry fails, so the stored row has `isstart` 1 even
    // though the status reports failure.
    EXPECT_EQ(storedSettings().isstart, 1);  // the row itself was written
}

// The database was locked at start: the page shows defaults, and saving them is refused.
TEST_F(SettingsPageTest, NothingIsSavedWhileTheStoredSettingsAreUnread) {
    const store::SettingsRecord before = storedSettings();
    // With `settingsPending` set, the save is refused and the stored row must equal the one read
    // before.
    context_.settingsPending = true;
    SettingsPage page(context_);
    page.cityBox()->setText("合肥市");
    page.save();
    EXPECT_EQ(page.statusText(), "更新系统数据失败!");
    EXPECT_EQ(storedSettings(), before);
}

// Posts a note so that a note window exists and shows its built-in picture. The connect stands in
// for the main window's wiring. After the save, the window must use the new picture file and draw
// its text in the picked green.
TEST_F(SettingsPageTest, SavingAsksAnOpenNoteWindowToRefresh) {
    notes::NotePage notes(context_);
    notes.textBox()->setPlainText("便签");
    notes.save(notes::NoteSaveMode::PostNow);
    notes::NoteWindow* w = notes.poster().noteWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->usesBuiltInPicture());

    const QString picture = QString::fromStdString(root() + "/paper.png");
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    ASSERT_TRUE(img.save(picture));
    SettingsPage page(context_);
    // As the main window wires the two pages.
    QObject::connect(&page, &SettingsPage::noteAppearanceChanged, &notes.poster(),
                     &notes::NotePoster::refreshNoteWindow);
    page.backdropBox()->setText(picture);
    page.picker(10)->pick(QColor(0, 128, 0));
    page.save();
    EXPECT_FALSE(w->usesBuiltInPicture());
    EXPECT_EQ(w->box()->colour(w->textObject()), QColor(0, 128, 0));
}

}  // namespace
}  // namespace store
