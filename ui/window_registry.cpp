// The registry of top-level windows by tag, closed in a fixed order.
#include "ui/window_registry.h"

namespace ui {

void WindowRegistry::add(const QString& tag, QWidget* window) {
    auto& list = windows_[tag];
    // QPointers of destroyed windows read as null. Removing them here stops the list from growing;
    // adding the same window twice keeps both entries.
    list.removeAll(nullptr);
    list.append(window);
}

QList<QWidget*> WindowRegistry::windows(const QString& tag) const {
    QList<QWidget*> out;
    auto it = windows_.find(tag);
    if (it == windows_.end()) return out;
    for (const QPointer<QWidget>& w : it->second)
        if (w) out.append(w.data());
    return out;
}

QWidget* WindowRegistry::first(const QString& tag) const {
    const QList<QWidget*> list = windows(tag);
    // This is the earliest-registered window of the tag that is still alive.
    return list.isEmpty() ? nullptr : list.first();
}

void WindowRegistry::destroyInOrder(const QStringList& tags) {
    for (const QString& tag : tags) {
        // windows() returns a separate list taken before any delete, so deleting does not disturb
        // the loop. The tag is then dropped entirely.
        for (QWidget* w : windows(tag)) delete w;
        windows_.erase(tag);
    }
}

}  // namespace ui
