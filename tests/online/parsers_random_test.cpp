// Random pages for the page readers, bounded in count and size so a run takes about a
// second: no crash, no hang, no read outside a buffer (the sanitizer build checks that),
// and the few properties each reader promises.
#include <gtest/gtest.h>

#include <random>
#include <regex>

#include "online/announcement.h"
#include "online/gbk.h"
#include "online/open_meteo.h"
#include "online/version_file.h"
#include "online/weather.h"
#include "tests/online/recorded_answers.h"

namespace online {
namespace {

// Pieces that make random texts reach the readers' interesting paths; they go into the
// random bytes as GBK, as a server would send them.
const char* const kPieces[] = {
    "<div class=\"tab_hd clearfix\"",
    "</div>",
    "<h3",
    "<span",
    " 今天",
    "<div class=\"day\"",
    "<div class=\"night\">",
    "<ul class=\"m_right\">",
    "http://",
    "a.b/c",
    "|",
    "<",
    ">",
    "<p>",
    "\r\n",
    "\r",
    "\n",
    "ver=",
    "url=",
    "消息文本=",
    "消息",
    "文本=",
    " ",
    "北京",
    "\xB1",
    "\xFF",
    "\x80",
};

// Converts each piece once, on the first call, and keeps the vector for the rest of the run; the
// static local is initialised a single time even if called from several threads.
const std::vector<std::string>& gbkPieces() {
    static const std::vector<std::string> pieces = [] {
        std::vector<std::string> v;
        for (const char* p : kPieces) v.push_back(utf8ToGbk(p));
        return v;
    }();
    return pieces;
}

// Builds a text of up to maxPieces draws, each either a whole piece from gbkPieces or, with one
// chance in 28, a single random byte; a count of 0 gives an empty text.
std::string randomText(std::mt19937& rng, std::size_t maxPieces) {
    const std::vector<std::string>& pieces = gbkPieces();
    std::uniform_int_distribution<std::size_t> count(0, maxPieces);
    // The upper bound is inclusive, so index 27, one past the last of the 27 pieces, stands for a
    // random byte instead of a piece.
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kPieces));
    std::uniform_int_distribution<int> byte(0, 255);
    std::string text;
    for (std::size_t n = count(rng); n > 0; --n) {
        std::size_t i = pick(rng);
        if (i == std::size(kPieces)) {
            text.push_back(static_cast<char>(byte(rng)));
        } else {
            text += pieces[i];
        }
    }
    return text;
}

TEST(RandomPages, ReadersKeepTheirPromises) {
    struct {
        int cities = 0, strippedParts = 0, versionFiles = 0, announcements = 0;
    } reached;
    // A fixed seed makes every run draw the same 10000 pages, so a failing page printed by the
    // streamed messages can be reproduced.
    std::mt19937 rng(20240501);
    for (int i = 0; i < 10000; ++i) {
        const std::string raw = randomText(rng, 60);
        // The readers take UTF-8, so the GBK bytes are decoded first; bytes that are not GBK
        // become replacement characters rather than being dropped.
        const std::string page = gbkToUtf8(raw);
        // A non-empty page must survive a round trip through GBK as non-empty text, since
        // characters GBK cannot hold become question marks instead of vanishing.
        ASSERT_EQ(gbkToUtf8(utf8ToGbk(page)).size() > 0, !page.empty());

        // The city, when found, must not still carry the " 今天" marker that follows it on the page.
        if (auto city = extractOwnCity(page)) {
            ++reached.cities;
            EXPECT_EQ(city->find(" 今天"), std::string::npos) << page;
        }
        for (WeatherPart p : {WeatherPart::Day, WeatherPart::Night}) {
            auto part = selectWeatherPart(page, p);
            if (!part) continue;
            // The selected part is a slice of the page, never rebuilt text.
            EXPECT_NE(page.find(*part), std::string::npos);
            if (auto text = stripTags(*part)) {
                ++reached.strippedParts;
                EXPECT_EQ(text->find('<'), std::string::npos) << *part;
                // The result is not checked; the call runs so the sanitizer sees it on every
                // stripped part.
                normaliseLineBreaks(*text);
            }
        }
        if (auto icon = findIconAddress(page)) {
            EXPECT_EQ(icon->rfind("http://", 0), 0u);
            EXPECT_NE(page.find(*icon), std::string::npos);
        }
        VersionFile f = readVersionFile(page);
        decideWindowCheck(page, "7.5.0.0");
        decideSilentCheck(true, page, "7.5.0.0");
        if (f.usable()) {
            ++reached.versionFiles;
            EXPECT_EQ(f.serverVersion.find("ver="), std::string::npos) << page;
        }
        if (auto message = extractAnnouncement(page)) {
            ++reached.announcements;
            // The digest length is 32 for any accepted message, the empty one included.
            EXPECT_EQ(announcementDigest(*message).size(), 32u);
            if (!message->empty()) {
                // An accepted message has no space at either end.
                EXPECT_NE(message->front(), ' ');
                EXPECT_NE(message->back(), ' ');
            }
        }
    }
    // The generator must reach the readers' success paths, not only their refusals.
    EXPECT_GT(reached.cities, 0);
    EXPECT_GT(reached.strippedParts, 0);
    EXPECT_GT(reached.versionFiles, 0);
    EXPECT_GT(reached.announcements, 0);
}

