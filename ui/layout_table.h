// A window's design as data: every control's name, position and size in one table, so a
// window's code places controls by name and a test can compare the table with the design.
#pragma once

#include <QRect>
#include <QWidget>
#include <span>
#include <string_view>

namespace ui {

// Every page of the main window (the calendar, desk, reminder, note, settings and web pages)
// fills the page slot myList.
inline constexpr int kPageWidth = 320;
inline constexpr int kPageHeight = 530;
inline constexpr QSize kPageSize{kPageWidth, kPageHeight};

struct Placement {
    std::string_view name;
    int x, y, width, height;

    [[nodiscard]] QRect rect() const { return QRect(x, y, width, height); }
};

// The entry named `name`; a missing name is a programming error caught by tests, so it
// answers an empty rectangle rather than failing at run time.
inline QRect placementOf(std::span<const Placement> table, std::string_view name) {
    for (const Placement& p : table)
        if (p.name == name) return p.rect();
    return {};
}

// Sets the object name (so tests and style sheets find it) and the geometry from the table.
inline void place(QWidget* w, std::span<const Placement> table, std::string_view name) {
    w->setObjectName(QString::fromUtf8(name));
    w->setGeometry(placementOf(table, name));
}

}  // namespace ui
