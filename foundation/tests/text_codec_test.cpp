#include "foundation/text_codec.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

TEST(TextCodec, DecodeFileBytesDetectsEncoding) {
    struct Case {
        std::string bytes;
        std::string utf8;
        tv::TextEncoding encoding;
    };
    const Case cases[] = {
        {"", "", tv::TextEncoding::Utf8},
        {"plain", "plain", tv::TextEncoding::Utf8},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", tv::TextEncoding::Utf8},
        {"\xEF\xBB\xBF\xC3\xA9", "\xC3\xA9", tv::TextEncoding::Utf8Bom},
        // UTF-16 LE "é€" then U+1F600 as a surrogate pair
        {"\xFF\xFE\xE9\x00\xAC\x20\x3D\xD8\x00\xDE"s, "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
         tv::TextEncoding::Utf16LE},
        {"\xFE\xFF\x00\xE9\x20\xAC"s, "\xC3\xA9\xE2\x82\xAC", tv::TextEncoding::Utf16BE},
        // Windows-1252: é, the euro sign at 0x80, curly quotes, an undefined byte
        {"caf\xE9 \x80 \x93x\x94 \x81", "caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D \xC2\x81",
         tv::TextEncoding::Windows1252},
    };
    for (const auto& c : cases) {
        const tv::DecodedText d = tv::DecodeFileBytes(c.bytes);
        EXPECT_EQ(d.utf8, c.utf8) << c.bytes;
        EXPECT_EQ(d.encoding, c.encoding) << c.bytes;
    }
}

TEST(TextCodec, BrokenUtf16AndUtf8AfterMarkBecomeReplacement) {
    const std::string fffd = "\xEF\xBF\xBD";
    // lone high surrogate, then an odd trailing byte
    EXPECT_EQ(tv::DecodeTextToUtf8("\xFF\xFE\x3D\xD8\x41\x00\x42"s), fffd + "A" + fffd);
    // lone low surrogate, big-endian
    EXPECT_EQ(tv::DecodeTextToUtf8("\xFE\xFF\xDE\x00\x00\x41"s), fffd + "A");
    // a byte-order mark says UTF-8 but the body is not: no raw bytes get through
    const std::string d = tv::DecodeTextToUtf8(
        "\xEF\xBB\xBF"
        "a\xE9"
        "b");
    EXPECT_EQ(d, "a" + fffd + "b");
    EXPECT_TRUE(tv::IsValidUtf8(d));
}

TEST(TextCodec, Utf8Validity) {
    const std::string valid[] = {"",
                                 "abc",
                                 "\xC2\x80",
                                 "\xDF\xBF",
                                 "\xE0\xA0\x80",
                                 "\xED\x9F\xBF",
                                 "\xEE\x80\x80",
                                 "\xF0\x90\x80\x80",
                                 "\xF4\x8F\xBF\xBF",
                                 "a\0b"s};
    for (const auto& s : valid) EXPECT_TRUE(tv::IsValidUtf8(s)) << s;
    const std::string invalid[] = {
        "\x80",              // lone continuation
        "\xC0\xAF",          // overlong
        "\xC1\xBF",          // overlong
        "\xE0\x9F\xBF",      // overlong three-byte
        "\xED\xA0\x80",      // surrogate
        "\xF0\x8F\xBF\xBF",  // overlong four-byte
        "\xF4\x90\x80\x80",  // above U+10FFFF
        "\xF5\x80\x80\x80",  // never valid lead
        "\xFF",              //
        "\xC3",              // truncated at end
        "\xE2\x82",          // truncated at end
        "\xE2\x82x",         // truncated mid-text
    };
    for (const auto& s : invalid) EXPECT_FALSE(tv::IsValidUtf8(s)) << s;
}

