// Tab through every page and window: each enabled control is reached once a round, in reading
// order (top to bottom, left to right within a row). A control made of parts (a month
// calendar, a date box) counts as one place; its parts may come in their own order.
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <functional>

#include "shell/main_window.h"
#include "tests/shell/fakes.h"
#include "ui/animation_box.h"

namespace {

using shell::MainWindow;

// The widget whose place in the window orders `w`: `w` itself, or the control it is part of.
QWidget* placeOf(QWidget* w, QWidget* window) {
    const auto isContainer = [window](const QWidget* p) {
        return p == window || p->metaObject() == &QWidget::staticMetaObject ||
               qobject_cast<const QStackedWidget*>(p) || qobject_cast<const QTabWidget*>(p) ||
               qobject_cast<const ui::AnimationBox*>(p);
    };
    while (w->parentWidget() && !isContainer(w->parentWidget())) w = w->parentWidget();
    return w;
}

QRect rectIn(QWidget* w, QWidget* window) {
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

bool takesTab(QWidget* w, QWidget* window) {
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisibleTo(window) &&
           w->isEnabled() && !w->focusProxy() && w->window() == window;
}

// The places in reading order: sorted by top; a place joins the row of the one before when
// its middle lies above that row's first place's bottom; rows read left to right.
QList<QWidget*> readingOrder(QList<QWidget*> places, QWidget* window) {
    std::sort(places.begin(), places.end(), [&](QWidget* a, QWidget* b) {
        return rectIn(a, window).center().y() < rectIn(b, window).center().y();
    });
    QList<QWidget*> out;
    for (qsizetype i = 0; i < places.size();) {
        const int rowBottom = rectIn(places[i], window).bottom();
        qsizetype end = i + 1;
        while (end < places.size() && rectIn(places[end], window).center().y() <= rowBottom) ++end;
        QList<QWidget*> row = places.mid(i, end - i);
        std::stable_sort(row.begin(), row.end(), [&](QWidget* a, QWidget* b) {
            const QRect ra = rectIn(a, window), rb = rectIn(b, window);
            return ra.left() != rb.left() ? ra.left() < rb.left() : ra.top() < rb.top();
        });
        out += row;
        i = end;
    }
    return out;
}

QString nameOf(QWidget* w) {
    return QString::fromLatin1(w->metaObject()->className()) + u'/' + w->objectName();
}

// Tabs from `first` until the focus comes to a control it reached before (or goes nowhere);
// the controls that took the focus, in order, and the one it came back to. A date box takes
// a Tab for each of its sections before it lets the focus go, as Qt's date boxes do; a box
// that keeps the focus longer traps it.
struct Round {
    QList<QWidget*> seen;
    QWidget* backTo = nullptr;
};
Round walk(QWidget* first) {
    first->setFocus(Qt::TabFocusReason);
    Round r;
    for (QWidget* now = QApplication::focusWidget(); now; now = QApplication::focusWidget()) {
        if (r.seen.contains(now)) {
            r.backTo = now;
            break;
        }
        r.seen << now;
        for (int tabs = 0; tabs < 4 && QApplication::focusWidget() == now; ++tabs)
            QTest::keyClick(now, Qt::Key_Tab);
    }
    return r;
}

void checkTabOrder(QWidget* window) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QList<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (takesTab(w, window)) controls << w;
    ASSERT_FALSE(controls.isEmpty());
    QList<QWidget*> places;
    for (QWidget* c : controls)
        if (!places.contains(placeOf(c, window))) places << placeOf(c, window);
    const QList<QWidget*> expected = readingOrder(places, window);

    QWidget* first = nullptr;
    for (QWidget* c : controls)
        if (placeOf(c, window) == expected.first() && !first) first = c;
    const Round round = walk(first);
    EXPECT_EQ(round.backTo, first) << "Tab stays in or returns to "
                                   << (round.backTo ? nameOf(round.backTo).toStdString() : "none");

    QStringList seenNames, expectedNames;
    for (QWidget* c : round.seen)
        if (seenNames.isEmpty() || seenNames.last() != nameOf(placeOf(c, window)))
            seenNames << nameOf(placeOf(c, window));
    for (QWidget* p : expected) expectedNames << nameOf(p);
    EXPECT_EQ(seenNames.join(QStringLiteral(" → ")).toStdString(),
              expectedNames.join(QStringLiteral(" → ")).toStdString());
    for (QWidget* c : controls)
        EXPECT_TRUE(round.seen.contains(c)) << "never reached: " << nameOf(c).toStdString();
}

QWidget* visibleWindowNamed(const char* name) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String(name) && top->isVisible()) return top;
    return nullptr;
}

TEST(TabOrder, EveryPageAndWindowInReadingOrder) {
    fakes::Context f;
    MainWindow w(f.ctx, f.options());
    w.show();
    struct Case {
        const char* what;
        std::function<QWidget*()> open;
    };
    // A page of the main window: Tab goes round the whole window, page and bars.
    const auto page = [&w](int index) {
        return [&w, index]() -> QWidget* {
            w.selectPage(index);
            return &w;
        };
    };
    // A window of its own, opened from the main window.
    const auto secondary = [](std::function<void()> open, const char* name) {
        return [open, name]() -> QWidget* {
            open();
            return visibleWindowNamed(name);
        };
    };
    const Case cases[] = {
        {"calendar", page(shell::kCalendarPage)},
        {"reminders", page(shell::kReminderPage)},
        {"notes", page(shell::kNotesPage)},
        {"quick desk", page(shell::kDeskPage)},
        {"settings", page(shell::kSettingsPage)},
        {"data management", secondary([&w] { w.openDataManagement(); }, "dataBaseWindows")},
        {"almanac", secondary([&w] { w.openAlmanac(cal::makeDateTime(2013, 10, 14, 8, 0, 0)); },
                              "gaownlWindows")},
        {"about", secondary([&w] { w.openAbout(); }, "aboutwindows")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* window = c.open();
        ASSERT_NE(window, nullptr);
        checkTabOrder(window);
        if (window != &w) window->close();
        QApplication::processEvents();
    }
}

}  // namespace
