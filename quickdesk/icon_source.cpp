// Icons for desk items from launcher files, the icon theme or the program itself.
#include "quickdesk/icon_source.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>

#include "quickdesk/icon_list.h"
#include "quickdesk/launch_plan.h"
#include "quickdesk/regular_file.h"

namespace quickdesk {

namespace {

// Icon pictures are small; anything larger is not one.
constexpr qint64 kMaxIconBytes = 4 << 20;

QImage fromIcon(const QIcon& icon) {
    if (icon.isNull()) return {};
    return icon.pixmap(kIconSize, kIconSize).toImage();
}

}  // namespace

QImage SystemIconSource::iconFor(const QString& iconKey, const QString& target) const {
    if (!iconKey.isEmpty()) {
        if (QFileInfo(iconKey).isAbsolute()) {
            // Read here, as a regular file only: QImage(path) would wait forever on a FIFO.
            if (const std::optional<QByteArray> bytes = readRegularFile(iconKey, kMaxIconBytes)) {
                QImage img = QImage::fromData(*bytes);
                if (!img.isNull()) return img;
            }
        } else if (QIcon::hasThemeIcon(iconKey)) {
            QImage img = fromIcon(QIcon::fromTheme(iconKey));
            if (!img.isNull()) return img;
        }
    }
    const QString program = programOfTarget(target);
    // The file-type guess may read the file; only a regular file is asked about.
    if (program.isEmpty() || !QFileInfo(program).isFile()) return {};
    return fromIcon(QFileIconProvider().icon(QFileInfo(program)));
}

bool IconSource::canStart(const QString& target) const {
    return planLaunch(target).kind != LaunchPlan::Nothing;
}

}  // namespace quickdesk
