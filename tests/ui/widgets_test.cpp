// The small widgets the windows are made of: floating objects, picture buttons by state,
// the colour key, and the registry that closes windows in order.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTest>

#include "ui/animation_box.h"
#include "ui/colours.h"
#include "ui/layered_window.h"
#include "ui/picture_button.h"
#include "ui/window_registry.h"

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
