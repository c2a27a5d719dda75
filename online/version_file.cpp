// The version file is two CR LF lines, "ver=" + version and "url=" + address, in GBK.
#include "online/version_file.h"

#include "online/gbk.h"
#include "online/notice.h"
#include "online/text_ops.h"
#include "version.h"

namespace online {

std::string currentVersion() { return QORVEL_FILE_VERSION; }

VersionFile readVersionFile(std::string_view text) {
    VersionFile f;
    // The markers are looked for anywhere in the text, not only at line starts, so these flags can
    // be set while the line split fails.
    f.hasVer = contains(text, "ver=");
    f.hasUrl = contains(text, "url=");
    std::vector<std::string> lines = splitCrLf(text);
    f.twoLines = lines.size() >= 2;
    // Every "ver=" in the first line is removed, not just a leading one; any further lines after
    // the second are ignored.
    if (!lines.empty()) f.serverVersion = replaceAll(lines[0], "ver=", "");
    if (lines.size() >= 2) f.downloadAddress = replaceAll(lines[1], "url=", "");
    return f;
}

// Any difference in the strings counts; no ordering of version numbers is done.
bool isNewerVersion(std::string_view server, std::string_view current) { return server != current; }

bool offerComplete(const UpdateOffer& offer) {
    return !trimSpaces(offer.serverVersion).empty() && !trimSpaces(offer.downloadAddress).empty();
}

SilentCheckDecision decideSilentCheck(bool online, std::string_view text,
                                      std::string_view current) {
    SilentCheckDecision d;
    // Offline only schedules the next check; no announcement fetch is asked for.
    if (!online) {
        d.nextCheckMs = kCheckOfflineMs;
        return d;
    }
    // Once online, the daily check and the announcement fetch are always scheduled, even when the
    // file turns out unusable.
    d.nextCheckMs = kCheckDailyMs;
    d.announcementMs = kAnnouncementAfterCheckMs;
    VersionFile f = readVersionFile(text);
    if (f.usable() && isNewerVersion(f.serverVersion, current)) {
        if (f.downloadAddress.empty()) {
            // A newer version without an address gets its own retry period instead of an offer.
            d.nextCheckMs = kCheckNoAddressMs;
        } else {
            d.offer = UpdateOffer{std::string(current), f.serverVersion, f.downloadAddress};
        }
    }
    return d;
}

SilentCheckResult silentUpdateCheck(const NetAccess& net, const OnlineHosts& hosts,
                                    std::string_view current, SharedNotice& notice) {
    SilentCheckResult r;
    const std::string url = versionFileUrl(hosts);
    // An empty address, meaning no update server is configured, is treated like being offline.
    bool online = !url.empty() && net.online(url);
    // A failed request or an error status reads as a file without the markers.
    std::string text = online ? gbkToUtf8(net.fetch(url).bodyIfOk()) : std::string();
    r.decision = decideSilentCheck(online, text, current);
    // The notice window is scheduled only when the shared notice accepts the offer.
    if (r.decision.offer && notice.storeOffer(*r.decision.offer))
        r.openNoticeMs = kNoticeOpenDelayMs;
    return r;
}

std::optional<FetchResult> fetchUpdateFile(const NetAccess& net, const OnlineHosts& hosts,
                                           std::string_view path) {
    const std::string url = updateFileUrl(hosts, path);
    if (url.empty()) return std::nullopt;
    return net.fetch(url);
}

namespace {

WindowCheckStep step(std::string status,
                     WindowCheckStep::Timer timer = WindowCheckStep::Timer::None,
                     int periodMs = 0) {
    WindowCheckStep s;
    s.status = std::move(status);
    s.timer = timer;
    s.periodMs = periodMs;
    return s;
}

}  // namespace

WindowCheckStep windowCheckOffline() {
    // 180000 ms is the three minutes the message speaks of.
    return step("亲！没有联网哦,3分种后重试...", WindowCheckStep::Timer::Retry, 180000);
}

WindowCheckStep windowCheckNotConfigured() {
    return step("没有设置升级服务器,无法检查更新。", WindowCheckStep::Timer::None, 0);
}

WindowCheckStep windowCheckStarted() { return step("正在检查是否存在更新..."); }

WindowCheckStep decideWindowCheck(std::string_view text, std::string_view current) {
    using Timer = WindowCheckStep::Timer;
    VersionFile f = readVersionFile(text);
    // The order of these checks decides which message shows; each failure retries after 300000 ms,
    // five minutes.
    if (!f.hasVer) return step("获取版本信息失败，5分种后再试...", Timer::Retry, 300000);
    if (!f.hasUrl) return step("获取更新地址失败,5分种后再试...", Timer::Retry, 300000);
    if (!f.twoLines) return step("获取版本信息失败,5分种后重试...", Timer::Retry, 300000);
    // An equal version closes the window after 3000 ms.
    if (!isNewerVersion(f.serverVersion, current)) {
        return step("您当前版本为最新版本,无需更新,3秒后自动关闭...", Timer::Close, 3000);
    }
    if (f.downloadAddress.empty()) {
        return step("获取新版下载地址失败,3秒后自动关闭...", Timer::Close, 3000);
    }
    WindowCheckStep offer = step("服务器己存在新版本:" + f.serverVersion + "正准备下载地址...");
    offer.linkCaption = "点此下载更新到最新版本Ver：" + f.serverVersion + "版";
    offer.linkTarget = f.downloadAddress;
    return offer;
}

void windowUpdateCheck(const NetAccess& net, const OnlineHosts& hosts, std::string_view current,
                       const std::function<void(const WindowCheckStep&)>& report) {
    const std::string url = versionFileUrl(hosts);
    if (url.empty()) {
        report(windowCheckNotConfigured());
        return;
    }
    if (!net.online(url)) {
        report(windowCheckOffline());
        return;
    }
    // `report` is called twice on this path, so the window shows the started step while the fetch
    // runs and the outcome after it.
    report(windowCheckStarted());
    report(decideWindowCheck(gbkToUtf8(net.fetch(url).bodyIfOk()), current));
}

}  // namespace online
