// The small widgets the windows are made of: floating objects, picture buttons by state,
// the colour key, and the registry that closes windows in order.
#include <gtest/gtest.h>

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmapCache>
#include <QPointer>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QVBoxLayout>

#include "tests/support/watchdog.h"
#include "ui/animation_box.h"
#include "ui/colours.h"
#include "ui/contrast.h"
#include "ui/file_dialog_words.h"
#include "ui/layered_window.h"
#include "ui/message_box.h"
#include "ui/picture_button.h"
#include "ui/pictures.h"
#include "ui/window_look.h"
#include "ui/window_registry.h"
#include "ui/words_label.h"

namespace {

TEST(AnimationBox, ObjectsAreCreatedChangedAndRemoved) {
    ui::AnimationBox box;
    box.resize(320, 200);
    ui::AnimObject pattern;
    pattern.text = "甲";
    pattern.colour = Qt::red;
    const int a = box.create(pattern, {10, 20});
    const int b = box.create(pattern, {30, 40});
    EXPECT_NE(a, b);
    EXPECT_EQ(box.count(), 2);
    box.setText(a, "乙\r\n丙");
    box.setColour(a, Qt::green);
    box.move(a, {50, 60});
    EXPECT_EQ(box.text(a), "乙\r\n丙");
    EXPECT_EQ(box.colour(a), QColor(Qt::green));
    EXPECT_EQ(box.position(a), QPoint(50, 60));
    EXPECT_EQ(box.text(b), "甲");  // the pattern is copied, not shared
    // Two lines are taller than one.
    EXPECT_GT(box.objectRect(a).height(), box.objectRect(b).height());
    box.remove(a);
    EXPECT_FALSE(box.exists(a));
    box.setText(a, "gone");  // a removed number is ignored
    EXPECT_EQ(box.count(), 1);
    box.removeAll();
    EXPECT_EQ(box.count(), 0);
    EXPECT_NE(box.create(pattern, {0, 0}), b);  // numbers are not reused
}

TEST(AnimationBox, RemovalAfterADelay) {
    ui::AnimationBox box;
    const int id = box.create({}, {0, 0});
    const int kept = box.create({}, {0, 0});
    box.removeAfter(id, 20);
    EXPECT_EQ(box.pendingRemovalDelay(id), 20);
    EXPECT_EQ(box.pendingRemovalDelay(kept), -1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !box.exists(id); }));
    EXPECT_TRUE(box.exists(kept));
}

