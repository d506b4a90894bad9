#include "platform/utf8_characters.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/registry_tree.h"

namespace tv {
namespace {

// Each case: the bytes, the code point read at their start, whether it read
// well, and how many bytes it took (the maximal ill-formed subpart of a bad
// sequence: the bytes that could still have begun a valid one).
TEST(Utf8Characters, DecodesWellFormedAndStopsAtTheSubpartOfBadBytes) {
    struct Case {
        const char* what;
        std::string_view bytes;
        char32_t code;
        bool ok;
        std::size_t taken;
    };
    constexpr char32_t kBad = 0xFFFD;
    const Case cases[] = {
        {"ASCII", "A", U'A', true, 1},
        {"NUL", std::string_view("\0", 1), 0, true, 1},
        {"two bytes", "\xC3\xA9", 0xE9, true, 2},
        {"three bytes", "\xE2\x82\xAC", 0x20AC, true, 3},
        {"four bytes", "\xF0\x9F\x98\x80", 0x1F600, true, 4},
        {"highest", "\xF4\x8F\xBF\xBF", 0x10FFFF, true, 4},
        {"the replacement character itself", "\xEF\xBF\xBD", 0xFFFD, true, 3},
        // Lone continuation bytes.
        {"lone continuation 80",
         "\x80"
         "A",
         kBad, false, 1},
        {"lone continuation BF", "\xBF", kBad, false, 1},
        // Sequences cut short, by the end or by a byte that does not continue.
        {"two-byte lead at the end", "\xC3", kBad, false, 1},
        {"two-byte lead before ASCII",
         "\xC3"
         "A",
         kBad, false, 1},
        {"three-byte sequence cut after two", "\xE2\x82", kBad, false, 2},
        {"three-byte sequence cut by ASCII",
         "\xE2\x82"
         "A",
         kBad, false, 2},
        {"four-byte sequence cut after three", "\xF0\x9F\x98", kBad, false, 3},
        // Overlong forms.
        {"overlong NUL", "\xC0\x80", kBad, false, 1},
        {"overlong A", "\xC1\x81", kBad, false, 1},
        {"overlong three bytes", "\xE0\x80\xAF", kBad, false, 1},
        {"overlong four bytes", "\xF0\x80\x80\xAF", kBad, false, 1},
        // Surrogates, values above U+10FFFF, bytes that never begin a sequence.
        {"surrogate", "\xED\xA0\x80", kBad, false, 1},
        {"above U+10FFFF", "\xF4\x90\x80\x80", kBad, false, 1},
        {"lead F5", "\xF5\x80\x80\x80", kBad, false, 1},
        {"byte FF", "\xFF", kBad, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t i = 0;
        bool ok = !c.ok;
        EXPECT_EQ(NextUtf8(c.bytes, i, ok), c.code);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(i, c.taken);
        std::size_t j = 0;
        EXPECT_EQ(NextCodePoint(c.bytes, j), c.code);
        EXPECT_EQ(j, c.taken);
    }
}

// A bad byte is folded alone, above every character: it equals only itself,
// never the character an overlong form spells, never U+FFFD.
TEST(Utf8Characters, BadBytesFoldAloneAndEqualOnlyThemselves) {
    struct Case {
        std::string_view text;
        std::u32string folded;
    };
    const Case cases[] = {
        {"A\xC3\x89", U"a\u00E9"},
        {"\xC1\x81", {0x110000 + 0xC1, 0x110000 + 0x81}},
        {"\xE2\x82"
         "A",
         {0x110000 + 0xE2, 0x110000 + 0x82, U'a'}},
        {"\xF0\x9F\x98", {0x110000 + 0xF0, 0x110000 + 0x9F, 0x110000 + 0x98}},
        {"\x80\xEF\xBF\xBD", {0x110000 + 0x80, 0xFFFD}},
    };
    for (const Case& c : cases) {
        std::u32string folded;
        for (std::size_t i = 0; i < c.text.size();) folded += NextFoldedCharacter(c.text, i);
        EXPECT_EQ(folded, c.folded);
    }
}

// The settings tree compares names with the same decoder and fold as the
// text helpers: the order and the equality of CompareTextIgnoringCase.
TEST(Utf8Characters, RegistryNamesCompareAsTheTextHelpersDo) {
    struct Case {
        std::string_view a, b;
        int order;
    };
    const Case cases[] = {
        {"Software", "SOFTWARE", 0},
        {"\xC3\x89t\xC3\xA9", "\xC3\xA9T\xC3\x89", 0},  // Été, éTÉ
        {"\xC1\x81", "a", 1},                           // an overlong "A" is two bad bytes
        {"\xC0\x80", std::string_view("\0", 1), 1},     // nor is an overlong NUL a NUL
        {"\xED\xA0\x80", "\xEF\xBF\xBD", 1},            // a surrogate is no U+FFFD
        {"x\xC3", "x\xC3", 0},                          // the same bad bytes are the same name
        {"x\xC3", "X\xC3", 0},
        {"x\xC3", "x\xC4", -1},
        {"\xE2\x82", "\xE2\x82\xAC", 1},  // a cut sequence sorts after every character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + std::string(c.b));
        EXPECT_EQ(CompareTextIgnoringCase(c.a, c.b), c.order);
        EXPECT_EQ(CompareTextIgnoringCase(c.b, c.a), -c.order);
        EXPECT_EQ(RegistryNamesEqual(c.a, c.b), c.order == 0);
        if (c.order != 0) {
            EXPECT_EQ(RegistryNameLess(c.a, c.b), c.order < 0);
        }
    }
    // Keys named by overlong forms are keys of their own.
    RegistryKey root;
    RegistryKey& plain = root.CreateSubKey("a");
    EXPECT_NE(&root.CreateSubKey("\xC1\x81"), &plain);
    EXPECT_EQ(root.SubKeyNames(), (std::vector<std::string>{"a", "\xC1\x81"}));
}

}  // namespace
}  // namespace tv
