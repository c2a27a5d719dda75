// Icons for desk items from launcher files, the icon theme or the program itself.
#include "quickdesk/icon_source.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QStandardPaths>

#include "quickdesk/icon_list.h"
#include "quickdesk/launcher_entry.h"

namespace quickdesk {

namespace {

QImage fromIcon(const QIcon& icon) {
    if (icon.isNull()) return {};
    return icon.pixmap(kIconSize, kIconSize).toImage();
}

}  // namespace

QString programOfTarget(const QString& target) {
    if (target.isEmpty()) return {};
    const QFileInfo whole(target);
    if (whole.isAbsolute() && whole.exists()) return whole.absoluteFilePath();
    std::vector<std::string> args;
    if (!splitExec(target.toStdString(), args) || args.empty()) return {};
    const QString program = QString::fromStdString(args.front());
    const QFileInfo fi(program);
    if (fi.isAbsolute()) return fi.exists() ? fi.absoluteFilePath() : QString();
    // A bare name runs from PATH; a relative path would depend on the working folder.
    if (program.contains(QLatin1Char('/'))) return {};
    return QStandardPaths::findExecutable(program);
}

QImage SystemIconSource::iconFor(const QString& iconKey, const QString& target) const {
    if (!iconKey.isEmpty()) {
        if (QFileInfo(iconKey).isAbsolute()) {
            QImage img(iconKey);
            if (img.isNull()) img = fromIcon(QIcon(iconKey));
            if (!img.isNull()) return img;
        } else if (QIcon::hasThemeIcon(iconKey)) {
            const QImage img = fromIcon(QIcon::fromTheme(iconKey));
            if (!img.isNull()) return img;
        }
    }
    const QString program = programOfTarget(target);
    if (program.isEmpty()) return {};
    return fromIcon(QFileIconProvider().icon(QFileInfo(program)));
}

}  // namespace quickdesk
