/*
 * Serves this library's pictures. The resource is registered lazily, on first use. The four badge
 * pictures get their words drawn centred over the base picture, and each drawn copy is cached in
 * QPixmapCache by name and size. Every other name is passed straight to ui::picture.
 */
#include "online/widgets/online_pictures.h"

#include <QColor>
#include <QPixmapCache>
#include <QRect>
#include <algorithm>
#include <array>
#include <string_view>

#include "ui/pictures.h"

// Q_INIT_RESOURCE cannot be used inside a namespace, so it sits in this file-level function that
// the namespaced code calls.
static void initResource() { Q_INIT_RESOURCE(online_pictures); }

namespace online {

namespace {

// The pictures whose words the program draws on them, centred, in the panel's font.
struct Badge {
    std::string_view picture;
    std::string_view words;
    int pixelSize;
    QRgb ink;
};
constexpr std::array<Badge, 4> kBadges{
    {{"weather_loading", "天气加载中", 13, 0xffffffffU},
     {"weather_failed", "天气加载失败", 14, 0xffffffffU},
     {"no_network", "亲没有联网啊", 14, 0xffffffffU},
     {"start_tip", "点击月历中的日期，查看完整的黄历与奇门遁甲排盘", 11, 0xff7a4a00U}}};

}  // namespace

void initOnlinePictures() {
    // A function-local static is initialised only once, even with concurrent first callers, so the
    // resource is registered at most once however often this runs.
    static const bool done = (initResource(), true);
    (void)done;
}

QPixmap onlinePicture(const QString& name, QSize size) {
    initOnlinePictures();
    const auto badge = std::find_if(kBadges.begin(), kBadges.end(), [&](const Badge& b) {
        return name == QLatin1String(b.picture.data(), qsizetype(b.picture.size()));
    });
    if (badge == kBadges.end()) return ui::picture(name, size);
    // Each size gets its own drawn copy. For example, "start_tip" at 280x22 is cached as
    // qorvel:words:start_tip:280x22.
    const QString key =
        QStringLiteral("qorvel:words:%1:%2x%3").arg(name).arg(size.width()).arg(size.height());
    QPixmap out;
    // The cache may evict an entry; the next call then just draws the picture again.
    if (QPixmapCache::find(key, &out)) return out;
    out = ui::picture(name, size);
    ui::drawWords(out, QString::fromUtf8(badge->words.data(), qsizetype(badge->words.size())),
                  badge->pixelSize, QColor::fromRgb(badge->ink), QRect(QPoint(0, 0), size),
                  Qt::AlignCenter);
    QPixmapCache::insert(key, out);
    return out;
}

}  // namespace online
