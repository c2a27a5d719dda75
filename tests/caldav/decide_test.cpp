// Every combination of what the map remembers, what we hold and what the server holds, with
// the action the pass must take. Contents are single letters: a is the agreed version, s the
// one we sent without hearing back, x and y anything else.
#include "caldav/decide.h"

#include <gtest/gtest.h>

#include <string>

namespace caldav {
namespace {

std::optional<std::string> content(char c) {
    if (c == '-') return std::nullopt;
    return std::string(1, c);
}

Action actionOf(char letter) {
    switch (letter) {
        case 'N':
            return Action::Nothing;
        case 'L':
            return Action::Link;
        case 'T':
            return Action::TakeRemote;
        case 'P':
            return Action::PushMine;
        case 'C':
            return Action::Conflict;
        case 'D':
            return Action::DeleteLocal;
        case 'R':
            return Action::DeleteRemote;
        case 'F':
            return Action::Forget;
        default:
            return Action::Skip;
    }
}

TEST(SyncDecide, EveryCombination) {
    // Columns: the server's side. '?' a listing that said nothing (truncated or failed),
    // '-' not on the server, then a, s, x, y.
    const std::string remotes = "?-asxy";
    // Rows: our side, '-' deleted or never here, then a, s, x.
    const std::string locals = "-asx";
    struct Known {
        const char* name;
        KnownState state;
        const char* grid[4];  // one row per local state, one letter per remote state
    };
    const Known table[] = {
        {"no map row",
         {false, std::nullopt, std::nullopt},
         {"NNTTTT", "NPLSSS", "NPSLSS", "NPSSLS"}},
        {"row made, nothing sent yet",
         {true, std::nullopt, std::nullopt},
         {"NFTTTT", "NPLSSS", "NPSLSS", "NPSSLS"}},
        {"agreed on a", {true, "a", std::nullopt}, {"NFRTTT", "NDLTTT", "NPPLCC", "NPPCLC"}},
        {"agreed on a, then sent s", {true, "a", "s"}, {"NFRRTT", "NDLPTT", "NPPLCC", "NPPPLC"}},
        {"new, sent s, never confirmed",
         {true, std::nullopt, "s"},
         {"NFTRTT", "NPLPSS", "NPSLSS", "NPSPLS"}},
    };
    for (const Known& k : table) {
        for (std::size_t l = 0; l < locals.size(); ++l) {
            for (std::size_t r = 0; r < remotes.size(); ++r) {
                const RemoteState theirs{remotes[r] != '?', content(remotes[r])};
                const Action got = decide(k.state, {content(locals[l])}, theirs);
                const Action want = actionOf(k.grid[l][r]);
                EXPECT_EQ(actionName(got), std::string(actionName(want)))
                    << k.name << ", ours " << locals[l] << ", theirs " << remotes[r];
            }
        }
    }
}

}  // namespace
}  // namespace caldav