// The hand-written icon search against the library's regex on short texts, where the
// library's recursion is safe.
TEST(RandomPages, IconSearchMatchesTheRegularExpression) {
    const std::regex icon(R"((http\:\/\/[\w|\.|\/]*))");
    std::mt19937 rng(7);
    int matches = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::string text = randomText(rng, 12);
        std::smatch m;
        std::optional<std::string> expected;
        // The raw GBK bytes go to both searches undecoded; regex_search reports the leftmost
        // match, which the hand-written search must equal, and no match must give nullopt.
        if (std::regex_search(text, m, icon)) {
            expected = m[1].str();
            ++matches;
        }
        EXPECT_EQ(findIconAddress(text), expected) << text;
    }
    // More than 100 matches out of 3000 texts shows the comparison is not mostly between two
    // nullopts.
    EXPECT_GT(matches, 100);
}

// Large bodies at the size cap of a fetch: linear readers, and a bounded tag stripper.
TEST(RandomPages, BodiesAtTheSizeCapFinish) {
    // Appends random texts until the body reaches 4 MiB, 4194304 bytes; the last text may carry it
    // somewhat past.
    std::mt19937 rng(99);
    std::string big;
    while (big.size() < std::size_t{4} * 1024 * 1024) big += randomText(rng, 60);
    // Decoding can grow the page: a two-byte GBK character or a replacement character takes three
    // bytes of UTF-8.
    const std::string page = gbkToUtf8(big);
    // The results are ignored; finishing at all is what is tested.
    extractOwnCity(page);
    findIconAddress(page);
    readVersionFile(page);
    extractAnnouncement(page);
    // After the day block's opening, nothing follows but tags such as "<t12345>", numbered modulo
    // 50000, until the text is 4 MiB.
    std::string tagsOnly = "<div class=\"day\"";
    for (int i = 0; tagsOnly.size() < std::size_t{4} * 1024 * 1024; ++i)
        tagsOnly += "<t" + std::to_string(i % 50000) + ">";
    // On a part made only of tags the stripper must give up with nullopt.
    EXPECT_EQ(stripTags(tagsOnly), std::nullopt);
    SUCCEED();
}

// The JSON readers on recorded answers mutated at random: cut, spliced with JSON pieces,
// bytes changed. No crash, and whatever they accept keeps its promises.
TEST(RandomJson, ReadersAcceptOnlyWhatTheyPromise) {
    // Iteration i starts from seeds[i % 5], so each recorded answer is the base of 1200 texts.
    const std::string seeds[] = {testing::kGeocodingAnqing, testing::kGeocodingBeijing,
                                 testing::kGeocodingNothing, testing::kIpLocationAnqing,
                                 testing::forecastAnswer()};
    // Beside JSON punctuation, the pieces bring numbers beyond double range, NaN which JSON does
    // not allow, a lone 0xFF byte and the first two bytes of a three-byte UTF-8 sequence.
    const char* const pieces[] = {"{",
                                  "}",
                                  "[",
                                  "]",
                                  ",",
                                  ":",
                                  "\"",
                                  "\\",
                                  "null",
                                  "true",
                                  "1e308",
                                  "-1e400",
                                  "NaN",
                                  "\"results\"",
                                  "\"hourly\"",
                                  "\"latitude\":",
                                  "\"status\":\"success\"",
                                  "\xFF",
                                  "\xE5\xAE"};
    std::mt19937 rng(1949);
    struct {
        int geocoding = 0, located = 0, forecasts = 0;
    } accepted;
    for (int i = 0; i < 6000; ++i) {
        std::string text = seeds[static_cast<std::size_t>(i) % std::size(seeds)];
        // Zero to four edits, so about one text in five stays exactly the seed; that is what lets
        // the closing counters expect acceptances.
        std::uniform_int_distribution<int> edits(0, 4);
        for (int n = edits(rng); n > 0; --n) {
            // Positions run to text.size() inclusive: insert there appends and erase there removes
            // nothing, while the byte change needs the guard below.
            std::uniform_int_distribution<std::size_t> at(0, text.size());
            const std::size_t where = at(rng);
            switch (rng() % 3) {
                case 0:
                    // Removes up to 7 bytes; erase clips the count at the end of the string.
                    text.erase(where, rng() % 8);
                    break;
                case 1:
                    text.insert(where, pieces[rng() % std::size(pieces)]);
                    break;
                default:
                    if (where < text.size()) text[where] = static_cast<char>(rng() % 256);
            }
        }
        // Every reader sees every text, so each also meets the other services' answers and must
        // refuse or handle them.
        if (auto matches = readGeocoding(text)) {
            ++accepted.geocoding;
            for (const GeoMatch& m : *matches) {
                EXPECT_LE(std::abs(m.latitude), 90.0);
                EXPECT_LE(std::abs(m.longitude), 180.0);
            }
        }
        if (auto here = readIpLocation(text)) {
            ++accepted.located;
            EXPECT_FALSE(here->city.empty());
            EXPECT_LE(std::abs(here->latitude), 90.0);
        }
        if (auto w = readForecast(text)) {
            ++accepted.forecasts;
            // The hourly lists are parallel: all five must have the same, non-zero length.
            const std::size_t n = w->time.size();
            EXPECT_GT(n, 0u);
            EXPECT_EQ(w->code.size(), n);
            EXPECT_EQ(w->temperature.size(), n);
            EXPECT_EQ(w->windSpeed.size(), n);
            EXPECT_EQ(w->windDirection.size(), n);
            // The instant is noon on the forecast's first day; the summary and its text are built
            // only to run summarisePart and weatherText on accepted forecasts, and are not
            // checked.
            for (WeatherPart p : {WeatherPart::Day, WeatherPart::Night})
                if (auto part = summarisePart(*w, {2024, 5, 1, 12, 0, 0}, p))
                    weatherText("安庆", p, *part);
        }
    }
    // Untouched and lightly touched seeds must still get through.
    EXPECT_GT(accepted.geocoding, 0);
    EXPECT_GT(accepted.located, 0);
    EXPECT_GT(accepted.forecasts, 0);
}

}  // namespace
}  // namespace online
