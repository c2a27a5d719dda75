// The account checks shared by the settings page and the terminal tool.
#include "syncapp/account_check.h"

#include <algorithm>
#include <cctype>

#include "online/http.h"

namespace syncapp {

namespace {

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::optional<std::string> accountProblem(const caldav::Account& account) {
    if (account.url.empty()) return "请填写服务器地址";
    if (account.user.empty()) return "请填写用户名";
    const std::string url = lowered(account.url);
    const bool https = url.rfind("https://", 0) == 0;
    const bool http = url.rfind("http://", 0) == 0;
    if (!https && !http) return "服务器地址须以 https:// 开头";
    const std::size_t hostStart = url.find("://") + 3;
    const std::size_t hostEnd = std::min(url.find_first_of("/?#", hostStart), url.size());
    std::string_view authority = std::string_view(url).substr(hostStart, hostEnd - hostStart);
    // The password belongs in the keyring, never in a plain file.
    if (authority.find('@') != std::string_view::npos)
        return "服务器地址中不能含用户名或密码，请分别填写";
    // Drop the port; an IPv6 address keeps its brackets.
    std::string_view host = authority;
    if (const std::size_t close = host.rfind(']'); close != std::string_view::npos)
        host = host.substr(0, close + 1);
    else if (const std::size_t colon = host.rfind(':'); colon != std::string_view::npos)
        host = host.substr(0, colon);
    if (host.empty()) return "服务器地址缺少主机名";
    if (http && !online::isLoopbackHost(host))
        return "明文 http 只允许本机地址，其他服务器请使用 https://";
    return std::nullopt;
}

}  // namespace syncapp
