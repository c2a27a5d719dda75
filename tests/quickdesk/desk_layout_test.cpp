/*
 * Checks the quick desk's paging arithmetic, twenty icons to a page, and where the page dots and
 * the two buttons under the icon list go for a given number of pages.
 */
#include "quickdesk/desk_layout.h"

#include <gtest/gtest.h>

namespace quickdesk {
namespace {

TEST(DeskLayout, PagesHoldTwentyIcons) {
    struct Case {
        int items, pages;
    };
    // Page counts round up, so 21 items need a second page for the one left over and 41 need a
    // third.
    for (Case c : {Case{0, 0}, {1, 1}, {20, 1}, {21, 2}, {40, 2}, {41, 3}})
        EXPECT_EQ(pageCount(c.items), c.pages) << c.items;
    EXPECT_EQ(pageEntries(3, 41), (EntryRange{40, 41}));
    EXPECT_EQ(pageEntries(1, 41), (EntryRange{0, 20}));
    EXPECT_EQ(pageEntries(9, 41), (EntryRange{40, 41}));  // past the last page: the last
    EXPECT_EQ(pageEntries(1, 0), (EntryRange{}));
    // A page below 1 becomes 1, and a page past the last becomes the last. With no items the only
    // page is 0.
    EXPECT_EQ(clampPage(0, 5), 1);
    EXPECT_EQ(clampPage(3, 20), 1);
    EXPECT_EQ(clampPage(2, 0), 0);
    EXPECT_EQ(entryOf(2, 3), 23);
    // A row of -1, meaning no selection, stays -1 and is not offset by the page.
    EXPECT_EQ(entryOf(2, -1), -1);
}

TEST(DeskLayout, DotsAreCentredAndTheButtonsFollowThem) {
    const PageChrome none = pageChrome(0);
    EXPECT_TRUE(none.dots.empty());
    EXPECT_EQ(none.addButton, (Spot{158, 395}));  // the middle of the 316-pixel list
    EXPECT_EQ(none.refreshButton, (Spot{182, 395}));

    const PageChrome three = pageChrome(3);
    // v = (316 - 72) / 2 = 122; dot i at v + 20 i + 4.
    ASSERT_EQ(three.dots.size(), 3u);
    EXPECT_EQ(three.dots[0], (Spot{146, 395}));
    EXPECT_EQ(three.dots[2], (Spot{186, 395}));
    // Counting i from 1, dots[0] is at 122 + 20 + 4 = 146 and dots[2] at 186. The add button sits
    // 20 past the last dot at 206, and refresh is 24 further at 230.
    EXPECT_EQ(three.addButton, (Spot{206, 395}));
    EXPECT_EQ(three.refreshButton, (Spot{230, 395}));
}

}  // namespace
}  // namespace quickdesk
