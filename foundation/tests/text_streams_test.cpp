/*
 * Checks the stream text formats: one text is a 4-byte little-endian count of UTF-16 units
 * followed by the units, and a line list is an 8-byte byte count followed by the lines, each ended
 * by CR LF. Reading checks each count against the bytes left and throws EReadError when they
 * cannot hold it, leaving the target list as it was. Line lists are also read with LF or CR ends,
 * Windows-1252 bytes and UTF-16 with a mark, and SplitLines is run over every short line length in
 * a buffer of exactly the text's size.
 */
#include "foundation/text_streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/binary_stream.h"
#include "testsupport/fuzz_replay.h"
#include "testsupport/temp_dir.h"

namespace {

// Builds a byte vector from int literals so expected layouts read as plain numbers.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> out;
    for (const int v : values) out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

}  // namespace

TEST(TextStreams, TextLayoutIsUtf16WithUnitCount) {
    tv::MemoryStream s;
    // "é€" is two UTF-16 units, so the count is 2, and each unit is stored low byte first: 0x00E9
    // as E9 00, 0x20AC as AC 20.
    ecrire_chaine_stream(s, "\xC3\xA9\xE2\x82\xAC");  // "é€"
    EXPECT_EQ(s.Bytes(), Bytes({0x02, 0, 0, 0, 0xE9, 0x00, 0xAC, 0x20}));

    tv::MemoryStream t;
    // The count is of units, not characters or bytes: one emoji is 2 units and 4 bytes.
    ecrire_chaine_stream(t, "\xF0\x9F\x98\x80");  // U+1F600: two units
    EXPECT_EQ(t.Bytes(), Bytes({0x02, 0, 0, 0, 0x3D, 0xD8, 0x00, 0xDE}));

    tv::MemoryStream r;
    for (const char* text : {"", "plain", "\xC3\xA9\xE2\x82\xAC", "\xF0\x9F\x98\x80 x"})
        ecrire_chaine_stream(r, text);
    // Texts come back in the order written, and 0 bytes remaining shows each read took exactly its
    // count.
    r.SetPosition(0);
    for (const char* text : {"", "plain", "\xC3\xA9\xE2\x82\xAC", "\xF0\x9F\x98\x80 x"})
        EXPECT_EQ(lire_chaine_stream(r), text);
    EXPECT_EQ(r.Remaining(), 0);
}

TEST(TextStreams, TextCountsAreChecked) {
    // FF FF FF FF is -1 as a signed 32-bit count; it reads as an empty text and leaves the 'A'
    // unread.
    tv::MemoryStream negative(Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x41, 0x00}));
    EXPECT_EQ(lire_chaine_stream(negative), "");
    EXPECT_EQ(negative.Position(), 4);  // nothing read past the count

    // FF FF FF 7F asks for 2147483647 units with 2 bytes left; a count of 2 needs 4 bytes where 3
    // remain; a count with only 2 of its 4 bytes cannot be read. All three throw.
    tv::MemoryStream huge(Bytes({0xFF, 0xFF, 0xFF, 0x7F, 0x41, 0x00}));
    EXPECT_THROW(lire_chaine_stream(huge), EReadError);
    tv::MemoryStream one_short(Bytes({0x02, 0, 0, 0, 0x41, 0x00, 0x42}));
    EXPECT_THROW(lire_chaine_stream(one_short), EReadError);
    tv::MemoryStream truncated_count(Bytes({0x02, 0}));
    EXPECT_THROW(lire_chaine_stream(truncated_count), EReadError);
}

TEST(TextStreams, StringListRoundTripAndLayout) {
    const t_liste_lignes lines = {"first", "", "caf\xC3\xA9", "last"};
    tv::MemoryStream s;
    ecrire_stringlist_stream(lines, s);
    const std::string text = "first\r\n\r\ncaf\xC3\xA9\r\nlast\r\n";
    ASSERT_EQ(s.Size(), 8 + static_cast<std::int64_t>(text.size()));
    // 22 fits in one byte, so the first byte holding all of it shows the count is stored low byte
    // first.
    EXPECT_EQ(s.Bytes()[0], text.size());
    EXPECT_EQ(std::string(s.Bytes().begin() + 8, s.Bytes().end()), text);

    s.SetPosition(0);
    // Starting with "old" shows that reading replaces the list rather than adding to it.
    t_liste_lignes back = {"old"};
    lire_stringlist_stream(back, s);
    EXPECT_EQ(back, lines);

    tv::MemoryStream empty;
    ecrire_stringlist_stream({}, empty);
    EXPECT_EQ(empty.Size(), 8);
    empty.SetPosition(0);
    lire_stringlist_stream(back, empty);  // a zero count leaves the list as it was
    EXPECT_EQ(back, lines);

    // more than one block
    const t_liste_lignes big(300000, std::string("0123456789"));
    // 300000 lines of 10 characters plus CR LF make 3600000 bytes of text.
    tv::MemoryStream b;
    ecrire_stringlist_stream(big, b);
    b.SetPosition(0);
    t_liste_lignes big_back;
    lire_stringlist_stream(big_back, b);
    EXPECT_EQ(big_back, big);
}

