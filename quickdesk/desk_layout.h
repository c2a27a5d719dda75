// The arithmetic of the quick-desktop page: 20 icons a page, which entries a page shows,
// where the page dots and the add and refresh buttons stand.
#pragma once

#include <vector>

namespace quickdesk {

inline constexpr int kIconsPerPage = 20;
inline constexpr int kDotY = 395;
inline constexpr int kListWidth = 316;  // `biao`

struct Spot {
    int x = 0, y = 0;
    friend bool operator==(Spot, Spot) = default;
};

// n items divided by 20, rounded up.
int pageCount(int items);
// The page a request for `page` shows: no later than the last page; 0 when there are no
// items, 1 when asked for page 0 of a non-empty desktop.
int clampPage(int page, int items);

// The 0-based entries [first, last) a page shows.
struct EntryRange {
    int first = 0, last = 0;
    friend bool operator==(EntryRange, EntryRange) = default;
};
EntryRange pageEntries(int page, int items);

// The 0-based entry of the item at `selected` (0-based) on `page`; -1 when none is selected.
int entryOf(int page, int selected);

struct PageChrome {
    std::vector<Spot> dots;  // dot i+1 at dots[i]
    Spot addButton;
    Spot refreshButton;
};
// Dots centred under the list; the add and refresh buttons follow the last dot (or stand at
// the middle when there are no pages).
PageChrome pageChrome(int pages, int listWidth = kListWidth);

}  // namespace quickdesk
