// Desktop-entry reading: only the few keys the quick desktop uses, with the format's own
// escape and quoting rules so that a target written back reads the same.
#include "quickdesk/launcher_entry.h"

#include "platform/ini_text.h"

namespace quickdesk {

namespace {

// The escapes of string values: \s \n \t \r \\ (others stay as written, for Exec's own rules).
std::string unescapeValue(std::string_view v) {
    // Resolves the escapes in one pass: the backslash and the character after it are consumed
    // together.
    std::string out;
    out.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        // A lone backslash at the very end is kept as written.
        if (v[i] != '\\' || i + 1 == v.size()) {
            out += v[i];
            continue;
        }
        const char c = v[++i];
        switch (c) {
            case 's':
                out += ' ';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case '\\':
                out += '\\';
                break;
            // Unknown escapes keep their backslash, so splitExec() still sees \" \` \$ inside
            // quoted Exec arguments.
            default:
                out += '\\';
                out += c;
                break;
        }
    }
    return out;
}

bool needsQuotes(const std::string& arg) {
    // An empty argument is quoted so that joining writes "" and splitting gives the empty argument
    // back.
    if (arg.empty()) return true;
    for (char c : arg)
        if (c == ' ' || c == '\t' || c == '\n' || c == '"' || c == '\'' || c == '\\' || c == '>' ||
            c == '<' || c == '~' || c == '|' || c == '&' || c == ';' || c == '$' || c == '*' ||
            c == '?' || c == '#' || c == '(' || c == ')' || c == '`')
            return true;
    return false;
}

}  // namespace

LauncherEntry parseLauncher(std::string_view text) {
    LauncherEntry e;
    // The names by preference: 0 Name[zh_CN], 1 Name[zh], 2 Name.
    std::string names[3];
    // When a key repeats, the value iterated last replaces the earlier one.
    for (const platform::IniValue& v : platform::iniSection(text, "Desktop Entry")) {
        const std::string_view key = v.key;
        const std::string value = unescapeValue(v.value);
        if (key == "Type")
            e.type = value;
        else if (key == "Exec")
            e.exec = value;
        else if (key == "Icon")
            e.icon = value;
        else if (key == "Hidden")
            e.hidden = value == "true";
        else if (key == "Name[zh_CN]")
            names[0] = value;
        else if (key == "Name[zh]")
            names[1] = value;
        else if (key == "Name")
            names[2] = value;
    }
    // The first non-empty name by preference wins, so an empty "Name[zh_CN]=" falls through to
    // Name[zh] or Name.
    for (std::string& n : names) {
        if (n.empty()) continue;
        e.name = std::move(n);
        break;
    }
    return e;
}

bool splitExec(std::string_view exec, std::vector<std::string>& args) {
    args.clear();
    std::string cur;
    bool inArg = false, quoted = false;
    for (size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted) {
            if (c == '\\' && i + 1 < exec.size() &&
                (exec[i + 1] == '"' || exec[i + 1] == '`' || exec[i + 1] == '$' ||
                 exec[i + 1] == '\\')) {
                cur += exec[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                cur += c;
            }
        } else if (c == ' ' || c == '\t' || c == '\n') {
            // A run of blanks ends at most one argument. Leading and trailing blanks add nothing.
            if (inArg) args.push_back(std::move(cur)), cur.clear(), inArg = false;
        } else if (c == '"') {
            // A quote may open mid-word: ab"c d" gives the single argument "abc d", and "" alone
            // gives an empty argument.
            quoted = inArg = true;
        } else {
            cur += c;
            inArg = true;
        }
    }
    // Half-split arguments are dropped, so callers never see a partial command.
    if (quoted) {
        args.clear();
        return false;
    }
    if (inArg) args.push_back(std::move(cur));
    return true;
}

std::string targetOfExec(std::string_view exec) {
    std::vector<std::string> args;
    if (!splitExec(exec, args)) return {};
    std::vector<std::string> kept;
    for (const std::string& a : args) {
        std::string out;
        bool hadCode = false;
        for (size_t i = 0; i < a.size(); ++i) {
            // A '%' that ends the argument fails this test and is kept literally. "%%" gives one
            // '%'.
            if (a[i] == '%' && i + 1 < a.size()) {
                if (a[i + 1] == '%')
                    out += '%';
                else
                    hadCode = true;  // %f %F %u %U %i %c %k and the deprecated ones
                ++i;
            } else {
                out += a[i];
            }
        }
        // "%U" leaves nothing and is dropped. "--file=%f" keeps "--file=". An argument that was
        // empty without a code is kept.
        if (!out.empty() || !hadCode) kept.push_back(std::move(out));
    }
    // Rejoined with quoting, so ["my app", "-x"] becomes "\"my app\" -x", which splitExec() splits
    // back into the same two arguments.
    return joinExec(kept);
}

std::string joinExec(const std::vector<std::string>& args) {
    std::string out;
    for (const std::string& a : args) {
        if (!out.empty()) out += ' ';
        if (!needsQuotes(a)) {
            out += a;
            continue;
        }
        out += '"';
        for (char c : a) {
            // These are exactly the four characters splitExec() unescapes inside quotes, so the
            // round trip is exact.
            if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    return out;
}

std::string launcherName(std::string_view fileName) {
    // The name is stripped only when longer than the suffix, so a file named just ".desktop" keeps
    // its whole name.
    if (fileName.size() > kLauncherSuffix.size() &&
        fileName.substr(fileName.size() - kLauncherSuffix.size()) == kLauncherSuffix)
        fileName.remove_suffix(kLauncherSuffix.size());
    return std::string(fileName);
}

}  // namespace quickdesk
