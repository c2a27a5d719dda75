// Folding counts octets, never splitting a UTF-8 sequence: a continuation line starts with
// one space, which counts toward its own 75.
#include "ics/ics_writer.h"

#include <cstdio>

namespace ics {
namespace {

constexpr std::size_t kMaxOctets = 75;

bool continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Folds one logical line into CRLF-terminated physical lines. The first line holds up to 75
// octets, and each continuation holds 74 plus its leading space. For example, 160 octets come out
// as 75, 74 and 11. If the byte at the cut is a UTF-8 continuation byte, the cut backs off to the
// sequence's lead byte, so that sequence moves whole to the next line.
void appendFolded(std::string& out, std::string_view logical) {
    std::size_t limit = kMaxOctets;
    while (logical.size() > limit) {
        std::size_t cut = limit;
        while (cut > 0 && continues(logical[cut])) --cut;
        // Nothing but continuation bytes (not UTF-8 at all): cut at the limit, or never end.
        if (cut == 0) cut = limit;
        out.append(logical.substr(0, cut));
        out.append("\r\n ");
        logical.remove_prefix(cut);
        // Later lines carry the one-space prefix, so only 74 octets of content fit.
        limit = kMaxOctets - 1;
    }
    out.append(logical);
    out.append("\r\n");
}

}  // namespace

std::string escapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case ';':
                out += "\\;";
                break;
            case ',':
                out += "\\,";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                // The CR of a CR LF pair is skipped, and the LF that follows emits the single
                // "\n".
                if (i + 1 < text.size() && text[i + 1] == '\n') break;  // CR LF is one break
                out += "\\n";
                break;
            default:
                // Any other byte below 0x20, tab included, and DEL are dropped rather than
                // escaped.
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) break;
                out += c;
        }
    }
    return out;
}

void Writer::line(std::string_view name, std::string_view value) {
    // Reusing scratch_ keeps its capacity across properties.
    scratch_.assign(name);
    scratch_ += ':';
    scratch_ += value;
    appendFolded(out_, scratch_);
}

void Writer::text(std::string_view name, std::string_view value) { line(name, escapeText(value)); }

std::string dateValue(int year, int month, int day) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", year, month, day);
    return buf;
}

std::string utcValue(int year, int month, int day, int hour, int minute, int second) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d%02dZ", year, month, day, hour, minute,
                  second);
    return buf;
}

}  // namespace ics
