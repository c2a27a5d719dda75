// Where an item's 32 x 32 icon comes from: the launcher's Icon (a picture file or a name in
// the icon theme), else the target program's own icon. An interface so tests need no theme.
#pragma once

#include <QImage>
#include <QString>

namespace quickdesk {

class IconSource {
public:
    virtual ~IconSource() = default;
    // `iconKey` is a launcher's Icon value ("" for none), `target` the item's target. A null
    // image when no icon can be taken.
    virtual QImage iconFor(const QString& iconKey, const QString& target) const = 0;
};

class SystemIconSource final : public IconSource {
public:
    QImage iconFor(const QString& iconKey, const QString& target) const override;
};

// The program file a target runs: the target itself when it names a file, else the first
// argument of its command line, searched on PATH when it is a bare name. "" when not found.
QString programOfTarget(const QString& target);

}  // namespace quickdesk