// How two drawings of the same words differ: the pixels `a` inked (not its ground, the
// corner's colour) and the largest difference of a channel anywhere.
struct Likeness {
    int inked = 0;
    int worst = 0;
};
Likeness likeness(const QImage& drawnA, const QImage& drawnB) {
    const QImage a = drawnA.convertToFormat(QImage::Format_RGB32);
    const QImage b = drawnB.convertToFormat(QImage::Format_RGB32);
    Likeness l;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (p != a.pixel(0, 0)) ++l.inked;
            l.worst = std::max({l.worst, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return l;
}

// Words drawn once and tinted when painted stand where the same text drawn directly stands,
// with the same rectangle and baseline, and look the same on the panel's blue: the edges differ
// by a few levels, a little more for a coloured text, whose channels the screen blends apart.
// Changed, they are drawn again.
TEST(AnimationBox, WordsDrawnOnceLookLikeTheTextDrawnDirectly) {
    struct Case {
        const char* text;
        const char* then;
        const char* family;
        int pixels;
        QRgb colour;
        int tolerance;
    };
    const Case cases[] = {
        {"14", "15", "Noto Serif CJK SC", 64, 0xffffffff, 8},
        {"2026年12月", "2027年1月", "Noto Serif CJK SC", 16, 0xffffff00, 24},
        {"星期一", "星期二", "Noto Serif CJK SC", 16, 0xff8fa89a, 12},
        {"甲子\r\n乙丑", "丙寅\r\n丁卯", "Noto Sans CJK SC", 12, 0xffffffff, 8},
    };
    struct Drawn {
        std::unique_ptr<ui::AnimationBox> box;
        int id;
    };
    auto make = [](const Case& c, bool once) {
        Drawn d{std::make_unique<ui::AnimationBox>(), 0};
        d.box->resize(200, 120);
        QPixmap ground(200, 120);
        ground.fill(QColor(0x1e, 0x2c, 0x3d));
        d.box->setBackground(ground);
        ui::AnimObject o = ui::textTemplate();
        o.text = QString::fromUtf8(c.text);
        o.font = QFont(QString::fromLatin1(c.family));
        o.font.setPixelSize(c.pixels);
        o.colour = QColor::fromRgba(c.colour);
        o.drawnOnce = once;
        d.id = d.box->create(o, {10, 8});
        return d;
    };
    auto expectAlike = [](Drawn& direct, Drawn& once, int tolerance) {
        EXPECT_EQ(once.box->objectRect(once.id), direct.box->objectRect(direct.id));
        EXPECT_EQ(once.box->baseline(once.id, 1), direct.box->baseline(direct.id, 1));
        const Likeness l = likeness(direct.box->grab().toImage(), once.box->grab().toImage());
        EXPECT_GT(l.inked, 20);
        EXPECT_LE(l.worst, tolerance);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Drawn direct = make(c, false), once = make(c, true);
        expectAlike(direct, once, c.tolerance);
        direct.box->setText(direct.id, QString::fromUtf8(c.then));
        once.box->setText(once.id, QString::fromUtf8(c.then));
        expectAlike(direct, once, c.tolerance);
    }
}

// A label drawn from words drawn once shows what a QLabel of the same font, colour, size and
// alignment shows, to the same few levels at the edges.
TEST(WordsLabel, LooksLikeAQLabel) {
    struct Case {
        const char* text;
        int pixels;
        QSize size;
        Qt::Alignment alignment;
    };
    const Case cases[] = {
        {"Qorvel万年历 V7.5", 13, {150, 22}, Qt::AlignLeft | Qt::AlignVCenter},
        {"年", 12, {12, 15}, Qt::AlignCenter},
        {"今日宜忌", 12, {60, 40}, Qt::AlignRight | Qt::AlignBottom},
    };
    const QColor colour(0xe8, 0xf1, 0xfb);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QFont font = QApplication::font();
        font.setPixelSize(c.pixels);
        font.setBold(true);
        auto shown = [&](QWidget* label) {
            QWidget ground;
            ground.resize(c.size + QSize(8, 8));
            ground.setAutoFillBackground(true);
            QPalette pal = ground.palette();
            pal.setColor(QPalette::Window, QColor(0x1e, 0x2c, 0x3d));
            ground.setPalette(pal);
            label->setParent(&ground);
            label->setGeometry(QRect(QPoint(4, 4), c.size));
            label->setFont(font);
            QImage image = ground.grab().toImage().convertToFormat(QImage::Format_RGB32);
            label->setParent(nullptr);
            return image;
        };
        QLabel plain(QString::fromUtf8(c.text));
        plain.setAlignment(c.alignment);
        QPalette pal = plain.palette();
        pal.setColor(QPalette::WindowText, colour);
        plain.setPalette(pal);
        ui::WordsLabel drawn;
        drawn.setText(QString::fromUtf8(c.text));
        drawn.setAlignment(c.alignment);
        drawn.setColour(colour);
        const Likeness l = likeness(shown(&plain), shown(&drawn));
        EXPECT_GT(l.inked, 20);
        EXPECT_LE(l.worst, 8);
    }
}

TEST(PictureButton, PaintsThePictureOfItsState) {
    auto solid = [](QColor c) {
        QPixmap p(20, 20);
        p.fill(c);
        return p;
    };
    ui::PictureButton b;
    b.resize(20, 20);
    b.setPictures({solid(Qt::red), solid(Qt::green), solid(Qt::blue), solid(Qt::gray)});
    EXPECT_EQ(b.grab().toImage().pixelColor(10, 10), QColor(Qt::red));
    b.setDown(true);
    EXPECT_EQ(b.grab().toImage().pixelColor(10, 10), QColor(Qt::blue));
    b.setDown(false);
    b.setEnabled(false);
    EXPECT_EQ(b.grab().toImage().pixelColor(10, 10), QColor(Qt::gray));
}

// Tab reaches the buttons and shows where it is; a click still takes no focus.
TEST(PictureButton, TabShowsFocusAndEnterPressesButAClickTakesNoFocus) {
    QWidget window;
    auto* first = new ui::PictureButton(&window);
    auto* second = new ui::PictureButton(&window);
    for (ui::PictureButton* b : {first, second}) b->setPicture(QPixmap(20, 20));
    first->setGeometry(0, 0, 20, 20);
    second->setGeometry(30, 0, 20, 20);
    int presses = 0;
    QObject::connect(second, &QAbstractButton::clicked, [&] { ++presses; });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_FALSE(second->hasFocus());
    EXPECT_EQ(presses, 1);
    const QImage unfocused = second->grab().toImage();
    second->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(second->hasFocus());
    EXPECT_NE(second->grab().toImage(), unfocused);
    QTest::keyClick(second, Qt::Key_Return);
    QTest::keyClick(second, Qt::Key_Space);
    EXPECT_EQ(presses, 3);
    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_TRUE(first->hasFocus());
}

TEST(LayeredWindow, TheKeyColourBecomesTransparent) {
    QImage img(4, 1, QImage::Format_RGB32);
    img.setPixelColor(0, 0, QColor(0, 0, 255));
    img.setPixelColor(1, 0, QColor(0, 0, 254));
    img.setPixelColor(2, 0, QColor(255, 255, 255));
    img.setPixelColor(3, 0, QColor(0, 0, 255));
    ui::LayeredWindow w;
    w.setColourKey(QColor(0, 0, 255));
    w.setBackground(img);
    const QImage& keyed = w.keyedBackground();
    EXPECT_EQ(qAlpha(keyed.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(keyed.pixel(1, 0)), 255);
    EXPECT_EQ(qAlpha(keyed.pixel(2, 0)), 255);
    EXPECT_EQ(qAlpha(keyed.pixel(3, 0)), 0);
}

TEST(Colours, SettingsValuesAreRedInTheLowByte) {
    EXPECT_EQ(ui::fromWinColour(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(ui::fromWinColour(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(ui::fromWinColour(ui::kPanelGrey), QColor(102, 104, 110));
    EXPECT_EQ(ui::toWinColour(QColor(102, 104, 110)), 0x6E6866u);
}

TEST(Contrast, RatiosAndTheBackdropOfAColourThatWouldVanish) {
    EXPECT_NEAR(ui::contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(ui::contrastRatio(Qt::white, Qt::black), 21.0, 1e-9);
    EXPECT_NEAR(ui::contrastRatio(QColor(0x12, 0x34, 0x56), QColor(0x12, 0x34, 0x56)), 1.0, 1e-9);
    EXPECT_NEAR(ui::contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);  // WCAG's own
    const QColor page(0x22, 0x34, 0x4a);
    struct Case {
        QColor text;
        bool backdrop;
    };
    const Case cases[] = {{Qt::white, false},
                          {Qt::yellow, false},
                          {Qt::black, true},
                          {QColor(0x80, 0xa0, 0x80), true},  // grey-green: just under 4.5
                          {QColor(0x12, 0x34, 0x56), true},
                          {Qt::red, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.name().toStdString());
        const QColor chip = ui::readableBackdrop(c.text, page);
        EXPECT_EQ(chip.isValid(), c.backdrop);
        if (chip.isValid()) {
            EXPECT_GE(ui::contrastRatio(c.text, chip), ui::kReadableContrast);
        }
    }
}

// The window manager's title bar needs the title's width and room for its icon and buttons;
// a short question's box was narrower than that and the title was cut.
TEST(MessageBoxes, AreWideEnoughForTheirTitles) {
    struct Case {
        const char* title;
        const char* text;
    };
    const Case cases[] = {
        {"清空提醒吗", "确定清空当前全部提醒吗?"},
        {"清除便签吗", "确定清除全部便签吗?"},
        {"一个相当长的标题，比问题本身长得多的那种标题", "好吗?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const auto box =
            ui::makeQuestion(nullptr, QString::fromUtf8(c.title), QString::fromUtf8(c.text));
        box->show();
        QApplication::processEvents();
        QFont bold = box->font();
        bold.setBold(true);
        EXPECT_GE(box->width(), QFontMetrics(bold).horizontalAdvance(box->windowTitle()) +
                                    ui::kTitleBarAllowance);
        EXPECT_EQ(box->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()),
                  box->button(QMessageBox::No));
        box->hide();
    }
}

// Qt's Chinese translation leaves the kind of a folder in English in the file dialog.
TEST(FileDialogWords, AFolderIsCalledAFolderInChinese) {
    ui::installFileDialogWords();
    ui::installFileDialogWords();  // a second call adds nothing
    EXPECT_EQ(qApp->findChildren<QTranslator*>("qorvelFileDialogWords").size(), 1);
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("照片"));
    const QAbstractFileIconProvider icons;
    EXPECT_EQ(icons.type(QFileInfo(dir.path() + "/照片")), "文件夹");
    // Other texts still pass through to Qt's own translation.
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "No such word"),
              "No such word");
}

// A window built from layouts, given the program's look: no system frame, its controls below
// the title bar, its own close button at the top right, Escape closes it, and only the title
// bar drags it.
TEST(WindowLook, FramesALaidOutWindowAndClosesAndDragsLikeTheOthers) {
    ui::initResources();
    QWidget window(nullptr, Qt::Tool);
    window.setWindowTitle(QStringLiteral("纪念日"));
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("标题:"));
    layout->addWidget(label);
    ui::WindowLook* look = ui::WindowLook::apply(&window);
    window.resize(300, 200);
    window.move(100, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_GE(label->geometry().top(), ui::kTitleBarHeight);
    ASSERT_NE(look->closeButton(), nullptr);
    EXPECT_EQ(look->closeButton()->geometry().topRight(), QPoint(300 - 1 - 10, 5));

    // A press on the body moves nothing; one on the title bar drags the window along.
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(150, 150));
    QMouseEvent bodyMove(QEvent::MouseMove, QPointF(170, 170),
                         window.mapToGlobal(QPointF(170, 170)), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&window, &bodyMove);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(170, 170));
    EXPECT_EQ(window.pos(), QPoint(100, 100));
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(150, 15));
    QMouseEvent titleMove(QEvent::MouseMove, QPointF(180, 25), window.mapToGlobal(QPointF(180, 25)),
                          Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&window, &titleMove);
    EXPECT_EQ(window.pos(), QPoint(130, 110));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(180, 25));

    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    window.show();
    look->closeButton()->click();
    EXPECT_FALSE(window.isVisible());
}

}  // namespace

