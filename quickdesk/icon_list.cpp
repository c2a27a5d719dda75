// Scaling pictures into the stored 32 x 32 PNGs and reading them back. Adding and removing an
// icon never re-encodes the others: a stored list reads back byte for byte.
#include "quickdesk/icon_list.h"

#include <QBuffer>

namespace quickdesk {

bool IconList::fromBytes(std::span<const uint8_t> bytes, IconList& out) {
    std::optional<store::DeskPictures> read = store::DeskPictures::fromBytes(bytes);
    out.pictures_ = read ? std::move(*read) : store::DeskPictures{};
    return read.has_value();
}

IconList IconList::fromBytesOrEmpty(std::span<const uint8_t> bytes) {
    IconList list;
    list.pictures_ = store::DeskPictures::fromBytesOrEmpty(bytes);
    return list;
}

bool IconList::append(const QImage& icon) {
    if (icon.isNull()) return false;
    QImage scaled =
        icon.size() == QSize(kIconSize, kIconSize)
            ? icon
            : icon.scaled(kIconSize, kIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (scaled.size() != QSize(kIconSize, kIconSize)) {
        // Centre a picture that was not square on a transparent square.
        QImage square(kIconSize, kIconSize, QImage::Format_ARGB32_Premultiplied);
        square.fill(Qt::transparent);
        for (int y = 0; y < scaled.height(); ++y)
            for (int x = 0; x < scaled.width(); ++x)
                square.setPixelColor(x + (kIconSize - scaled.width()) / 2,
                                     y + (kIconSize - scaled.height()) / 2,
                                     scaled.pixelColor(x, y));
        scaled = square;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!scaled.save(&buffer, "PNG")) return false;
    pictures_.append(store::DeskPictures::Png(png.begin(), png.end()));
    return true;
}

QImage imageOfPng(const store::DeskPictures::Png& png) {
    return QImage::fromData(png.data(), int(png.size()), "PNG");
}

QImage IconList::image(int position) const {
    if (position < 0 || position >= size()) return {};
    return imageOfPng(pictures_.png(position));
}

QPixmap IconList::pixmap(int position) const { return QPixmap::fromImage(image(position)); }

}  // namespace quickdesk
