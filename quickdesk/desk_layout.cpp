// The quick-desktop page arithmetic: pages of icons, dots and button places.
#include "quickdesk/desk_layout.h"

#include <algorithm>

namespace quickdesk {

// Ceiling division, so 41 items give (41 + 19) / 20 = 3 pages. Zero or negative counts give 0
// pages.
int pageCount(int items) { return items <= 0 ? 0 : (items + kIconsPerPage - 1) / kIconsPerPage; }

int clampPage(int page, int items) {
    const int pages = pageCount(items);
    if (pages == 0) return 0;
    return std::clamp(page, 1, pages);
}

EntryRange pageEntries(int page, int items) {
    page = clampPage(page, items);
    if (page == 0) return {};
    return {(page - 1) * kIconsPerPage, std::min(page * kIconsPerPage, items)};
}

int entryOf(int page, int selected) {
    if (selected < 0 || page < 1) return -1;
    // Page 2 with the fourth item selected (3) gives 20 + 3 = 23. There is no upper bound here, so
    // the caller must check the result against its list.
    return (page - 1) * kIconsPerPage + selected;
}

PageChrome pageChrome(int pages, int listWidth) {
    PageChrome c;
    // With 3 pages and width 316, v = (316 - 72) / 2 = 122. The dots stand at 146, 166 and 186,
    // add at 206 and refresh at 230. With 0 pages add sits at 158.
    const int v = (listWidth - 24 * pages) / 2;
    for (int i = 1; i <= pages; ++i) c.dots.push_back({v + 20 * i + 4, kDotY});
    c.addButton = pages == 0 ? Spot{v, kDotY} : Spot{v + 20 * (pages + 1) + 4, kDotY};
    c.refreshButton = {c.addButton.x + 24, kDotY};
    return c;
}

}  // namespace quickdesk
