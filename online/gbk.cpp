// GBK <-> UTF-8 through iconv, one conversion descriptor per call so workers share nothing.
#include "online/gbk.h"

#include <iconv.h>

#include <cerrno>

#include "utf8/utf8.h"

namespace online {
namespace {

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    // NOLINTNEXTLINE(performance-no-int-to-ptr): (iconv_t)-1 is iconv_open's failure value
    [[nodiscard]] bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts `in`, calling `onBad` with the unconverted rest at each sequence it cannot
    // take; `onBad` returns how many input bytes to skip and appends its own replacement.
    template <typename OnBad>
    void run(std::string_view in, std::string& out, OnBad onBad) {
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char buf[4096];
        while (srcLeft > 0) {
            char* dst = buf;
            std::size_t dstLeft = sizeof buf;
            std::size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            int err = errno;
            out.append(buf, static_cast<std::size_t>(dst - buf));
            if (r != static_cast<std::size_t>(-1)) break;
            if (err == E2BIG) continue;
            // EILSEQ or EINVAL (a sequence cut off at the end): replace and step past it.
            std::size_t skip = onBad(std::string_view(src, srcLeft), out);
            src += skip;
            srcLeft -= skip;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
    }

private:
    iconv_t cd_;
};

}  // namespace

std::string gbkToUtf8(std::string_view gbk) {
    std::string out;
    out.reserve(gbk.size() * 3 / 2);
    Converter conv("UTF-8", "GBK");
    if (!conv.ok()) return out;
    conv.run(gbk, out, [](std::string_view, std::string& o) {
        o.append("\xEF\xBF\xBD");
        return std::size_t{1};
    });
    return out;
}

std::string utf8ToGbk(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    Converter conv("GBK", "UTF-8");
    if (!conv.ok()) return out;
    conv.run(utf8, out, [](std::string_view rest, std::string& o) {
        o.push_back('?');
        // Skip the whole character GBK has no code for, or the one byte that is not UTF-8.
        return utf8::charLengthAt(rest, 0);
    });
    return out;
}

std::string percentEncode(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 3);
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        bool plain = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                     b == '-' || b == '.' || b == '_' || b == '~';
        if (plain) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHex[b >> 4]);
            out.push_back(kHex[b & 0x0F]);
        }
    }
    return out;
}

}  // namespace online
