// The sync's choice for one item, from what the map remembers and what each side holds now.
// Pure, so a table of cases covers every combination without a server; the pass only
// carries the answer out.
#pragma once

#include <optional>
#include <string>

namespace caldav {

enum class Action {
    Nothing,       // nothing is known of the server's side: leave both alone
    Link,          // both sides hold the same content: record it as agreed
    TakeRemote,    // only the server changed (or we deleted what it changed): take its version
    PushMine,      // only we changed (or the server lost it): send ours
    Conflict,      // both changed, differently: the later wins, the other is kept as a copy
    DeleteLocal,   // the server deleted it and ours is as agreed
    DeleteRemote,  // we deleted it and the server's is as agreed
    Forget,        // gone on both sides: drop the map row
    Skip,          // the server holds something we never agreed on nor sent: touch neither,
                   // name it, try again next pass
};

// Contents are compared by their content hashes.
struct KnownState {
    bool mapped = false;                // a map row links the two sides
    std::optional<std::string> agreed;  // what the server last confirmed
    std::optional<std::string> sent;    // what we sent and the server did not yet confirm
};
struct LocalState {
    std::optional<std::string> hash;  // none: no local record
};
struct RemoteState {
    bool known = true;                // false: a truncated or failed listing says nothing
    std::optional<std::string> hash;  // none: not on the server
};

// A server version equal to what we sent counts as agreed: the pass that sent it ended
// before it could record the answer.
Action decide(const KnownState& known, const LocalState& mine, const RemoteState& theirs);

const char* actionName(Action a);

}  // namespace caldav
