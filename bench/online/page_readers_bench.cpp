// What a weather refresh and an announcement fetch spend outside the network: decoding a
// GBK page, cutting and stripping its part, and the announcement digest.
#include <benchmark/benchmark.h>

#include "online/announcement.h"
#include "online/gbk.h"
#include "online/weather.h"

namespace {

// A page of the weather service's shape, about 20 KB, as GBK bytes.
std::string weatherPageGbk() {
    std::string page =
        "<html><body><div class=\"tab_hd clearfix\"><h3>北京 今天<span>5月1日</span></h3></div>";
    for (int i = 0; i < 150; ++i)
        page += "<li class=\"item\"><a href=\"/city/" + std::to_string(i) + "\">城市</a></li>\r\n";
    page +=
        "<div class=\"day\"><img src=\"http://img.qorvel.example/w/d01.png\" />\r\n"
        "<p>白天</p>\r\n<p>多云转晴</p>\r\n\r\n<p>25℃ ~ 18℃</p><p>东南风 3级</p></div>\r\n"
        "<div class=\"night\"><img src=\"http://img.qorvel.example/w/n00.png\" "
        "/>\r\n<p>夜间</p>\r\n<p>晴</p></div>"
        "<ul class=\"m_right\"><li>更多</li></ul></body></html>";
    return online::utf8ToGbk(page);
}

void BM_WeatherPageToText(benchmark::State& state) {
    const std::string gbk = weatherPageGbk();
    for (auto _ : state) {
        std::string page = online::gbkToUtf8(gbk);
        auto part = online::selectWeatherPart(page, online::WeatherPart::Day);
        auto icon = online::findIconAddress(*part);
        auto text = online::stripTags(*part);
        benchmark::DoNotOptimize(icon);
        benchmark::DoNotOptimize(online::normaliseLineBreaks(*text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(gbk.size()));
}
BENCHMARK(BM_WeatherPageToText);

void BM_AnnouncementDigest(benchmark::State& state) {
    const std::string file =
        online::utf8ToGbk("消息文本=  <b>春节快乐</b>，新版本已经发布，欢迎下载使用。  ");
    for (auto _ : state) {
        auto message = online::extractAnnouncement(online::gbkToUtf8(file));
        benchmark::DoNotOptimize(online::announcementDigest(*message));
    }
}
BENCHMARK(BM_AnnouncementDigest);

}  // namespace