namespace ui {
void PrintTo(const PictureKey& k, std::ostream* os) {
    *os << k.name.toStdString() << " " << k.size.width() << "x" << k.size.height();
}
}  // namespace ui

namespace {

// The pictures a window takes from the worker are the ones it would have rendered itself,
// whichever order it takes them in; a picture nobody listed is rendered on the spot.
TEST(RenderAhead, HandsEachWindowThePictureItAsksFor) {
    auto reference = [](const QString& name, QSize size) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QSvgRenderer renderer(QStringLiteral(":/pictures/%1.svg").arg(name));
        QPainter p(&image);
        renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
        return image;
    };
    QPixmapCache::clear();
    const testsupport::Watchdog watchdog(std::chrono::seconds(30), "pictures rendered ahead");
    QFont serif(QStringLiteral("Noto Serif CJK SC"));
    serif.setPixelSize(64);
    const ui::WordsKey day = ui::wordsKey(QStringLiteral("14"), serif, 0, 1.0);
    const ui::WordsKey unused = ui::wordsKey(QStringLiteral("15"), serif, 0, 1.0);
    const ui::PicturesAhead ahead({ui::PictureKey{"page_background", {320, 530}},
                                   ui::PictureKey{"close", {35, 25}}, day, unused,
                                   ui::PictureKey{"page_background", {160, 265}},
                                   ui::PictureKey{"window_frame", {320, 600}}});
    // Words drawn on the worker are those drawn on the spot.
    const ui::DrawnWords ahead14 = ui::drawnWords(day);
    const ui::DrawnWords spot14 = ui::AnimationBox::wordsPicture(day);
    EXPECT_TRUE(ahead14.image == spot14.image);
    EXPECT_EQ(ahead14.offset, spot14.offset);
    EXPECT_EQ(ahead14.width, spot14.width);
    EXPECT_EQ(ahead14.ascent, spot14.ascent);
    const std::vector<ui::PictureKey> taken = {{"window_frame", {320, 600}},
                                               {"page_background", {160, 265}},
                                               {"tray", {64, 64}},
                                               {"page_background", {320, 530}}};
    for (const ui::PictureKey& k : taken) {
        const QImage got = ui::picture(k.name, k.size).toImage();
        EXPECT_TRUE(got.convertToFormat(QImage::Format_ARGB32_Premultiplied) ==
                    reference(k.name, k.size))
            << k.name.toStdString() << " at " << k.size.width() << "x" << k.size.height();
    }
    EXPECT_EQ(ahead.left(), (std::vector<ui::AheadKey>{ui::PictureKey{"close", {35, 25}}, unused}));
}

