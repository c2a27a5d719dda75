// Answers in the formats the services document (Open-Meteo forecast and geocoding,
// ip-api.com JSON), written from their public documentation; values are made up.
#pragma once

#include <cstdio>
#include <string>

namespace online::testing {

// The geocoding search for 安庆 with language=zh.
inline const std::string kGeocodingAnqing = R"({"results":[
 {"id":1817993,"name":"安庆","latitude":30.51365,"longitude":117.04723,"elevation":20.0,
  "feature_code":"PPLA2","country_code":"CN","admin1_id":1818058,"timezone":"Asia/Shanghai",
  "population":358661,"country_id":1814991,"country":"中国","admin1":"安徽省"}],
 "generationtime_ms":0.61})";

// Two places of one name: the first outside China, the second in it.
inline const std::string kGeocodingBeijing = R"({"results":[
 {"id":1,"name":"北京","latitude":35.0,"longitude":139.0,"country_code":"JP","admin1":"静岡県",
  "country":"日本"},
 {"id":1816670,"name":"北京市","latitude":39.9075,"longitude":116.39723,"elevation":49.0,
  "feature_code":"PPLC","country_code":"CN","timezone":"Asia/Shanghai","country":"中国",
  "admin1":"北京市"}],"generationtime_ms":0.4})";

// Nothing found: the service leaves "results" out.
inline const std::string kGeocodingNothing = R"({"generationtime_ms":0.3})";

inline const std::string kOpenMeteoError =
    R"({"error":true,"reason":"Parameter 'latitude' and 'longitude' must have the same number of elements"})";

inline const std::string kIpLocationAnqing =
    R"({"status":"success","country":"中国","countryCode":"CN","regionName":"安徽省",)"
    R"("city":"安庆市","lat":30.5089,"lon":117.0433})";

inline const std::string kIpLocationFail = R"({"status":"fail","message":"private range"})";

// A forecast for 2024-05-01 and 05-02, hourly. Day hours of the first day: code 61 from
// 13 h (else 2), 18 to 24 °C, the strongest wind 20 km/h from 45° at 15 h. Night hours:
// code 3, 12 to 17 °C, wind 8 km/h from 180°.
inline std::string forecastAnswer() {
    std::string time, code, temp, speed, dir;
    for (int d = 1; d <= 2; ++d) {
        for (int h = 0; h < 24; ++h) {
            const bool day = h >= 7 && h <= 17;
            char t[32];
            std::snprintf(t, sizeof t, "\"2024-05-%02dT%02d:00\"", d, h);
            auto add = [](std::string& list, const std::string& v) {
                list += (list.empty() ? "" : ",") + v;
            };
            add(time, t);
            add(code, day ? (h >= 13 ? "61" : "2") : "3");
            add(temp, day ? std::to_string(18 + (h - 7) * 6 / 10) + ".4"
                          : std::to_string(12 + (h % 6)) + ".0");
            add(speed, day ? (h == 15 ? "20.0" : "9.5") : "8.0");
            add(dir, day ? (h == 15 ? "45" : "270") : "180");
        }
    }
    return R"({"latitude":30.5,"longitude":117.0,"generationtime_ms":0.2,)"
           R"("utc_offset_seconds":28800,"timezone":"Asia/Shanghai","timezone_abbreviation":"CST",)"
           R"("elevation":20.0,"hourly_units":{"time":"iso8601","weather_code":"wmo code",)"
           R"("temperature_2m":"°C","wind_speed_10m":"km/h","wind_direction_10m":"°"},)"
           R"("hourly":{"time":[)" +
           time + R"(],"weather_code":[)" + code + R"(],"temperature_2m":[)" + temp +
           R"(],"wind_speed_10m":[)" + speed + R"(],"wind_direction_10m":[)" + dir + "]}}";
}

}  // namespace online::testing
