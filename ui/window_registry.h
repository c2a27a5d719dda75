// The program's other top-level windows by their tags, so the main window can close them in
// a fixed order when the program ends. A window registers itself when it is created; a
// destroyed window drops out by itself.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <map>

namespace ui {

class WindowRegistry {
public:
    void add(const QString& tag, QWidget* window);
    // The open windows with this tag (sticky notes may be several).
    [[nodiscard]] QList<QWidget*> windows(const QString& tag) const;
    [[nodiscard]] QWidget* first(const QString& tag) const;
    // Destroys every open window of each tag, tag by tag in the order given.
    void destroyInOrder(const QStringList& tags);

private:
    std::map<QString, QList<QPointer<QWidget>>> windows_;
};

}  // namespace ui
