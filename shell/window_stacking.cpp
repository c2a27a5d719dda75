// The panel as every window's owner, and modal questions above all of ours.
#include "shell/window_stacking.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include "platform/desktop/x11_windows.h"

namespace shell {

StackingSteps stackingFor(const ShownWindow& w) {
    if (w.isPanel || w.isPopup) return {};
    StackingSteps s;
    s.belongToPanel = !w.hasTransientParent;
    if (w.modal) {
        s.raise = true;
        s.stayOnTop = w.oursStayOnTop;
    }
    return s;
}

namespace {

bool staysOnTop(const QWidget* w) {
    if (w->windowFlags() & Qt::WindowStaysOnTopHint) return true;
    // The panel changes the flag on its native window only (see MainWindow::setTopmost), and
    // an unmanaged window is above every managed one.
    const QWindow* native = w->windowHandle();
    return (native && (native->flags() & Qt::WindowStaysOnTopHint)) ||
           (w->windowFlags() & Qt::X11BypassWindowManagerHint);
}

bool isPopup(const QWidget* w) {
    switch (w->windowType()) {
        case Qt::Popup:
        case Qt::ToolTip:
        case Qt::SplashScreen:
        case Qt::Desktop:
            return true;
        default:
            return w->windowFlags() & Qt::X11BypassWindowManagerHint;
    }
}

}  // namespace

WindowStacking::WindowStacking(QWidget* panel) : QObject(panel), panel_(panel) {
    qApp->installEventFilter(this);
}

WindowStacking::~WindowStacking() { qApp->removeEventFilter(this); }

bool WindowStacking::oursStayOnTop(const QWidget* except) const {
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w != except && w->isVisible() && !isPopup(w) && staysOnTop(w)) return true;
    // The panel counts even as an unmanaged window, which isPopup leaves out.
    return panel_ && panel_ != except && panel_->isVisible() && staysOnTop(panel_);
}

bool WindowStacking::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType() || !panel_) return false;
    if (event->type() == QEvent::Paint && !justShown_.isEmpty()) {
        auto* w = static_cast<QWidget*>(watched);
        for (qsizetype i = 0; i < justShown_.size(); ++i)
            if (justShown_[i].window == w) {
                const Pending p = justShown_.takeAt(i);
                afterMapped(*w, p);
                break;
            }
        return false;
    }
    // A window's show event comes before it is mapped, while its hints can still be set.
    if (event->type() != QEvent::Show) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (!w->isWindow()) return false;
    QWindow* native = w->windowHandle();
    if (!native) return false;
    ShownWindow shown;
    shown.isPanel = w == panel_;
    shown.isPopup = isPopup(w);
    shown.hasTransientParent = native->transientParent() != nullptr;
    shown.modal = w->isModal();
    shown.oursStayOnTop = shown.modal && oursStayOnTop(w);
    Pending p{w, stackingFor(shown), false};
    // No window manager stacks the unmanaged panel: it would stay above this window.
    p.belowPanelFirst = !shown.isPanel && !shown.isPopup && panel_->isVisible() &&
                        (panel_->windowFlags() & Qt::X11BypassWindowManagerHint);
    justShown_.removeIf([](const Pending& q) { return !q.window; });
    if (!shown.isPopup || shown.isPanel) justShown_.append(p);
    return false;
}

void WindowStacking::afterMapped(QWidget& w, const Pending& p) {
    // Painted means mapped, in the frame the window manager made for it and placed.
    QWindow& native = *w.windowHandle();
    platform::syncPositionWithServer(native);
    // For the window manager only: a Qt transient parent would also make Qt count the panel
    // as active while this window has the keyboard, and fire the panel's shortcuts here.
    if (p.steps.belongToPanel) {
        panel_->winId();  // the panel's native window, made if it was never shown
        platform::setTransientFor(native, *panel_->windowHandle());
    }
    // Changed on the mapped window: before the map it would make Qt build it anew.
    if (p.steps.stayOnTop) native.setFlag(Qt::WindowStaysOnTopHint, true);
    if (p.belowPanelFirst && panel_->isVisible())
        platform::stackJustBelow(*panel_->windowHandle(), native);
    if (p.steps.raise) {
        w.raise();
        w.activateWindow();
    }
}

}  // namespace shell
