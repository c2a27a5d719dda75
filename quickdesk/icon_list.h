// The quick desktop's icons as pictures: an adapter over the stored `deskpic` list
// (store::DeskPictures), which knows the byte format but no pictures.
#pragma once

#include <QImage>
#include <QPixmap>
#include <cstdint>
#include <span>
#include <vector>

#include "store/desk_pictures.h"

namespace quickdesk {

inline constexpr int kIconSize = store::kDeskIconSize;

class IconList {
public:
    // Empty bytes (a column never written) are the empty list. False for bytes that are not
    // an icon list; `out` is then empty.
    static bool fromBytes(std::span<const uint8_t> bytes, IconList& out);
    // The list in `bytes`, or the empty list when they cannot be read.
    static IconList fromBytesOrEmpty(std::span<const uint8_t> bytes);
    // The empty list serialises to no bytes, as a fresh database holds it.
    [[nodiscard]] std::vector<uint8_t> toBytes() const { return pictures_.toBytes(); }

    [[nodiscard]] int size() const { return pictures_.size(); }
    [[nodiscard]] bool isEmpty() const { return pictures_.isEmpty(); }

    // Scales the picture to 32 x 32 and adds it at the end; false for a null picture.
    bool append(const QImage& icon);
    void appendAll(const IconList& other) { pictures_.appendAll(other.pictures_); }
    // False (nothing changes) for a position outside the list.
    bool removeAt(int position) { return pictures_.removeAt(position); }

    [[nodiscard]] QImage image(int position) const;  // null outside the list
    [[nodiscard]] QPixmap pixmap(int position) const;
    [[nodiscard]] const store::DeskPictures::Png& png(int position) const {
        return pictures_.png(position);
    }
    [[nodiscard]] const store::DeskPictures& pictures() const { return pictures_; }

    friend bool operator==(const IconList&, const IconList&) = default;

private:
    store::DeskPictures pictures_;
};

// The picture of a stored PNG; null for bytes that are not one.
QImage imageOfPng(const store::DeskPictures::Png& png);

}  // namespace quickdesk
