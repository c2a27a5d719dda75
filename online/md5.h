// MD5 as RFC 1321 publishes it; the announcement digests stored in the database are its
// 32 lower-case hexadecimal characters.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace online {

std::array<uint8_t, 16> md5(std::string_view bytes);
std::string md5Hex(std::string_view bytes);

}  // namespace online
