// The quick desktop's icons as stored in the `deskpic` column, without any picture code: the
// icon at position i belongs to the i-th desk item in id order. The bytes are "QDIC", a version
// byte, a 32-bit little-endian count, then per icon a 32-bit length and a 32 x 32 PNG.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace store {

inline constexpr int kDeskIconSize = 32;

class DeskPictures {
public:
    using Png = std::vector<uint8_t>;

    // Empty bytes (a column never written) are the empty list; nullopt for bytes that are not
    // an icon list.
    [[nodiscard]] static std::optional<DeskPictures> fromBytes(std::span<const uint8_t> bytes);
    // The list in `bytes`, or the empty list when they cannot be read.
    static DeskPictures fromBytesOrEmpty(std::span<const uint8_t> bytes);
    // The empty list serialises to no bytes, as a fresh database holds it.
    [[nodiscard]] std::vector<uint8_t> toBytes() const;

    [[nodiscard]] int size() const { return int(pngs_.size()); }
    [[nodiscard]] bool isEmpty() const { return pngs_.empty(); }

    void append(Png png) { pngs_.push_back(std::move(png)); }
    void appendAll(const DeskPictures& other);
    // False (nothing changes) for a position outside the list.
    bool removeAt(int position);
    // Precondition: 0 <= position < size().
    [[nodiscard]] const Png& png(int position) const { return pngs_[size_t(position)]; }

    friend bool operator==(const DeskPictures&, const DeskPictures&) = default;

private:
    std::vector<Png> pngs_;
};

}  // namespace store
