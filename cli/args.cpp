// Argument parsing and output helpers for the terminal tool.
#include "cli/args.h"

#include <unistd.h>

#include <charconv>

#include "calendar/datetime.h"
#include "calendar/range.h"

namespace cli {
namespace {

bool digits(std::string_view s, size_t width, int& out) {
    if (s.size() != width) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    std::from_chars(s.data(), s.data() + s.size(), out);
    return true;
}

}  // namespace

bool inEngineRange(const Date& d) { return cal::inEngineRange(d.year, d.month, d.day); }

bool parseDate(std::string_view t, Date& out) {
    Date d;
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return false;
    if (!digits(t.substr(0, 4), 4, d.year) || !digits(t.substr(5, 2), 2, d.month) ||
        !digits(t.substr(8, 2), 2, d.day))
        return false;
    if (d.year < 1 || d.day < 1 || d.day > cal::daysInMonth(d.year, d.month)) return false;
    out = d;
    return true;
}

bool parseMoment(std::string_view t, Moment& out) {
    Moment m;
    if (t.size() < 16 || (t[10] != ' ' && t[10] != 'T')) return false;
    if (!parseDate(t.substr(0, 10), m.date)) return false;
    const std::string_view time = t.substr(11);
    if (time.size() != 5 && time.size() != 8) return false;
    if (time[2] != ':' || !digits(time.substr(0, 2), 2, m.hour) ||
        !digits(time.substr(3, 2), 2, m.minute))
        return false;
    if (time.size() == 8 && (time[5] != ':' || !digits(time.substr(6, 2), 2, m.second)))
        return false;
    if (m.hour > 23 || m.minute > 59 || m.second > 59) return false;
    out = m;
    return true;
}

bool parseInt(std::string_view s, int& out) {
    if (s.empty()) return false;
    if (s.front() == '+') s.remove_prefix(1);
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    out = v;
    return true;
}

bool Args::has(std::string_view flag) const {
    for (const std::string& f : flags)
        if (f == flag) return true;
    return false;
}

Args splitArgs(int argc, char** argv, int first) {
    Args a;
    for (int i = first; i < argc; ++i) {
        const std::string_view s = argv[i];
        if (s == "-h")
            a.flags.emplace_back("--help");
        else if (s.size() > 2 && s.substr(0, 2) == "--")
            a.flags.emplace_back(s);
        else
            a.positional.emplace_back(s);
    }
    return a;
}

std::string unknownFlag(const Args& args, std::initializer_list<std::string_view> known) {
    for (const std::string& f : args.flags) {
        bool ok = f == "--help";
        for (std::string_view k : known) ok = ok || f == k;
        if (!ok) return f;
    }
    return {};
}

Out::Out() { buffer_.reserve(1 << 16); }
Out::~Out() {
    if (!buffer_.empty()) fwrite(buffer_.data(), 1, buffer_.size(), stdout);
    fflush(stdout);
}
void Out::flushIfLarge() {
    if (buffer_.size() >= (1 << 16)) {
        fwrite(buffer_.data(), 1, buffer_.size(), stdout);
        buffer_.clear();
    }
}
Out& Out::operator<<(std::string_view s) {
    buffer_ += s;
    flushIfLarge();
    return *this;
}
Out& Out::operator<<(int n) {
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    return *this << std::string_view(buf, static_cast<size_t>(r.ptr - buf));
}
Out& Out::operator<<(char c) {
    buffer_ += c;
    flushIfLarge();
    return *this;
}

int fail(int status, std::string_view message) {
    std::string line = "qorvel-cal: ";
    line += message;
    line += '\n';
    fwrite(line.data(), 1, line.size(), stderr);
    return status;
}

std::string jsonString(std::string_view s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

std::string dateText(int y, int m, int d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
}

std::string momentText(int y, int m, int d, int h, int mi, int s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, h, mi, s);
    return buf;
}

}  // namespace cli
