// Addresses the program hands to the desktop's browser: the fixed link targets, and the
// check every address from a server passes before it is opened.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "online/hosts.h"

namespace online {

enum class LinkTarget { Television, ForumHome, Help, NationalWeather };

// The page a link opens; nothing when there is no real page for it, and then its button
// or menu item is hidden.
std::optional<std::string> linkAddress(LinkTarget target);

// The web guide's home: the configured guide, or the page built into the program.
std::string guideHome(const OnlineHosts& hosts);
inline constexpr std::string_view kBuiltInGuide = "qrc:/online/guide.html";

// The address to open when `address` (spaces at both ends ignored) is an http: or https:
// address with a host; nothing otherwise. Opening anything else (file:, another scheme,
// a local path) could start a local program, so such links are refused.
std::optional<std::string> openableLink(std::string_view address);

}  // namespace online
