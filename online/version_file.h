// The update check: reading the version file, and what the silent check and the update
// window do with it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "online/hosts.h"
#include "online/http.h"

namespace online {

class SharedNotice;

// The version this program states for itself, QORVEL_FILE_VERSION ("7.5.0.0").
std::string currentVersion();

struct VersionFile {
    bool hasVer = false;          // "ver=" occurs somewhere
    bool hasUrl = false;          // "url=" occurs somewhere
    bool twoLines = false;        // splits at CR LF into at least two lines
    std::string serverVersion;    // line 1 without every "ver="
    std::string downloadAddress;  // line 2 without every "url="

    [[nodiscard]] bool usable() const { return hasVer && hasUrl && twoLines; }
};

VersionFile readVersionFile(std::string_view text);

// Versions are compared as texts: any difference, either way, is a newer version.
bool isNewerVersion(std::string_view server, std::string_view current);

inline constexpr int kCheckDailyMs = 86400000;
inline constexpr int kCheckNoAddressMs = 600000;
inline constexpr int kCheckOfflineMs = 300000;
inline constexpr int kAnnouncementAfterCheckMs = 30000;
inline constexpr int kNoticeOpenDelayMs = 1000;

struct UpdateOffer {
    std::string currentVersion;
    std::string serverVersion;
    std::string downloadAddress;
};

// What one silent check decided; the interface thread arms the timers.
struct SilentCheckDecision {
    int nextCheckMs = 0;               // checkUploadTime
    int announcementMs = 0;            // checkxiaoTime; 0 leaves it as it is
    std::optional<UpdateOffer> offer;  // to be stored in the notice
};

SilentCheckDecision decideSilentCheck(bool online, std::string_view text, std::string_view current);

// An offer is complete when the server version and the address, trimmed of spaces, are
// both non-empty; only a complete offer opens the notice window.
bool offerComplete(const UpdateOffer& offer);

struct SilentCheckResult {
    SilentCheckDecision decision;
    int openNoticeMs = 0;  // xiaoKongzhiTimeofUpdate; 0 leaves it as it is
};

// The worker routine of checkUploadTime: fetches, stores an offer in `notice`, decides.
SilentCheckResult silentUpdateCheck(const NetAccess& net, const OnlineHosts& hosts,
                                    std::string_view current, SharedNotice& notice);

// A file from the update server (a holiday table, say), fetched as it is; nothing when no
// update server is configured. The caller applies its own rules to the status.
std::optional<FetchResult> fetchUpdateFile(const NetAccess& net, const OnlineHosts& hosts,
                                           std::string_view path);

// The update window's check, one step at a time.
struct WindowCheckStep {
    enum class Timer { None, Retry, Close };
    std::string status;         // the text of downts
    Timer timer = Timer::None;  // Retry arms uploadTime, Close arms closeTime
    int periodMs = 0;
    // Set for a newer version with an address: the link's caption and target.
    std::optional<std::string> linkCaption;
    std::string linkTarget;
};

WindowCheckStep windowCheckOffline();
// No update server is configured: said plainly, and nothing is retried.
WindowCheckStep windowCheckNotConfigured();
WindowCheckStep windowCheckStarted();
// The final step for a fetched text (steps 3 to 9 of the window's table).
WindowCheckStep decideWindowCheck(std::string_view text, std::string_view current);

// The worker routine of uploadTime: reports each step as it is reached.
void windowUpdateCheck(const NetAccess& net, const OnlineHosts& hosts, std::string_view current,
                       const std::function<void(const WindowCheckStep&)>& report);

}  // namespace online
