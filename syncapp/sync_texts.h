// The words a sync pass and the stored sync status are shown with, in the settings page and
// in `qorvel-cal sync`, and the terminal tool's exit status for each outcome.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "caldav/sync.h"

namespace syncapp {

// Exit statuses of `qorvel-cal sync` beyond the tool's shared ones.
inline constexpr int kExitSyncConfig = 2;       // no account, no password, unusable address
inline constexpr int kExitSyncUnreachable = 3;  // server unreachable or the login refused
inline constexpr int kExitSyncFailed = 4;       // the server's answer or the database failed
inline constexpr int kExitSyncBusy = 5;         // another pass on the same data folder runs

int exitStatus(caldav::Outcome outcome);

// The stable ASCII name of an outcome for scripts is caldav::outcomeKey().

// "发送 3 项，接收 2 项，删除 1 项，冲突 0 项".
std::string countsText(const caldav::Report& report);
// {"outcome": "ok", "sent": 3, "received": 2, "deleted": 1, "conflicts": 0}
std::string reportJson(const caldav::Report& report);

// "2026-12-13 21:40" in the local time zone.
std::string localTimeText(std::int64_t unixSeconds);
// "上次同步：2026-12-13 21:40，同步成功" or "尚未同步".
std::string lastSyncText(const caldav::Status& status);
// {"lastSync": "2026-12-13T21:40:05" or null, "outcome": "ok" or null, "pending": 3}
std::string statusJson(const caldav::Status& status);

// `text` with every occurrence of `secret` masked; a message shown to the user or printed
// must never carry the password, whatever produced it.
std::string withoutSecret(std::string text, std::string_view secret);

}  // namespace syncapp
