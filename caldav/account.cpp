// sync.ini's [caldav] section, and the words for each outcome.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "caldav/sync.h"
#include "platform/ini_text.h"

namespace caldav {
namespace {

// sync.ini holds four short lines; anything near this size is not one.
constexpr std::streamsize kMaxAccountFileBytes = 1 << 20;

// A value that would break the one-line format is refused rather than written half.
bool oneLine(const std::string& s) { return s.find_first_of("\r\n") == std::string::npos; }

}  // namespace

// XDG_CONFIG_HOME is used when non-empty, otherwise home/.config. For example, home "/home/a" with
// no XDG value gives "/home/a/.config/qorvel-wnl/sync.ini".
std::string accountFilePath(const platform::Environment& env) {
    const std::string config =
        !env.xdgConfigHome.empty() ? env.xdgConfigHome : env.home + "/.config";
    return config + "/qorvel-wnl/sync.ini";
}

// A missing file counts as NoRow. Any other stat failure, a non-regular file, a read error or an
// oversized file counts as Failed.
store::Lookup<Account> loadAccount(const std::string& iniPath) {
    struct stat st {};
    if (::stat(iniPath.c_str(), &st) != 0)
        return errno == ENOENT ? store::Miss::NoRow : store::Miss::Failed;
    // A directory or a FIFO by that name is a broken setup, not a missing one (and a FIFO
    // would block the open).
    if (!S_ISREG(st.st_mode)) return store::Miss::Failed;
    std::ifstream in(iniPath, std::ios::binary);
    if (!in) return store::Miss::Failed;
    // The buffer is one byte larger than the cap. Reading cap+1 bytes tells a file over the cap
    // (refused) apart from one exactly at it.
    std::string text(static_cast<std::size_t>(kMaxAccountFileBytes) + 1, '\0');
    in.read(text.data(), kMaxAccountFileBytes + 1);
    if (in.bad() || in.gcount() > kMaxAccountFileBytes) return store::Miss::Failed;
    // The text is cut back to the bytes actually read before parsing.
    text.resize(static_cast<std::size_t>(in.gcount()));
    Account a;
    // Only keys in [caldav] are read, and unknown keys are ignored. A key given twice keeps the
    // value met last.
    for (const platform::IniValue& v : platform::iniSection(text, "caldav")) {
        if (v.key == "url")
            a.url = v.value;
        else if (v.key == "user")
            a.user = v.value;
        else if (v.key == "calendar")
            a.calendar = v.value;
        else if (v.key == "lunar_rule")
            a.lunarRscale = v.value == "rscale";
    }
    // Both url and user are required, and a file lacking either reads as no account, the same as a
    // missing file. The calendar may be empty.
    if (a.url.empty() || a.user.empty()) return store::Miss::NoRow;
    return a;
}

// Values containing line breaks are refused. The file is written to iniPath.tmp in the same folder
// and then renamed over the old one, so a reader sees either the old file or the new one whole.
bool writeAccount(const std::string& iniPath, const Account& account) {
    if (!oneLine(account.url) || !oneLine(account.user) || !oneLine(account.calendar)) return false;
    const std::string dir = platform::parentDir(iniPath);
    // An empty parent means the path names no folder to create.
    if (!dir.empty() && !platform::ensureDirectory(dir)) return false;
    const std::string temp = iniPath + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << "[caldav]\nurl=" << account.url << "\nuser=" << account.user
            << "\ncalendar=" << account.calendar << "\n";
        // The key is written only when true, which matches the loader's default of false.
        if (account.lunarRscale) out << "lunar_rule=rscale\n";
        // Flushing before the check makes write errors show up while the temporary file can still
        // be removed.
        out.flush();
        if (!out) {
            std::remove(temp.c_str());
            return false;
        }
    }
    // If the rename fails, the temporary file is deleted and the existing sync.ini is left as it
    // was.
    if (std::rename(temp.c_str(), iniPath.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

// This is the message shown to the user. A value outside the listed cases yields an empty string.
std::string outcomeText(Outcome outcome) {
    switch (outcome) {
        case Outcome::Ok:
            return "同步完成";
        case Outcome::Unreachable:
            return "无法连接同步服务器，本地的修改会在下次同步时上传";
        case Outcome::LoginRefused:
            return "服务器拒绝登录，请检查用户名和密码";
        case Outcome::Insecure:
            return "服务器地址不安全：只能用 https，或本机的 http 地址";
        case Outcome::NoCalendar:
            return "在服务器上找不到日历，也无法新建";
        case Outcome::ServerError:
            return "服务器的回答无法读取，本次同步未完成";
        case Outcome::LocalError:
            return "无法读写本地数据库";
        case Outcome::Cancelled:
            return "同步已中止，下次继续";
        case Outcome::OtherOrigin:
            return "服务器把同步转到了其他地址，为保护密码已停止同步";
        case Outcome::Busy:
            return "同步正在进行";
    }
    return {};
}

// These keys are the stored names of outcomes. A value outside the listed cases maps to
// "local-error", so it reads back as LocalError.
std::string_view outcomeKey(Outcome outcome) {
    switch (outcome) {
        case Outcome::Ok:
            return "ok";
        case Outcome::Unreachable:
            return "unreachable";
        case Outcome::LoginRefused:
            return "login-refused";
        case Outcome::Insecure:
            return "insecure";
        case Outcome::NoCalendar:
            return "no-calendar";
        case Outcome::ServerError:
            return "server-error";
        case Outcome::LocalError:
            return "local-error";
        case Outcome::Cancelled:
            return "cancelled";
        case Outcome::OtherOrigin:
            return "other-origin";
        case Outcome::Busy:
            return "busy";
    }
    return "local-error";
}

// Tries every integer from 0 up to Busy's value and returns the first outcome whose key matches.
// An unknown key gives nullopt.
std::optional<Outcome> outcomeFromKey(std::string_view key) {
    for (int i = 0; i <= static_cast<int>(Outcome::Busy); ++i) {
        const auto o = static_cast<Outcome>(i);
        if (outcomeKey(o) == key) return o;
    }
    return std::nullopt;
}

}  // namespace caldav
