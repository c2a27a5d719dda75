// The web-guide page's decisions.
#include "online/web_guide.h"

namespace online {

WebGuideClick onWebGuideClick(bool online, std::string_view browserAddress, int boxHeight) {
    WebGuideClick c;
    if (!online) {
        c.showNoNetwork = true;
        return c;
    }
    // The browser is sent to the guide only while it has no address yet.
    c.navigate = browserAddress.empty();
    c.showLoading = true;
    // Example: a box height of 205 gives middle 100, so the text goes at (120, 84) and the
    // animation at (50, 100).
    int middle = (boxHeight - 5) / 2;
    c.loadingText = {120, middle - 16};
    c.loadingAnimation = {50, middle};
    return c;
}

bool guideLoaded(bool readyStateComplete, std::string_view address, std::string_view home) {
    return readyStateComplete && address == home;
}

}  // namespace online
