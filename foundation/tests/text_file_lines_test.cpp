/*
 * Checks that reading a file's lines block by block with ForEachTextFileLine gives the same lines
 * as decoding the whole file with DecodeTextToUtf8 and splitting it with SplitLines, whatever the
 * block size. FileLines collects what one block size gives, and RandomBytes builds texts from
 * pieces chosen to fall across block edges. Two further tests check the encoding the reader
 * reports, and the FileReadError it throws, with its file and fault, before any line reaches the
 * callback.
 */
#include "foundation/text_file_lines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "foundation/text_streams.h"
#include "platform/file_bytes.h"
#include "testsupport/temp_dir.h"

namespace {

using Lines = std::vector<std::string>;

// Gathers each line handed to the callback, in order; the default limit of 1 << 20 = 1048576 bytes
// is far above any file written here, so the size limit plays no part in these comparisons.
Lines FileLines(const std::filesystem::path& file, std::size_t blockBytes, std::uint64_t maxBytes = 1 << 20) {
    Lines lines;
    tv::ForEachTextFileLine(
        file, maxBytes, [&](std::string_view l) { lines.emplace_back(l); }, blockBytes);
    return lines;
}

// Texts made of the pieces that matter at a block's edge: line ends, UTF-8
// sequences of every length, bytes that are not UTF-8, UTF-16 surrogates.
std::string RandomBytes(std::mt19937& random, int pieces) {
    static const char* const kPieces[] = {
        "a",
        "bc",
        "\r",
        "\n",
        "\r\n",
        "\n\r",
        "\xC3\xA9",
        "\xE2\x82\xAC",
        "\xF0\x9F\x98\x80",
        ",",
        " ",
        "\xE9",
        "\x80",
        "\xC3",
        "\xE2\x82",
        "\xED\xA0\x80",
        "\x00",
        "\xD8\x3D",
        "\xDE\x00",
        "\xFF",
        "\xFE",
    };
    // Each piece is equally likely; the caller's fixed seed makes every run draw the same texts.
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kPieces) - 1);
    std::string out;
    for (int i = 0; i < pieces; ++i) {
        const std::size_t k = pick(random);
        // Piece 16 is a single zero byte, whose C-string length would be 0, so its length is
        // forced to 1; every other piece is measured up to its terminator.
        out.append(kPieces[k], k == 16 ? 1 : std::char_traits<char>::length(kPieces[k]));
    }
    return out;
}

}  // namespace

