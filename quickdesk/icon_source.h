// Where an item's 32 x 32 icon comes from: the launcher's Icon (a picture file or a name in
// the icon theme), else the target program's own icon; and whether its target can start. An
// interface so tests need no theme and no installed programs.
#pragma once

#include <QImage>
#include <QString>

namespace quickdesk {

class IconSource {
public:
    virtual ~IconSource() = default;
    // `iconKey` is a launcher's Icon value ("" for none), `target` the item's target. A null
    // image when no icon can be taken.
    [[nodiscard]] virtual QImage iconFor(const QString& iconKey, const QString& target) const = 0;
    // Whether the target can be started at all (it has a launch plan); an item that cannot
    // is never stored, since double-clicking it would do nothing.
    [[nodiscard]] virtual bool canStart(const QString& target) const;
};

class SystemIconSource final : public IconSource {
public:
    [[nodiscard]] QImage iconFor(const QString& iconKey, const QString& target) const override;
};

}  // namespace quickdesk
