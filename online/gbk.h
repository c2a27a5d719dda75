// The one place texts cross between the program's UTF-8 and the GBK the update and
// weather servers speak.
#pragma once

#include <string>
#include <string_view>

namespace online {

// GBK bytes as UTF-8. A byte sequence that is not GBK becomes U+FFFD and reading goes on
// with the next byte, so any answer, even one that is not text, decodes to valid UTF-8.
std::string gbkToUtf8(std::string_view gbk);

// UTF-8 text as GBK bytes. A character GBK cannot hold, or a byte that is not UTF-8,
// becomes "?".
std::string utf8ToGbk(std::string_view utf8);

// Every byte except A-Z a-z 0-9 - . _ ~ as %XX (upper-case hex): the peer decodes it back
// to the same bytes, and no byte can end the value or start another field of a query.
std::string percentEncode(std::string_view bytes);

}  // namespace online