// A program that ends before its window (a second copy) drops the rest of the list; a picture
// asked for after that is rendered on the spot, not looked up in the worker that is gone.
TEST(RenderAhead, AfterItIsGonePicturesAreRenderedOnTheSpot) {
    QPixmapCache::clear();
    const testsupport::Watchdog watchdog(std::chrono::seconds(30), "pictures rendered ahead");
    std::vector<ui::AheadKey> many;
    many.reserve(200);
    for (int n = 0; n < 200; ++n) many.emplace_back(ui::PictureKey{"window_frame", {320 + n, 600}});
    { const ui::PicturesAhead ahead(many); }
    EXPECT_EQ(ui::picture("window_frame", {320, 600}).size(), QSize(320, 600));
}

TEST(WindowRegistry, DestroysByTagInTheGivenOrderAndForgetsClosedWindows) {
    ui::WindowRegistry r;
    QStringList order;
    auto add = [&](const QString& tag) {
        auto* w = new QWidget;
        r.add(tag, w);
        QObject::connect(w, &QObject::destroyed, [&order, tag] { order << tag; });
        return w;
    };
    add("b");
    QWidget* early = add("a");
    add("a");
    add("c");
    delete early;  // closed by the user before the end
    order.clear();
    EXPECT_EQ(r.windows("a").size(), 1);
    r.destroyInOrder({"a", "b"});
    EXPECT_EQ(order, QStringList({"a", "b"}));
    EXPECT_EQ(r.first("a"), nullptr);
    EXPECT_NE(r.first("c"), nullptr);
    r.destroyInOrder({"c"});
}

}  // namespace
