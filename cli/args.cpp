// Argument parsing and output helpers for the terminal tool.
#include "cli/args.h"

#include <unistd.h>

#include <charconv>
#include <ctime>

#include "calendar/datetime.h"
#include "calendar/range.h"
#include "utf8/utf8.h"

namespace cli {
namespace {

// Accepts exactly `width` ASCII digits, so a sign, a space or a wrong length fails. Because every
// character was checked first, from_chars cannot stop early, and its result need not be examined.
// With width 4, "2012" gives 2012, while "201a" and "12" fail.
bool digits(std::string_view s, size_t width, int& out) {
    if (s.size() != width) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    std::from_chars(s.data(), s.data() + s.size(), out);
    return true;
}

}  // namespace

bool inEngineRange(const Date& d) { return cal::inEngineRange(d.year, d.month, d.day); }

std::string engineRangeText() {
    return dateText(cal::kFirstYear, cal::kFirstMonth, cal::kFirstDay) + " to " +
           dateText(cal::kLastYear, 12, 31);
}

bool parseDate(std::string_view t, Date& out) {
    Date d;
    // The layout is checked before any digits are read: exactly ten characters, with dashes at
    // offsets 4 and 7. So "2012-4-01", which has nine characters, fails here.
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return false;
    if (!digits(t.substr(0, 4), 4, d.year) || !digits(t.substr(5, 2), 2, d.month) ||
        !digits(t.substr(8, 2), 2, d.day))
        return false;
    // Year 0 and day 0 are rejected. The day's upper bound comes from daysInMonth, so February 29
    // passes only in a year that has one. `out` is written only on success.
    if (d.year < 1 || d.day < 1 || d.day > cal::daysInMonth(d.year, d.month)) return false;
    out = d;
    return true;
}

bool parseMoment(std::string_view t, Moment& out) {
    Moment m;
    // The time starts at offset 11, after a space or a 'T'. Sixteen characters is the shortest
    // accepted form, "YYYY-MM-DD hh:mm".
    if (t.size() < 16 || (t[10] != ' ' && t[10] != 'T')) return false;
    if (!parseDate(t.substr(0, 10), m.date)) return false;
    const std::string_view time = t.substr(11);
    // Only "hh:mm" (5 characters) or "hh:mm:ss" (8) may follow. When the seconds are left out,
    // they stay at Moment's default of 0.
    if (time.size() != 5 && time.size() != 8) return false;
    if (time[2] != ':' || !digits(time.substr(0, 2), 2, m.hour) ||
        !digits(time.substr(3, 2), 2, m.minute))
        return false;
    if (time.size() == 8 && (time[5] != ':' || !digits(time.substr(6, 2), 2, m.second)))
        return false;
    // Two digits alone would allow 99, so the ranges are checked here: "24:00" fails, and so do
    // "12:60" and a seconds field of 60.
    if (m.hour > 23 || m.minute > 59 || m.second > 59) return false;
    out = m;
    return true;
}

bool parseInt(std::string_view s, int& out) {
    // One sign at most: after a '+', from_chars would still read the '-' of "+-2012".
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (s.empty() || s.front() == '-') return false;
    }
    // Catches an empty argument. A lone "+" has already failed above.
    if (s.empty()) return false;
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Leftover characters, as in "12a", fail. So does a value that does not fit in int, which
    // from_chars reports through ec. In both cases `out` is left unchanged.
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    out = v;
    return true;
}

bool Args::has(std::string_view name) const { return value(name) != nullptr; }

// Linear search in the order the options were given. parseArgs stores each name at most once, so
// the first match is the only one.
const std::string* Args::value(std::string_view name) const {
    for (const auto& [option, bound] : options)
        if (option == name) return &bound;
    return nullptr;
}

// Builds into the local `a` and moves it into `out` only after the whole loop. On any error, `out`
// keeps its previous contents and the returned text names the first problem found.
std::string parseArgs(int argc, char** argv, int first, std::span<const Option> known, Args& out) {
    Args a;
    bool optionsEnded = false;
    for (int i = first; i < argc; ++i) {
        const std::string_view s = argv[i];
        // A dash followed by a digit counts as a number, so "-5" becomes positional instead of
        // being looked up as an option.
        const bool number = s.size() > 1 && s[0] == '-' && s[1] >= '0' && s[1] <= '9';
        // After "--", every argument is positional. Before it, a word without a leading dash, ""
        // and a lone "-" are positional too.
        if (optionsEnded || s.empty() || s[0] != '-' || s == "-" || number) {
            a.positional.emplace_back(s);
            continue;
        }
        if (s == "--") {
            optionsEnded = true;
            continue;
        }
        // The help flags are recognised ahead of `known`, so every subcommand accepts them without
        // listing them.
        if (s == "-h" || s == "--help") {
            a.help = true;
            continue;
        }
        // For "--at=VALUE", eq is 4 and name is "--at". Without '=', eq is npos and name is the
        // whole argument.
        const size_t eq = s.find('=');
        const std::string_view name = s.substr(0, eq);
        const Option* option = nullptr;
        for (const Option& o : known)
            if (name == o.name) option = &o;
        // A name must be listed, begin with "--" and have something after it. A single-dash word
        // such as "-x" is reported as unknown even if it appears in `known`.
        if (!option || name.size() < 3 || name.substr(0, 2) != "--")
            return "unknown option " + std::string(name);
        if (!option->takesValue) {
            if (eq != std::string_view::npos)
                return "option " + std::string(name) + " takes no value";
            // A repeated flag is stored once and not rejected, unlike a valued option given twice.
            if (!a.has(name)) a.options.emplace_back(name, "");
            continue;
        }
        std::string_view bound;
        if (eq != std::string_view::npos) {
            bound = s.substr(eq + 1);
        } else {
            // An option's value is never taken from a following option.
            if (i + 1 >= argc || std::string_view(argv[i + 1]).substr(0, 2) == "--")
                return "option " + std::string(name) + " needs a value";
            // Pre-incrementing i consumes the value, so the loop does not see it again. A value
            // with a single leading dash, such as "-5", is accepted.
            bound = argv[++i];
        }
        if (a.has(name)) return "option " + std::string(name) + " given twice";
        a.options.emplace_back(name, bound);
    }
    out = std::move(a);
    return {};
}

