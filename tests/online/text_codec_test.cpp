// GBK conversion, percent-encoding, MD5 and the small text operations the pages are
// read with.
#include <gtest/gtest.h>

#include "online/gbk.h"
#include "online/md5.h"
#include "online/text_ops.h"

namespace online {
namespace {

TEST(Gbk, RoundTripsChineseAndAscii) {
    EXPECT_EQ(utf8ToGbk("北京"), "\xB1\xB1\xBE\xA9");
    EXPECT_EQ(gbkToUtf8("\xB1\xB1\xBE\xA9"), "北京");
    const std::string mixed = "消息文本=Hello 晴\r\n";
    EXPECT_EQ(gbkToUtf8(utf8ToGbk(mixed)), mixed);
}

TEST(Gbk, BytesThatAreNotGbkBecomeReplacementCharacters) {
    // A lone lead byte at the end, and a lead byte followed by an invalid trail byte.
    EXPECT_EQ(gbkToUtf8("ab\xB1"), "ab\xEF\xBF\xBD");
    EXPECT_EQ(gbkToUtf8("\xFF"
                        "x"),
              "\xEF\xBF\xBD"
              "x");
    // Whatever the bytes, the result is text that encodes back without failing.
    std::string all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
    EXPECT_FALSE(utf8ToGbk(gbkToUtf8(all)).empty());
}

TEST(Gbk, CharactersGbkCannotHoldBecomeQuestionMarks) {
    EXPECT_EQ(utf8ToGbk("a😀b"), "a?b");
    EXPECT_EQ(utf8ToGbk("a\xC3"), "a?");  // cut-off UTF-8
}

TEST(PercentEncode, KeepsOnlyUnreservedBytes) {
    EXPECT_EQ(percentEncode("\xB1\xB1\xBE\xA9"), "%B1%B1%BE%A9");
    EXPECT_EQ(percentEncode("a b&c=d#e?f/g%"), "a%20b%26c%3Dd%23e%3Ff%2Fg%25");
    EXPECT_EQ(percentEncode("Az09-._~"), "Az09-._~");
}

// The RFC 1321 test suite, plus a digest over the GBK bytes of a Chinese text.
TEST(Md5, MatchesPublishedDigests) {
    const struct {
        std::string input;
        const char* hex;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {"\xB1\xB1\xBE\xA9", "7b51d9b09b5f9fd771a7968f347e128b"},
    };
    for (const auto& c : cases) EXPECT_EQ(md5Hex(c.input), c.hex) << c.input;
}

// Lengths around the 56- and 64-byte padding edges take one or two final blocks.
TEST(Md5, PaddingEdges) {
    const struct {
        std::size_t length;
        const char* hex;
    } cases[] = {
        {55, "ef1772b6dff9a122358552954ad0df65"}, {56, "3b0c8ac703f828b04c6c197006d17218"},
        {63, "b06521f39153d618550606be297466d5"}, {64, "014842d480b571495a4a0363793f7367"},
        {65, "c743a45e0d2e6a95cb859adae0248435"},
    };
    for (const auto& c : cases) EXPECT_EQ(md5Hex(std::string(c.length, 'a')), c.hex) << c.length;
}

TEST(TextOps, ReplaceAllScansLeftToRightWithoutOverlap) {
    EXPECT_EQ(replaceAll("|||", "||", ""), "|");
    EXPECT_EQ(replaceAll("aaaa", "aa", "b"), "bb");
    EXPECT_EQ(replaceAll("x", "", "y"), "x");
}

TEST(TextOps, TrimsOnlySpacesAndSplitsAtCrLf) {
    EXPECT_EQ(trimSpaces("  a b \t "), "a b \t");
    EXPECT_EQ(trimSpaces("   "), "");
    EXPECT_EQ(splitCrLf("").size(), 0u);
    EXPECT_EQ(splitCrLf("a\nb").size(), 1u);
    EXPECT_EQ(splitCrLf("a\r\nb\r\n"), (std::vector<std::string>{"a", "b", ""}));
}

TEST(TextOps, AdvancesByWholeCharacters) {
    const std::string text = "<h3北京<";
    EXPECT_EQ(advanceChars(text, 0, 4), 6u);  // "<h3" and the three bytes of 北
    EXPECT_EQ(advanceChars(text, 0, 6), text.size());
    EXPECT_EQ(advanceChars(text, 0, 7), std::string::npos);
}

}  // namespace
}  // namespace online
