// Hourly announcements: reading the announcement file, its digest, and the fetch routine
// that shows each distinct announcement once per database.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "online/hosts.h"
#include "online/http.h"

namespace online {

class SharedNotice;

inline constexpr std::string_view kAnnouncementMarker = "消息文本=";
inline constexpr int kAnnouncementOfflineRetryMs = 60000;

// The announcement in a file's text: the text without every marker, trimmed of spaces.
// Nothing when the marker is missing or nothing follows the removal; an announcement of
// spaces alone gives an empty text.
std::optional<std::string> extractAnnouncement(std::string_view text);

// The stored digest: MD5 of the announcement's GBK bytes, 32 lower-case hex characters.
std::string announcementDigest(std::string_view message);

// The database's record of announcements already shown (infotable), one store per worker.
class SeenMessages {
public:
    virtual ~SeenMessages() = default;
    // Empty when the record cannot be read.
    virtual std::optional<int> countSeenMessage(std::string_view digest) = 0;
    virtual bool addSeenMessage(std::string_view digest) = 0;
};

struct AnnouncementResult {
    int retryMs = 0;       // checkxiaoTime when offline; 0 leaves it stopped
    int openNoticeMs = 0;  // xiaoKongzhiTimeofXiao for a new announcement
};

// The worker routine of checkxiaoTime for the hour 0-23. `seen` may be null when the
// database did not open; then nothing can be recorded and nothing is shown.
AnnouncementResult fetchAnnouncement(const NetAccess& net, const OnlineHosts& hosts, int hour,
                                     SharedNotice& notice, SeenMessages* seen);

}  // namespace online
