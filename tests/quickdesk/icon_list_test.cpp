/*
 * Exercises IconList's byte form and its editing. Appended images come back through toBytes and
 * fromBytes in the same order, each at 32 by 32. Removing one entry leaves the other entries'
 * encoded bytes unchanged. A damaged byte vector is refused and the output list is emptied, and
 * fromBytesOrEmpty gives an empty list for the same bytes.
 */
#include "quickdesk/icon_list.h"

#include <gtest/gtest.h>

#include <QImage>

namespace quickdesk {
namespace {

// A square of one solid colour, so the centre pixel still shows that colour after scaling to 32 by
// 32.
QImage square(QColor c, int size = 48) {
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(c);
    return img;
}

TEST(IconList, EmptyBytesAreTheEmptyListAndBackAgain) {
    IconList list;
    ASSERT_TRUE(IconList::fromBytes({}, list));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(list.toBytes().empty());
}

TEST(IconList, RoundTripKeepsOrderAndScalesTo32) {
    IconList list;
    ASSERT_TRUE(list.append(square(Qt::red)));
    ASSERT_TRUE(list.append(square(Qt::green, 16)));
    // Only this wide image's final 32 by 32 size is checked, not its pixels.
    ASSERT_TRUE(list.append(QImage(64, 20, QImage::Format_ARGB32)));  // not square: centred
    // A null image is refused and adds nothing, so the list stays at three entries.
    EXPECT_FALSE(list.append(QImage()));
    IconList back;
    ASSERT_TRUE(IconList::fromBytes(list.toBytes(), back));
    ASSERT_EQ(back.size(), 3);
    EXPECT_EQ(back, list);
    EXPECT_EQ(back.image(0).size(), QSize(32, 32));
    EXPECT_EQ(back.image(2).size(), QSize(32, 32));
    EXPECT_EQ(back.image(0).pixelColor(16, 16), QColor(Qt::red));
    EXPECT_EQ(back.image(1).pixelColor(16, 16), QColor(Qt::green));
}

TEST(IconList, RemovingOneLeavesTheOthersByteForByte) {
    IconList list;
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
    for (QColor c : colours) list.append(square(c));
    IconList copy = list;
    ASSERT_TRUE(copy.removeAt(2));
    // After one removal four entries remain, so index 4 is out of range, and so is -1. Both calls
    // fail and change nothing.
    EXPECT_FALSE(copy.removeAt(4));
    EXPECT_FALSE(copy.removeAt(-1));
    ASSERT_EQ(copy.size(), 4);
    const int kept[] = {0, 1, 3, 4};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(copy.png(i), list.png(kept[i])) << i;
}

TEST(IconList, DamagedBytesAreRefused) {
    IconList list;
    list.append(square(Qt::red));
    list.append(square(Qt::blue));
    const std::vector<uint8_t> good = list.toBytes();
    std::vector<std::vector<uint8_t>> bad;
    bad.push_back({good.begin(), good.end() - 1});  // cut short
    auto extra = good;
    extra.push_back(0);  // trailing byte
    bad.push_back(extra);
    auto magic = good;
    magic[0] = 'X';
    bad.push_back(magic);
    auto count = good;
    count[5] = 0xFF, count[6] = 0xFF, count[7] = 0xFF, count[8] = 0x7F;  // absurd count
    bad.push_back(count);
    for (const auto& bytes : bad) {
        IconList out;
        // out starts with one entry so the test can see that a failed parse clears it instead of
        // keeping what was there.
        out.append(square(Qt::red));
        EXPECT_FALSE(IconList::fromBytes(bytes, out));
        EXPECT_TRUE(out.isEmpty());
        EXPECT_TRUE(IconList::fromBytesOrEmpty(bytes).isEmpty());
    }
}

}  // namespace
}  // namespace quickdesk
