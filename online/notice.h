// OnlineNotice: what the workers hand to the notice window, guarded by noticeLock, and
// what the window shows and clears.
#pragma once

#include <mutex>
#include <string>

#include "online/version_file.h"

namespace online {

struct OnlineNotice {
    int kind = 0;         // 0 = an announcement is pending, 1 = an update offer
    UpdateOffer update;   // current version, server version, download address
    std::string message;  // the announcement (UTF-8; its digest is over its GBK bytes)
};

// The shared record. Workers write it and the notice window reads and clears it, each
// holding noticeLock only for the few assignments.
class SharedNotice {
public:
    // Stores an update offer (kind 1); true when the offer is complete.
    bool storeOffer(const UpdateOffer& offer);
    // Stores an announcement (kind 0), replacing a waiting offer.
    void storeAnnouncement(std::string message);
    OnlineNotice read() const;
    // After the window closes: empties what it showed, keeping the kind.
    void clearShown(int shownNoticeKind);

private:
    mutable std::mutex noticeLock;
    OnlineNotice notice_;
};

inline constexpr int kShownOffer = 1;
inline constexpr int kShownAnnouncement = 2;
inline constexpr int kNoticeRetryMs = 60000;

enum class NoticeIcon { Update, Loudspeaker };

// What the notice window shows for a notice.
struct NoticeView {
    std::string title;
    NoticeIcon icon = NoticeIcon::Loudspeaker;
    std::string html;
    int shownNoticeKind = 0;
};

// The versions and the address are written into the page escaped, so a server's text
// cannot close the link's attribute or add markup of its own.
NoticeView composeNotice(const OnlineNotice& notice);

// The text with & < > " ' written as entities.
std::string escapeHtml(std::string_view text);

// A timer that wants the notice window: open it when none is open, else try again later.
struct NoticeTimerAction {
    bool open = false;
    int rearmMs = 0;
};
NoticeTimerAction onNoticeTimer(bool windowExists);

// The notice window's place: 10 px from the right of the screen, 40 from the bottom.
struct NoticeGeometry {
    int x, y, width, height;
};
NoticeGeometry noticeGeometry(int screenWidth, int screenHeight);

}  // namespace online