// When `text` is null, it reads the local clock. tm_year counts from 1900 and tm_mon from 0, hence
// the +1900 and +1. Both the parsed moment and the clock's moment pass the same range check, so a
// clock outside the engine range also yields kExitOutOfRange.
int momentArgument(std::string_view command, const std::string* text, Moment& out) {
    Moment m;
    if (!text) {
        const std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        m = Moment{
            {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday}, tm.tm_hour, tm.tm_min, tm.tm_sec};
    } else if (!parseMoment(*text, m)) {
        return fail(kExitUsage,
                    std::string(command) + ": not a moment (\"YYYY-MM-DD hh:mm[:ss]\"): " + *text);
    }
    if (!inEngineRange(m.date))
        return fail(kExitOutOfRange, std::string(command) +
                                         ": moment out of range; the calendar covers " +
                                         engineRangeText());
    out = m;
    return kExitOk;
}

// A failed write leaves stdout's error flag set; main turns it into the exit status.
Out::Out() { buffer_.reserve(1 << 16); }
// Writes whatever is still buffered and flushes. Commands keep Out as a local, so their output is
// complete when they return.
Out::~Out() {
    if (!buffer_.empty()) fwrite(buffer_.data(), 1, buffer_.size(), stdout);
    fflush(stdout);
}
void Out::flushIfLarge() {
    // At 64 KiB (1 << 16 bytes), the buffer is written and cleared. This bounds memory for long
    // ranges of days.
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
    // Sixteen bytes hold any 32-bit int, whose longest form is "-2147483648" at 11 characters.
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    return *this << std::string_view(buf, static_cast<size_t>(r.ptr - buf));
}
Out& Out::operator<<(char c) {
    buffer_ += c;
    flushIfLarge();
    return *this;
}

// Builds the whole line first and writes it with one fwrite. It returns `status`, so callers can
// write `return fail(...)`; some pass 0 only to print a warning.
int fail(int status, std::string_view message) {
    std::string line = "qorvel-cal: ";
    line += printable(message);
    line += '\n';
    fwrite(line.data(), 1, line.size(), stderr);
    return status;
}

namespace {

// Bytes of the well-formed UTF-8 sequence at `i` (a lead byte >= 0x80) when it encodes no C1
// control (U+0080-U+009F); 0 for a broken, overlong or out-of-range sequence or a C1 control.
size_t showableLengthAt(std::string_view s, size_t i) {
    // sequenceLength is read from the lead byte. A result of 1 or less, or a sequence that
    // isShowableText refuses, gives 0.
    const size_t length = utf8::sequenceLength(static_cast<unsigned char>(s[i]));
    return length > 1 && utf8::isShowableText(s.substr(i, length)) ? length : 0;
}

}  // namespace

// Printable ASCII is copied as it is. C0 controls and DEL become \xNN, so ESC (0x1b) becomes
// "\x1b". An accepted multibyte sequence is copied whole. Any other byte of 0x80 or more is
// escaped alone, and the scan resumes at the next byte, so one bad byte does not hide the
// characters after it.
std::string printable(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    // Two lowercase hex digits, high nibble first: 0x7f gives "\x7f".
    const auto escape = [&out](unsigned char c) {
        static constexpr char kHex[] = "0123456789abcdef";
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    };
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7f)
                escape(c);
            else
                out += static_cast<char>(c);
            ++i;
            continue;
        }
        const size_t length = showableLengthAt(s, i);
        if (length == 0) {
            escape(c);
            ++i;
            continue;
        }
        out.append(s.substr(i, length));
        i += length;
    }
    return out;
}

std::string jsonString(std::string_view s) {
    std::string out = "\"";
    const auto unicode = [&out](unsigned code) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", code);
        out += buf;
    };
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            // Whole characters pass; a C1 control is escaped, a broken byte becomes U+FFFD,
            // so the line stays valid JSON and inert on a terminal.
            const size_t length = showableLengthAt(s, i);
            if (length != 0) {
                out.append(s.substr(i, length));
                i += length;
            } else if (c == 0xC2 && i + 1 < s.size() &&
                       static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
                       static_cast<unsigned char>(s[i + 1]) < 0xA0) {
                unicode(static_cast<unsigned char>(s[i + 1]));
                i += 2;
            } else {
                // Any other unacceptable byte becomes one U+FFFD, and only that byte is skipped.
                unicode(0xFFFD);
                ++i;
            }
            continue;
        }
        // Advanced before the switch because each ASCII byte yields exactly one output piece.
        ++i;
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
                if (c < 0x20 || c == 0x7f)
                    unicode(c);
                else
                    out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string dateText(int y, int m, int d) {
    char buf[16];
    // %04d pads small years, so year 5 prints as "0005". Sixteen bytes hold the ten characters and
    // the terminator.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
}

std::string momentText(int y, int m, int d, int h, int mi, int s) {
    char buf[32];
    // runToday calls this with zero date fields and keeps the part from offset 11 to get
    // "hh:mm:ss".
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, h, mi, s);
    return buf;
}

}  // namespace cli
