/*
 * Sets up Escape shortcuts and Tab chains for top-level windows. Each Escape helper makes a
 * shortcut parented to the window and connects it either to close() or to a button's click().
 * chainTabOrder links each neighbouring pair of widgets.
 */
#include "ui/window_keys.h"

#include <QAbstractButton>
#include <QShortcut>
#include <QWidget>

namespace ui {

namespace {

QShortcut* escapeIn(QWidget* window) {
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    // WindowShortcut fires while the focus is anywhere in this window, never in another one.
    escape->setContext(Qt::WindowShortcut);
    return escape;
}

}  // namespace

void closeOnEscape(QWidget* window) {
    QObject::connect(escapeIn(window), &QShortcut::activated, window, &QWidget::close);
}

void pressOnEscape(QWidget* window, QAbstractButton* button) {
    QObject::connect(escapeIn(window), &QShortcut::activated, button, &QAbstractButton::click);
}

void chainTabOrder(std::initializer_list<QWidget*> widgets) {
    QWidget* previous = nullptr;
    for (QWidget* w : widgets) {
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

}  // namespace ui
