// The notice record and the page the notice window shows.
#include "online/notice.h"

namespace online {

// Sets kind 1 and replaces the stored offer but leaves any earlier message in place; the result is
// what offerComplete says of the stored copy.
bool SharedNotice::storeOffer(const UpdateOffer& offer) {
    std::lock_guard lock(noticeLock);
    notice_.kind = 1;
    notice_.update = offer;
    return offerComplete(notice_.update);
}

// Kind 0 makes composeNotice show the message. A stored offer stays in `update` but is no longer
// what the window shows.
void SharedNotice::storeAnnouncement(std::string message) {
    std::lock_guard lock(noticeLock);
    notice_.kind = 0;
    notice_.message = std::move(message);
}

// Returns a copy taken under the lock, so the window works on a consistent snapshot without
// holding noticeLock.
OnlineNotice SharedNotice::read() const {
    std::lock_guard lock(noticeLock);
    return notice_;
}

// `kind` is left as it is, and only the part the window showed is emptied. Any value other than
// kShownOffer or kShownAnnouncement clears nothing.
void SharedNotice::clearShown(int shownNoticeKind) {
    std::lock_guard lock(noticeLock);
    if (shownNoticeKind == kShownOffer) notice_.update = UpdateOffer{};
    if (shownNoticeKind == kShownAnnouncement) notice_.message.clear();
}

// Works byte by byte, so multi-byte UTF-8 passes through unchanged, since none of its bytes equal
// these ASCII characters. For example, "1.2<b>" becomes "1.2&lt;b&gt;".
std::string escapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

// Every kind other than 1 gets the announcement page, and its message is used as the page's HTML
// as it stands.
NoticeView composeNotice(const OnlineNotice& notice) {
    NoticeView v;
    if (notice.kind == 1) {
        v.title = "新版本更新提示";
        v.icon = NoticeIcon::Update;
        v.html =
            "<br /><br /><font size=16>  亲爱的Qorvel万年历用户：</font><br /><br />    您好！<br "
            "/><br />"
            "    您当前版本为Ver：" +
            escapeHtml(notice.update.currentVersion) + "<br /><br />    服务器版本为Ver：" +
            escapeHtml(notice.update.serverVersion) + "<br /><br />           <a href='" +
            escapeHtml(notice.update.downloadAddress) + "' target='_blank'>点这里立即更新</a>";
        v.shownNoticeKind = kShownOffer;
    } else {
        v.title = "今日消息";
        v.icon = NoticeIcon::Loudspeaker;
        v.html = notice.message;
        v.shownNoticeKind = kShownAnnouncement;
    }
    return v;
}

// While a window is open, nothing opens and the caller re-arms after kNoticeRetryMs (60000 ms).
// Otherwise it opens now and needs no re-arm.
NoticeTimerAction onNoticeTimer(bool windowExists) {
    if (windowExists) return {.open = false, .rearmMs = kNoticeRetryMs};
    return {.open = true, .rearmMs = 0};
}

// Example: a 1920×1080 screen gives x 1590 and y 780 for a 320×260 window, whose right edge is at
// 1910 and bottom at 1040.
NoticeGeometry noticeGeometry(int screenWidth, int screenHeight) {
    return {screenWidth - 330, screenHeight - 300, 320, 260};
}

}  // namespace online