// Read block by block, a file gives the lines its whole decoded text gives,
// wherever the blocks end: in a CR LF, in a UTF-8 sequence, in a UTF-16
// unit or surrogate pair, in the byte-order mark.
TEST(TextFileLines, EveryBlockSizeGivesTheLinesOfTheWholeText) {
    // A fixed seed keeps the sixty random texts the same on every run, so a failure reproduces.
    std::mt19937 random(103);
    // Hand-picked edges: empty text, lone line ends, a mark with no body, and UTF-16 in both byte
    // orders with CR LF and a surrogate pair; the explicit lengths keep the embedded zero bytes.
    std::vector<std::string> contents = {
        "",
        "a",
        "\r",
        "\n",
        "\r\n",
        "a\r\n\r\nb",
        "\xEF\xBB\xBF",
        "\xEF\xBB\xBFh\r\nx",
        "\xFF\xFE",
        "\xFE\xFF",
        std::string("\xFF\xFEh\0\r\0\n\0x\0", 10),
        std::string("\xFE\xFF\0h\0\r\0\n\0x\xD8\x3D\xDE\x00\0\n", 16),
        "caf\xC3\xA9\r\ncaf\xE9\n",
    };
    // i % 4 == 0 first turns the text into valid UTF-8, then i % 5 picks a prefix: 1 the UTF-8
    // mark, 2 and 3 the UTF-16 marks, 0 and 4 none. For example i = 12 is decoded and then gets FF
    // FE, and i = 20 is decoded and gets no mark.
    for (int i = 0; i < 60; ++i) {
        std::string bytes = RandomBytes(random, 40);
        // Valid UTF-8 only, with and without a mark, and the marks of UTF-16.
        if (i % 4 == 0) bytes = tv::DecodeTextToUtf8(bytes);
        if (i % 5 == 1) bytes = "\xEF\xBB\xBF" + bytes;
        if (i % 5 == 2) bytes = "\xFF\xFE" + bytes;
        if (i % 5 == 3) bytes = "\xFE\xFF" + bytes;
        contents.push_back(bytes);
    }
    tv::test::TempDir dir;
    const auto file = dir / "text";
    for (const std::string& bytes : contents) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        tv::test::WriteFileBytes(file, bytes);
        // The expected lines come from decoding the whole file in memory, so the block reader is
        // held to the whole-text path rather than to fixed answers.
        const Lines expected = tv::SplitLines(tv::DecodeTextToUtf8(bytes));
        // Blocks of 1 to 7 bytes cut CR LF, every UTF-8 sequence length and UTF-16 units and pairs
        // at every offset; 1 << 16 reads each file in one block.
        for (const std::size_t block : {1, 2, 3, 4, 5, 7, 64, 1 << 16}) {
            SCOPED_TRACE(block);
            EXPECT_EQ(FileLines(file, block), expected);
        }
        // ForEachLine over the decoded text must agree with SplitLines as well, so all three paths
        // give one answer.
        Lines inMemory;
        tv::ForEachLine(tv::DecodeTextToUtf8(bytes), [&](std::string_view l) { inMemory.emplace_back(l); });
        EXPECT_EQ(inMemory, expected);
    }
}

TEST(TextFileLines, TellsTheEncodingFound) {
    struct Case {
        std::string bytes;
        tv::TextEncoding encoding;
    };
    const Case cases[] = {
        {"ab\ncd", tv::TextEncoding::Utf8},
        {"\xEF\xBB\xBF"
         "ab",
         tv::TextEncoding::Utf8Bom},
        {"\xFF\xFE"
         "a",
         tv::TextEncoding::Utf16LE},
        {"\xFE\xFF", tv::TextEncoding::Utf16BE},
        {"caf\xE9", tv::TextEncoding::Windows1252},
    };
    tv::test::TempDir dir;
    for (const Case& c : cases) {
        tv::test::WriteFileBytes(dir / "t", c.bytes);
        // With blocks of 2 bytes the three-byte UTF-8 mark spans two reads and is still reported;
        // a UTF-16 mark with no body after it still decides the encoding.
        EXPECT_EQ(tv::ForEachTextFileLine(
                      dir / "t", 100, [](std::string_view) {}, 2),
                  c.encoding);
    }
}

TEST(TextFileLines, FilesThatCannotBeReadRaiseTheirFault) {
    tv::test::TempDir dir;
    std::filesystem::create_directory(dir / "folder");
    // 101 bytes against a limit of 100: one byte over is enough for the file to be refused.
    tv::test::WriteFileBytes(dir / "big", std::string(101, 'x'));
    const std::pair<std::filesystem::path, tv::FileReadFault> cases[] = {
        {dir / "missing", tv::FileReadFault::CannotOpen},
        {dir / "folder", tv::FileReadFault::NotRegular},
        {dir / "big", tv::FileReadFault::TooLarge},
    };
    // A read that returns is a failure; the count staying 0 shows the fault is raised before any
    // line is handed out.
    for (const auto& [file, fault] : cases) {
        int lines = 0;
        try {
            tv::ForEachTextFileLine(file, 100, [&](std::string_view) { ++lines; });
            ADD_FAILURE() << file << " was read";
        } catch (const tv::FileReadError& e) {
            EXPECT_EQ(e.File(), file);
            EXPECT_EQ(e.Fault(), fault);
        }
        EXPECT_EQ(lines, 0);
    }
}
