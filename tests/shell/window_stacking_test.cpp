// Which windows get the panel as owner, and when a modal question is kept above the rest.
#include "shell/window_stacking.h"

#include <gtest/gtest.h>

namespace {

using shell::ShownWindow;
using shell::StackingSteps;

// Each case pairs a window's description with the exact set of stacking steps expected for it; an
// empty steps value means every step is off and the window is left as it is.
TEST(WindowStacking, OwnedByThePanelAndModalQuestionsOnTop) {
    struct Case {
        const char* name;
        ShownWindow shown;
        StackingSteps steps;
    };
    // Across these cases a transient parent drops belongToPanel, raise appears only for modal
    // questions, and stayOnTop is added only to a modal question while one of ours stays on top,
    // never to a popup or a plain window.
    const Case cases[] = {
        {"the panel itself", {.isPanel = true}, {}},
        {"a menu or drop-down list", {.isPopup = true, .oursStayOnTop = true}, {}},
        {"the almanac window", {}, {.belongToPanel = true}},
        {"a dialog of another window keeps its owner", {.hasTransientParent = true}, {}},
        {"a modal question, nothing of ours on top",
         {.modal = true},
         {.belongToPanel = true, .raise = true}},
        {"a modal question over a note that stays on top",
         {.modal = true, .oursStayOnTop = true},
         {.belongToPanel = true, .stayOnTop = true, .raise = true}},
        {"a modal question of another window over a note",
         {.hasTransientParent = true, .modal = true, .oursStayOnTop = true},
         {.stayOnTop = true, .raise = true}},
        {"a plain window beside a note stays as it is",
         {.oursStayOnTop = true},
         {.belongToPanel = true}},
    };
    // Streaming the case name makes a failing comparison report which window went wrong.
    for (const Case& c : cases) EXPECT_EQ(shell::stackingFor(c.shown), c.steps) << c.name;
}

}  // namespace
