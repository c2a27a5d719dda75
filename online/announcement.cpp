// Announcement files carry GBK text after the marker "消息文本=".
#include "online/announcement.h"

#include "online/gbk.h"
#include "online/md5.h"
#include "online/notice.h"
#include "online/text_ops.h"
#include "online/version_file.h"

namespace online {

std::optional<std::string> extractAnnouncement(std::string_view text) {
    if (!contains(text, kAnnouncementMarker)) return std::nullopt;
    std::string rest = replaceAll(text, kAnnouncementMarker, "");
    if (rest.empty()) return std::nullopt;
    return trimSpaces(rest);
}

std::string announcementDigest(std::string_view message) { return md5Hex(utf8ToGbk(message)); }

AnnouncementResult fetchAnnouncement(const NetAccess& net, const OnlineHosts& hosts, int hour,
                                     SharedNotice& notice, SeenMessages* seen) {
    AnnouncementResult r;
    const std::string url = announcementUrl(hosts, hour);
    if (url.empty()) return r;  // no update server: no announcements either
    if (!net.online(url)) {
        r.retryMs = kAnnouncementOfflineRetryMs;
        return r;
    }
    // A failed request or an error status reads as a file without the marker.
    std::optional<std::string> message = extractAnnouncement(gbkToUtf8(net.fetch(url).bodyIfOk()));
    if (!message) return r;
    notice.storeAnnouncement(*message);
    if (message->empty() || seen == nullptr) return r;
    // Recorded before the window opens, so an announcement counts as shown even if the
    // window is closed at once or the program ends first.
    std::string digest = announcementDigest(*message);
    // Shown only when the record says "not seen yet"; a record that cannot be read shows nothing.
    if (const std::optional<int> count = seen->countSeenMessage(digest);
        count && *count == 0 && seen->addSeenMessage(digest))
        r.openNoticeMs = kNoticeOpenDelayMs;
    return r;
}

}  // namespace online
