// The CalDAV multistatus reader, as every server answer reaches it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "caldav/dav_xml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)caldav::parseMultistatus(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
