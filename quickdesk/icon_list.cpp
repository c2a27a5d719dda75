// Icons are kept as their PNG bytes so that adding and removing one never re-encodes the
// others: a stored list reads back byte for byte.
#include "quickdesk/icon_list.h"

#include <QBuffer>

namespace quickdesk {

namespace {

constexpr char kMagic[4] = {'Q', 'D', 'I', 'C'};
constexpr uint8_t kVersion = 1;
// Far more than a page could ever use; guards against a damaged count.
constexpr uint32_t kMaxIcons = 100000;

void putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

bool getU32(std::span<const uint8_t> in, size_t& at, uint32_t& v) {
    if (in.size() - at < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(in[at + i]) << (8 * i);
    at += 4;
    return true;
}

}  // namespace

bool IconList::fromBytes(std::span<const uint8_t> bytes, IconList& out) {
    out.pngs_.clear();
    if (bytes.empty()) return true;
    if (bytes.size() < 9 || !std::equal(kMagic, kMagic + 4, bytes.begin()) || bytes[4] != kVersion)
        return false;
    size_t at = 5;
    uint32_t count = 0;
    if (!getU32(bytes, at, count) || count > kMaxIcons) return false;
    QList<QByteArray> pngs;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t len = 0;
        if (!getU32(bytes, at, len) || bytes.size() - at < len) return false;
        pngs.append(QByteArray(reinterpret_cast<const char*>(bytes.data() + at), qsizetype(len)));
        at += len;
    }
    if (at != bytes.size()) return false;
    out.pngs_ = std::move(pngs);
    return true;
}

IconList IconList::fromBytesOrEmpty(std::span<const uint8_t> bytes) {
    IconList list;
    fromBytes(bytes, list);
    return list;
}

std::vector<uint8_t> IconList::toBytes() const {
    std::vector<uint8_t> out;
    if (pngs_.isEmpty()) return out;
    size_t total = 9;
    for (const QByteArray& png : pngs_) total += 4 + size_t(png.size());
    out.reserve(total);
    for (char c : kMagic) out.push_back(uint8_t(c));
    out.push_back(kVersion);
    putU32(out, uint32_t(pngs_.size()));
    for (const QByteArray& png : pngs_) {
        putU32(out, uint32_t(png.size()));
        out.insert(out.end(), png.begin(), png.end());
    }
    return out;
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
    pngs_.append(png);
    return true;
}

bool IconList::removeAt(int position) {
    if (position < 0 || position >= pngs_.size()) return false;
    pngs_.removeAt(position);
    return true;
}

QImage IconList::image(int position) const {
    if (position < 0 || position >= pngs_.size()) return {};
    return QImage::fromData(pngs_[position], "PNG");
}

QPixmap IconList::pixmap(int position) const { return QPixmap::fromImage(image(position)); }

}  // namespace quickdesk