TEST(TextStreams, StringListReadsOtherLineEndsAndEncodings) {
    const struct {
        std::string bytes;
        t_liste_lignes lines;
    } cases[] = {
        {"a\nb\rc\r\n", {"a", "b", "c"}},
        {"a\r\n\nb", {"a", "", "b"}},
        {"caf\xE9\r\n", {"caf\xC3\xA9"}},  // Windows-1252 from an earlier version
        {std::string("\xFF\xFE"
                     "A\0\r\0\n\0B\0",
                     10),
         {"A", "B"}},
    };
    // Each case writes its own byte count and raw bytes, so the reader meets line ends and
    // encodings that ecrire_stringlist_stream does not produce.
    for (const auto& c : cases) {
        tv::MemoryStream s;
        ecrire_int64_stream(s, static_cast<std::int64_t>(c.bytes.size()));
        s.WriteBuffer(c.bytes.data(), c.bytes.size());
        s.SetPosition(0);
        t_liste_lignes lines;
        lire_stringlist_stream(lines, s);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(TextStreams, StringListCountBeyondStreamIsReadError) {
    // A count of 2^40 bytes with 3 bytes behind it throws, and "kept" shows the list is untouched
    // when reading fails.
    tv::MemoryStream s;
    ecrire_int64_stream(s, std::int64_t{1} << 40);
    s.WriteBuffer("abc", 3);
    s.SetPosition(0);
    t_liste_lignes lines = {"kept"};
    EXPECT_THROW(lire_stringlist_stream(lines, s), EReadError);
    EXPECT_EQ(lines, t_liste_lignes{"kept"});
}

TEST(TextStreams, StringListFromFile) {
    tv::test::TempDir dir;
    const auto path = dir.path() / "list.txt";
    std::ofstream(path, std::ios::binary) << "one\r\ntwo\r\n";
    t_liste_lignes lines;
    charger_stringlist_fichier(lines, path);
    EXPECT_EQ(lines, (t_liste_lignes{"one", "two"}));
    // A missing file throws EFOpenError and the list keeps what the earlier load gave it.
    EXPECT_THROW(charger_stringlist_fichier(lines, dir.path() / "missing.txt"), EFOpenError);
    EXPECT_EQ(lines, (t_liste_lignes{"one", "two"}));
}

int tv_fuzz_text_readers(const uint8_t* data, size_t size);

TEST(TextStreams, FuzzCorpusReplays) {
    // The replay of the "text_readers" corpus through tv_fuzz_text_readers must report at least 6.
    EXPECT_GE(tv::test::ReplayCorpus("text_readers", tv_fuzz_text_readers), 6);
}

TEST(TextStreams, SplitLinesEndsLinesAtCrLfCrOrLf) {
    using Lines = std::vector<std::string>;
    const struct {
        std::string text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"\r\n\r\n", {"", ""}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\r", {"a", ""}},
        {std::string("x\0y\nz", 5), {std::string("x\0y", 3), "z"}},
    };
    // CR LF is one end, but "a\r\r\nb" gives an empty line between a CR and a CR LF, and "a\n\r"
    // ends two lines; a final break adds no empty line, and zero bytes stay inside their line.
    for (const auto& c : cases) EXPECT_EQ(tv::SplitLines(c.text), c.lines) << testing::PrintToString(c.text);
}

TEST(TextStreams, SplitLinesOfEveryShortLengthUpToTheLastByte) {
    // Lines of 0 to 20 characters, each ended in one of the three ways, the
    // text in a buffer of exactly its size so a read past its end is caught.
    const char* const ends[] = {"\r\n", "\n", "\r"};
    // For each starting length, 21 lines take lengths (length + k) % 21, so every length from 0 to
    // 20 appears, and ends rotate by (k + length) % 3. For length 3 the first line is "aaa" ending
    // in CR LF and the second "bbbb" ending in LF.
    for (int finalBreak = 0; finalBreak < 2; ++finalBreak) {
        for (std::size_t length = 0; length <= 20; ++length) {
            std::vector<std::string> expected;
            std::string text;
            for (std::size_t k = 0; k <= 20; ++k) {
                const std::size_t size = (length + k) % 21;
                expected.push_back(std::string(size, static_cast<char>('a' + k % 26)));
                text += expected.back();
                if (k < 20 || finalBreak) text += ends[(k + length) % 3];
            }
            // Without a final break the last line reaches the end of the
            // buffer; empty, it is no line at all.
            if (!finalBreak && expected.back().empty()) expected.pop_back();
            const auto exact = std::make_unique<char[]>(text.size());
            std::copy(text.begin(), text.end(), exact.get());
            EXPECT_EQ(tv::SplitLines(std::string_view(exact.get(), text.size())), expected)
                << testing::PrintToString(text);
        }
    }
}
