// libFuzzer target: any bytes as the answer of each weather service. Every reader must refuse
// or accept without crashing, and an accepted forecast must summarise into a panel text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "online/open_meteo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)online::readGeocoding(text);
    (void)online::readIpLocation(text);
    if (const auto forecast = online::readForecast(text)) {
        for (const online::WeatherPart part :
             {online::WeatherPart::Day, online::WeatherPart::Night})
            if (const auto p = online::summarisePart(*forecast, {2024, 5, 1, 12, 0, 0}, part))
                (void)online::weatherText("城市", part, *p);
    }
    return 0;
}
