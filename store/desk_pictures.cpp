// Reading and writing the `deskpic` bytes. Icons stay as their PNG bytes so that adding and
// removing one never re-encodes the others: a stored list reads back byte for byte.
#include "store/desk_pictures.h"

#include <algorithm>

namespace store {

namespace {

constexpr uint8_t kMagic[4] = {'Q', 'D', 'I', 'C'};
constexpr uint8_t kVersion = 1;
// Far more than a page could ever use; guards against a damaged count.
constexpr uint32_t kMaxIcons = 100000;

void putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

bool getU32(std::span<const uint8_t> in, size_t& at, uint32_t& v) {
    if (in.size() - at < 4) return false;
    v = 0;
    for (size_t i = 0; i < 4; ++i) v |= uint32_t(in[at + i]) << (8 * i);
    at += 4;
    return true;
}

}  // namespace

std::optional<DeskPictures> DeskPictures::fromBytes(std::span<const uint8_t> bytes) {
    DeskPictures out;
    if (bytes.empty()) return out;
    if (bytes.size() < 9 || !std::equal(kMagic, kMagic + 4, bytes.begin()) || bytes[4] != kVersion)
        return std::nullopt;
    size_t at = 5;
    uint32_t count = 0;
    if (!getU32(bytes, at, count) || count > kMaxIcons) return std::nullopt;
    out.pngs_.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t len = 0;
        if (!getU32(bytes, at, len) || bytes.size() - at < len) return std::nullopt;
        const auto first = bytes.begin() + std::ptrdiff_t(at);
        out.pngs_.emplace_back(first, first + std::ptrdiff_t(len));
        at += len;
    }
    if (at != bytes.size()) return std::nullopt;
    return out;
}

DeskPictures DeskPictures::fromBytesOrEmpty(std::span<const uint8_t> bytes) {
    return fromBytes(bytes).value_or(DeskPictures{});
}

std::vector<uint8_t> DeskPictures::toBytes() const {
    std::vector<uint8_t> out;
    if (pngs_.empty()) return out;
    size_t total = 9;
    for (const Png& png : pngs_) total += 4 + png.size();
    out.reserve(total);
    for (uint8_t c : kMagic) out.push_back(c);
    out.push_back(kVersion);
    putU32(out, uint32_t(pngs_.size()));
    for (const Png& png : pngs_) {
        putU32(out, uint32_t(png.size()));
        out.insert(out.end(), png.begin(), png.end());
    }
    return out;
}

void DeskPictures::appendAll(const DeskPictures& other) {
    pngs_.insert(pngs_.end(), other.pngs_.begin(), other.pngs_.end());
}

bool DeskPictures::removeAt(int position) {
    if (position < 0 || position >= size()) return false;
    pngs_.erase(pngs_.begin() + position);
    return true;
}

}  // namespace store
