// The web-guide page: what a click of its button does, and when the loaded guide is shown.
#pragma once

#include <string>
#include <string_view>

namespace online {

struct IndicatorPlace {
    int x, y;
};

struct WebGuideClick {
    bool navigate = false;     // set the browser's address to the guide's home
    bool showLoading = false;  // the "正在载入..." text and the loading animation
    IndicatorPlace loadingText{};
    IndicatorPlace loadingAnimation{};
    bool showNoNetwork = false;  // the no-network picture at (100, 100) for 5000 ms
};

inline constexpr std::string_view kLoadingText = "正在载入...";
inline constexpr int kNoNetworkShowMs = 5000;

// The button was clicked while the browser is hidden; `boxHeight` is the height of the
// box that holds the indicators.
WebGuideClick onWebGuideClick(bool online, std::string_view browserAddress, int boxHeight);

// A finished document shows the guide only when it is complete and is the home itself:
// a redirect elsewhere leaves the browser hidden.
bool guideLoaded(bool readyStateComplete, std::string_view address, std::string_view home);

}  // namespace online