TEST(TextCodec, Utf8Utf16RoundTripAndReplacement) {
    const std::string text = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";
    const std::u16string units = tv::Utf8ToUtf16(text);
    EXPECT_EQ(units, (std::u16string{u'A', 0x00E9, 0x20AC, 0xD83D, 0xDE00, u'z'}));
    EXPECT_EQ(tv::Utf16ToUtf8(units), text);

    // One U+FFFD per maximal ill-formed subpart: "\xE2\x82" is one, "\x80" another.
    EXPECT_EQ(tv::Utf8ToUtf16("a\xE2\x82"
                              "b\x80"),
              (std::u16string{u'a', 0xFFFD, u'b', 0xFFFD}));
    EXPECT_EQ(tv::Utf8ToUtf16("\xF0\x9F\x98"), (std::u16string{0xFFFD}));
    EXPECT_EQ(tv::Utf8ToUtf16("\xED\xA0\x80"), (std::u16string{0xFFFD, 0xFFFD, 0xFFFD}));
    EXPECT_EQ(tv::Utf16ToUtf8(std::u16string{0xDC00, u'x', 0xD800}), "\xEF\xBF\xBDx\xEF\xBF\xBD");
}

TEST(TextCodec, Windows1252CoversEveryByte) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const std::string utf8 = tv::Windows1252ToUtf8(all);
    EXPECT_TRUE(tv::IsValidUtf8(utf8));
    const std::u16string units = tv::Utf8ToUtf16(utf8);
    ASSERT_EQ(units.size(), 256u);
    EXPECT_EQ(units[0x80], 0x20AC);
    EXPECT_EQ(units[0x9F], 0x0178);
    EXPECT_EQ(units[0x8D], 0x008D);
    for (int b = 0xA0; b < 256; ++b) EXPECT_EQ(units[b], b);
}

TEST(TextCodec, Utf8ToWindows1252RoundTripsAndMarksTheRest) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const std::string back = tv::Utf8ToWindows1252(tv::Windows1252ToUtf8(all));
    // Every byte comes back except the C1 controls Windows-1252 replaces.
    int differences = 0;
    for (int b = 0; b < 256; ++b)
        differences += back[static_cast<std::size_t>(b)] != all[static_cast<std::size_t>(b)];
    EXPECT_EQ(differences, 0);
    EXPECT_EQ(tv::Utf8ToWindows1252("M\xC3\xA2t \xE2\x82\xAC \xE4\xB8\xAD \xF0\x9F\x98\x80 \xC2\x80 \xFF"),
              "M\xE2t \x80 ? ? ? ?");
}

TEST(TextCodec, Utf8ValidityWhereverASequenceFalls) {
    // ASCII runs of every length before and after, so a sequence falls at
    // every place within the eight-byte steps of the ASCII scan.
    const struct {
        std::string sequence;
        bool valid;
    } cases[] = {
        {"\xC3\xA9", true}, {"\xE2\x82\xAC", true},  {"\xF0\x9F\x98\x80", true},  {"\x80", false},
        {"\xC3", false},    {"\xED\xA0\x80", false}, {"\xF4\x90\x80\x80", false},
    };
    for (const auto& c : cases) {
        for (std::size_t before = 0; before < 17; ++before) {
            for (const std::size_t after : {0, 1, 7, 8, 9}) {
                const std::string text = std::string(before, 'a') + c.sequence + std::string(after, 'b');
                EXPECT_EQ(tv::IsValidUtf8(text), c.valid) << before << " " << after << " " << c.sequence;
            }
        }
    }
}

TEST(TextCodec, DecodingBytesGivenUpMatchesDecodingAView) {
    const std::string cases[] = {
        "",
        "plain text over more than eight bytes",
        "\xC3\xA9t\xC3\xA9",
        "\xEF\xBB\xBF\xC3\xA9",
        "\xEF\xBB\xBF"
        "a\xE9",
        "\xFF\xFE\xE9\x00\xAC\x20"s,
        "\xFE\xFF\x00\xE9\x20\xAC"s,
        "caf\xE9 \x80 \x93x\x94 \x81",
        "a\0b"s,
    };
    for (const auto& c : cases)
        EXPECT_EQ(tv::DecodeTextToUtf8(std::string(c)), tv::DecodeTextToUtf8(std::string_view(c))) << c;
}
