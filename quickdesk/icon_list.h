// The quick desktop's icons as one serialised list (the `deskpic` column): the icon at
// position i belongs to the i-th item in id order. The bytes are "QDIC", a version byte, a
// 32-bit little-endian count, then per icon a 32-bit length and a 32 x 32 PNG.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <cstdint>
#include <span>
#include <vector>

namespace quickdesk {

inline constexpr int kIconSize = 32;

class IconList {
public:
    // Empty bytes (a column never written) are the empty list. False for bytes that are not
    // an icon list; `out` is then empty.
    static bool fromBytes(std::span<const uint8_t> bytes, IconList& out);
    // The list in `bytes`, or the empty list when they cannot be read.
    static IconList fromBytesOrEmpty(std::span<const uint8_t> bytes);
    // The empty list serialises to no bytes, as a fresh database holds it.
    std::vector<uint8_t> toBytes() const;

    int size() const { return int(pngs_.size()); }
    bool isEmpty() const { return pngs_.isEmpty(); }

    // Scales the picture to 32 x 32 and adds it at the end; false for a null picture.
    bool append(const QImage& icon);
    void appendAll(const IconList& other) { pngs_ += other.pngs_; }
    // False (nothing changes) for a position outside the list.
    bool removeAt(int position);

    QImage image(int position) const;  // null outside the list
    QPixmap pixmap(int position) const;
    const QByteArray& png(int position) const { return pngs_[position]; }

    friend bool operator==(const IconList&, const IconList&) = default;

private:
    QList<QByteArray> pngs_;
};

}  // namespace quickdesk
