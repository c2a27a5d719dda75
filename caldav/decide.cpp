/*
 * Chooses one item's sync action from the map row's memory and the current content hash on each
 * side, with no state or I/O, as a chain of early returns. decide first picks a base to compare
 * against (the sent hash when the server already shows it, else the agreed one), then treats each
 * side as unchanged or changed against that base. actionName gives each Action a printable name.
 */
#include "caldav/decide.h"

namespace caldav {

Action decide(const KnownState& known, const LocalState& mine, const RemoteState& theirs) {
    // When the listing cannot be trusted, nothing is done, whatever the local side holds.
    if (!theirs.known) return Action::Nothing;
    const auto& local = mine.hash;
    const auto& remote = theirs.hash;
    if (!known.mapped) {
        // A new item on one side; both at once is a stranger at our path.
        if (remote && local) return *remote == *local ? Action::Link : Action::Skip;
        if (remote) return Action::TakeRemote;
        if (local) return Action::PushMine;
        return Action::Nothing;
    }
    // Example: agreed "A", sent "B", server "B" gives base "B". Local "B" then gives Link. Local
    // "C" makes only remoteAsBase true, which gives PushMine.
    const std::optional<std::string>& base =
        known.sent && remote && *remote == *known.sent ? known.sent : known.agreed;
    const bool localAsBase = local && base && *local == *base;
    const bool remoteAsBase = remote && base && *remote == *base;
    if (!remote) {
        if (!local) return Action::Forget;
        // Without any base, localAsBase is false, so a local item still goes up rather than being
        // deleted.
        return localAsBase ? Action::DeleteLocal : Action::PushMine;
    }
    // Present on the server and deleted here: unchanged on the server gives DeleteRemote, changed
    // there gives TakeRemote.
    if (!local) return remoteAsBase ? Action::DeleteRemote : Action::TakeRemote;
    if (*local == *remote) return Action::Link;
    if (localAsBase) return Action::TakeRemote;
    if (remoteAsBase) return Action::PushMine;
    // Never agreed on anything, and the server's is not what we sent: not ours to judge.
    if (!base) return Action::Skip;
    return Action::Conflict;
}

const char* actionName(Action a) {
    switch (a) {
        case Action::Nothing:
            return "Nothing";
        case Action::Link:
            return "Link";
        case Action::TakeRemote:
            return "TakeRemote";
        case Action::PushMine:
            return "PushMine";
        case Action::Conflict:
            return "Conflict";
        case Action::DeleteLocal:
            return "DeleteLocal";
        case Action::DeleteRemote:
            return "DeleteRemote";
        case Action::Forget:
            return "Forget";
        case Action::Skip:
            return "Skip";
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer.
    return "?";
}

}  // namespace caldav
