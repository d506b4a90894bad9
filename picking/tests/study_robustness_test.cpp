// Malformed study files: truncated, non-numeric values, huge counts, garbage
// scrambled files. Never a crash, memory and time bounded by the lines, and
// either an error text with nothing applied or what the lines held.

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "foundation/number_text.h"
#include "foundation/processor_features.h"
#include "foundation/quendal_cipher.h"
#include "foundation/version_tag.h"
#include "picking/study_file.h"
#include "picking/study_lines.h"
#include "picking/tests/study_fixture.h"
#include "testsupport/fuzz_replay.h"
#include "testsupport/temp_dir.h"

namespace {

using tv::test::TempDir;

struct SavedStudy {
    TempDir dir;
    t_TWVProject study;
    t_liste_lignes textLines;
    SavedStudy() {
        tv::test::FillFullStudy(study, dir.path());
        study.SaveStudyToStringList(textLines, 4242);
    }
};

bool IsNumber(const std::string& p_ligne) {
    std::int64_t n = 0;
    int code = 0;
    if (tv::ParseInt64(p_ligne, n)) return true;
    texte_vers_double(p_ligne, code, false, 0.0);
    return code == 0;
}

std::string Load(const t_liste_lignes& p_lines, t_TWVProject& pv_study, std::int32_t& pv_colour) {
    std::string error;
    pv_study.LoadStudyFromStringList(p_lines, pv_colour, error);
    return error;
}

TEST(StudyRobustness, TruncatedAtEveryLineKeepsWhatTheLinesHold) {
    SavedStudy e;
    const std::size_t n = e.textLines.size();
    for (std::size_t k = 0; k <= n; ++k) {
        SCOPED_TRACE(k);
        const t_liste_lignes leading(e.textLines.begin(),
                                     e.textLines.begin() + static_cast<std::ptrdiff_t>(k));
        t_TWVProject read;
        read.f_LayerBitmapList.f_loadBitmap = false;
        std::int32_t colour = -1;
        const std::string error = Load(leading, read, colour);
        if (k == 0) {
            EXPECT_EQ(error, "Error: empty file!");
        } else if (k == 1) {
            EXPECT_EQ(error, "Error: invalid file!");
        } else {
            EXPECT_EQ(error, "");
            EXPECT_LE(read.f_LayerBitmapList.Count(), 2);
            EXPECT_LE(read.f_liste_outils.Count(), 3);
            EXPECT_LE(read.f_liste_profil.Count(), 4);
            EXPECT_LE(read.f_Comments.size(), 3u);
            EXPECT_EQ(read.f_GlobalParameters.size(), read.f_GlobalParametersValues.size());
            EXPECT_TRUE(colour == -1 || colour == 4242);
        }
    }
    // The whole file gives the whole study.
    t_TWVProject read;
    std::int32_t colour = 0;
    EXPECT_EQ(Load(e.textLines, read, colour), "");
    EXPECT_TRUE(read.IsSimilar(e.study, true));
}

// One rule for every value line: a number, a Boolean or a count that does not
// parse makes the file invalid and nothing of it is applied. Only the flags
// read as "is it 1" cannot be malformed (anything but "1" is false).
TEST(StudyRobustness, ANonNumericValueOnAnyLineMakesTheFileInvalid) {
    SavedStudy e;
    const std::set<std::string> flagKey = {"#Perp", "#BluePtOnRef", "#LabelBackgroundTransparent"};
    std::set<std::string> valueNames;
    for (const auto* liste : {&e.study.f_liste_outils, &e.study.f_liste_profil})
        for (std::int32_t i = 0; i < liste->Count(); ++i)
            for (const auto& nom : (*liste)[i]->f_listeNomValeurs) valueNames.insert(nom);
    int invalid = 0, tolerated = 0;
    for (std::size_t i = 0; i < e.textLines.size(); ++i) {
        if (!IsNumber(e.textLines[i])) continue;
        SCOPED_TRACE(std::to_string(i) + ": " + e.textLines[i] + " after " + e.textLines[i - 1]);
        // The flag of an exported value stands three lines after its name.
        const bool flagEqualOne =
            flagKey.count(e.textLines[i - 1]) > 0 || (i >= 3 && valueNames.count(e.textLines[i - 3]) > 0);
        for (const char* bad : {"x", "12a", "1.5", "", " ", "nan", "0x10"}) {
            // "1.5" is a fine decimal tilt, and a flag that is not "1".
            if (std::string(bad) == "1.5" &&
                (flagEqualOne || e.textLines[i - 1] == "#Profiles3DModeDefaultTiltRd"))
                continue;
            t_liste_lignes textLines = e.textLines;
            textLines[i] = bad;
            t_TWVProject read;
            read.f_LayerBitmapList.f_loadBitmap = false;
            read.f_Comments = {"earlier"};
            read.f_liste_outils.ajouter(std::make_unique<t_outilMesure>());
            std::int32_t colour = 17;
            const std::string error = Load(textLines, read, colour);
            if (flagEqualOne) {
                EXPECT_EQ(error, "") << bad;
                ++tolerated;
            } else {
                EXPECT_EQ(error, "Error: invalid file!") << bad;
                EXPECT_TRUE(read.IsEmpty());
                EXPECT_TRUE(read.f_Comments.empty());
                EXPECT_EQ(colour, 17);
                ++invalid;
            }
        }
    }
    EXPECT_GT(invalid, 0);
    EXPECT_GT(tolerated, 0);
}

TEST(StudyRobustness, HugeCountsStopAtTheEndOfTheLines) {
    SavedStudy e;
    // Every count line of the file, by the key before it.
    const std::set<std::string> countKeys = {"#Nb Layers",      "#Nb Tools", "#Comments",   "#Parameters",
                                             "#ExportedValues", "#PolyRef",  "#PolyMesure", "#Poly"};
    int trials = 0;
    for (std::size_t i = 1; i < e.textLines.size(); ++i) {
        if (countKeys.count(e.textLines[i - 1]) == 0) continue;
        // The last one is negative, its low 32 bits a large positive count.
        for (const char* total :
             {"2147483647", "9223372036854775807", "-2147483648", "-999999999999999999"}) {
            SCOPED_TRACE(std::to_string(i) + " " + e.textLines[i - 1] + " = " + total);
            t_liste_lignes textLines = e.textLines;
            textLines[i] = total;
            t_TWVProject read;
            read.f_LayerBitmapList.f_loadBitmap = false;
            std::int32_t colour = 0;
            const std::string error = Load(textLines, read, colour);
            // Either invalid (a count that is no 32-bit integer, or lines read
            // out of step) or read up to the end of the lines.
            EXPECT_TRUE(error.empty() || error == "Error: invalid file!") << error;
            const std::size_t bounds = textLines.size();
            EXPECT_LE(static_cast<std::size_t>(read.f_LayerBitmapList.Count()), bounds);
            EXPECT_LE(static_cast<std::size_t>(read.f_liste_outils.Count()), bounds);
            EXPECT_LE(static_cast<std::size_t>(read.f_liste_profil.Count()), bounds);
            EXPECT_LE(read.f_Comments.size(), bounds);
            // Nor is room made for more points than the lines could hold.
            for (const t_outilMesureList* liste : {&read.f_liste_outils, &read.f_liste_profil})
                for (std::int32_t k = 0; k < liste->Count(); ++k)
                    for (const t_polygone_2d* poly :
                         {&(*liste)[k]->f_poly, &(*liste)[k]->f_PolyRef, &(*liste)[k]->f_PolyMesure})
                        EXPECT_LE(poly->points().capacity(), bounds);
            ++trials;
        }
    }
    EXPECT_GE(trials, 4 * 12);

    // A count at the end of the file, with nothing after it.
    t_liste_lignes shortOne = {"#Tervane Vision File version", "13112024", "#Bitmap Layer List", "#Nb Layers",
                               "2147483647"};
    t_TWVProject read;
    std::int32_t colour = 0;
    EXPECT_EQ(Load(shortOne, read, colour), "");
    EXPECT_EQ(read.f_LayerBitmapList.Count(), 0);
}

TEST(StudyRobustness, BadScrambledFilesAreInvalidNotGarbage) {
    TempDir dir;
    t_TWVProject study;
    tv::test::FillFullStudy(study, dir.path());
    tv::SaveStudyFile(dir / "good.twvk", study, 0);
    const std::string good = tv::test::ReadFileBytes(dir / "good.twvk");

    struct Case {
        const char* nom;
        std::string bytes;
        const char* error;
    };
    std::mt19937 rng(12345);
    std::string noise(5000, '\0');
    for (char& c : noise) c = static_cast<char>(rng() & 0xFF);
    const std::vector<Case> testCase = {
        {"empty", "", "Error: empty file!"},
        {"shorter than a count", "abc", "Error: invalid file!"},
        {"one byte missing", good.substr(0, good.size() - 1), "Error: invalid file!"},
        {"only the count", good.substr(0, 8), "Error: invalid file!"},
        {"random bytes", noise, "Error: invalid file!"},
        {"a plain study under the scrambled name", "#Tervane Vision File version\r\n13112024\r\n",
         "Error: invalid file!"},
    };
    for (const Case& c : testCase) {
        SCOPED_TRACE(c.nom);
        tv::test::WriteFileBytes(dir / "bad.twvk", c.bytes);
        t_TWVProject read;
        tv::test::FillFullStudy(read, dir.path());
        std::int32_t colour = 3;
        try {
            tv::LoadStudyFile(dir / "bad.twvk", read, colour);
            ADD_FAILURE() << "no error";
        } catch (const tv::StudyFileError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
            EXPECT_EQ(e.File(), (dir / "bad.twvk").string());
        }
        EXPECT_TRUE(read.IsEmpty());
        EXPECT_EQ(colour, 3);
    }
    // A byte count larger than the stream, however large.
    for (const std::int64_t total : {std::int64_t{1} << 40, INT64_MAX}) {
        std::string bytes = good;
        std::vector<std::uint8_t> head(8);
        // The count is scrambled with the first key bytes: rebuild it.
        T_QuendalCipher c;
        c.keyXOR = u"vemtalqorbunx";
        for (int k = 0; k < 8; ++k)
            head[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(total >> (8 * k));
        c.Encode("tazupre", head.data(), 8);
        for (int k = 0; k < 8; ++k)
            bytes[static_cast<std::size_t>(k)] = static_cast<char>(head[static_cast<std::size_t>(k)]);
        tv::test::WriteFileBytes(dir / "big.twvk", bytes);
        t_liste_lignes textLines = {"kept"};
        EXPECT_THROW(tv::ReadStudyFile(dir / "big.twvk", textLines), tv::InvalidStudyFileError);
        EXPECT_EQ(textLines, t_liste_lignes{"kept"});
    }
    // A file that cannot be opened raises.
    t_liste_lignes textLines;
    EXPECT_THROW(tv::ReadStudyFile(dir / "missing.twvk", textLines), EFOpenError);
    EXPECT_THROW(tv::ReadStudyFile(dir / "missing.twv", textLines), EFOpenError);
}

TEST(StudyRobustness, BlockReadersLeaveThePositionOnTheFirstLineNotRead) {
    t_outilMesure o;
    o.f_typeOutil = t_outilMesure::type_profil;
    o.f_poly.Ajouter({1.0f, 2.0f});
    o.f_poly.Ajouter({3.0f, 4.0f});
    o.MajOutils({});
    t_liste_lignes textLines = {"before"};
    o.SaveToStringList(textLines, "13112024");
    textLines.emplace_back("after");
    std::int32_t pos = 1;
    t_outilMesure read;
    read.loadFromStringList(textLines, pos, "13112024");
    EXPECT_EQ(textLines[static_cast<std::size_t>(pos)], "after");
    EXPECT_TRUE(read.IsSimilar(o, true));

    // The lines end inside the polygon: the points read so far stay.
    const t_liste_lignes court(textLines.begin(), textLines.begin() + 10);
    pos = 1;
    t_outilMesure partial;
    partial.loadFromStringList(court, pos, "13112024");
    EXPECT_EQ(pos, 10);
    EXPECT_EQ(partial.f_typeOutil, 1);
    EXPECT_EQ(partial.f_poly.Count(), 1);

    // A malformed value raises with its line.
    textLines[7] = "two";
    pos = 1;
    try {
        partial.loadFromStringList(textLines, pos, "13112024");
        ADD_FAILURE() << "no error";
    } catch (const tv::StudyFormatError& error) {
        EXPECT_EQ(error.Line(), std::optional<std::uint64_t>(8));
        EXPECT_NE(std::string(error.what()).find("line 8"), std::string::npos);
    }
}

}  // namespace

int tv_fuzz_study_reader(const uint8_t* data, size_t size);

TEST(StudyRobustness, FuzzCorpusReplays) {
    EXPECT_GE(tv::test::ReplayCorpus("study_reader", tv_fuzz_study_reader), 8);
}

TEST(StudyRobustness, IntegerLinesAreWrittenAndReadAtTheirLimits) {
    using Limits = std::numeric_limits<std::int64_t>;
    const std::int64_t values[] = {0,
                                   1,
                                   -1,
                                   9,
                                   -10,
                                   99,
                                   100,
                                   99999999,
                                   100000000,
                                   -100000001,
                                   1000000000,
                                   1234567890123,
                                   99999999999999,
                                   -99999999999999,
                                   100000000000000,
                                   -100000000000000,
                                   9999999999999999,
                                   10000000000000000,
                                   999999999999999999,
                                   -1000000000000000000,
                                   Limits::max(),
                                   Limits::min(),
                                   Limits::min() + 1};
    for (const std::int64_t v : values) {
        char expected[24];
        const char* const end = std::to_chars(expected, expected + sizeof expected, v).ptr;
        t_liste_lignes textLines;
        tv::AddIntegerLine(textLines, v);
        ASSERT_EQ(textLines.size(), 1u);
        EXPECT_EQ(textLines[0], std::string_view(expected, static_cast<std::size_t>(end - expected)));
        std::int64_t read = 0;
        EXPECT_TRUE(tv::ParseInt64(textLines[0], read)) << textLines[0];
        EXPECT_EQ(read, v);
    }
    // Unsigned counts beyond the signed range are still written in full.
    t_liste_lignes textLines;
    tv::AddIntegerLine(textLines, std::numeric_limits<std::uint64_t>::max());
    tv::AddIntegerLine(textLines, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(textLines, (t_liste_lignes{"18446744073709551615", "-2147483648"}));

    const struct {
        const char* text;
        std::optional<std::int64_t> value;
    } loaded[] = {
        {" \t+12", 12},
        {"-0", 0},
        {"000000000000000000000042", 42},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"12a", std::nullopt},
        {"123456789012345678x", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1 ", std::nullopt},
    };
    for (const auto& c : loaded) {
        std::int64_t read = -7;
        EXPECT_EQ(tv::ParseInt64(c.text, read), c.value.has_value()) << c.text;
        EXPECT_EQ(read, c.value.value_or(-7)) << c.text;
    }
}

// Loads the text where its lines lie and as its list of lines, expects the
// same study, error, error line and colour from both, and returns the error.
std::string TextAndLinesReadAlike(const std::string& p_text) {
    SCOPED_TRACE(testing::PrintToString(p_text.substr(p_text.size() > 40 ? p_text.size() - 40 : 0)));
    t_TWVProject byLines, byText;
    byLines.f_LayerBitmapList.f_loadBitmap = false;
    byText.f_LayerBitmapList.f_loadBitmap = false;
    std::int32_t linesColour = -1, textColour = -1;
    std::string linesError, textError;
    std::size_t linesLine = 99, textLine = 99;
    byLines.LoadStudyFromStringList(tv::SplitLines(p_text), linesColour, linesError, &linesLine);
    byText.LoadStudyFromText(p_text, textColour, textError, &textLine);
    EXPECT_EQ(textError, linesError);
    EXPECT_EQ(textLine, linesLine);
    EXPECT_EQ(textColour, linesColour);
    t_liste_lignes linesWritten, textWritten;
    byLines.SaveStudyToStringList(linesWritten, 0);
    byText.SaveStudyToStringList(textWritten, 0);
    EXPECT_EQ(textWritten, linesWritten);
    return textError;
}

// Reading the text where its lines lie gives what its list of lines gives:
// cut anywhere in a line or its break, with each line ending, and with a value spoiled on every
// line, the same study, error and error line.
TEST(StudyRobustness, TextReadInPlaceMatchesItsLines) {
    SavedStudy e;
    const auto same = [](const std::string& p_text) { return TextAndLinesReadAlike(p_text); };
    for (const std::string fin : {"\r\n", "\n", "\r"}) {
        // Cut inside a line, just before its break, inside "\r\n" and just
        // after the break: at every line for the file's own "\r\n", at every
        // tenth for the others.
        std::string str;
        for (std::size_t i = 0; i < e.textLines.size(); ++i) {
            const std::string& line = e.textLines[i];
            if (fin.size() > 1 || i % 10 == 0) {
                if (!line.empty()) same(str + line.substr(0, 1));
                same(str + line);
                if (fin.size() > 1) same(str + line + fin.substr(0, 1));
            }
            str += line + fin;
        }
        same(str);
    }
    int invalid = 0;
    for (std::size_t i = 0; i < e.textLines.size(); ++i) {
        if (!IsNumber(e.textLines[i])) continue;
        t_liste_lignes textLines = e.textLines;
        textLines[i] = "12a";
        invalid += same(tv::StringListText(textLines)) == "Error: invalid file!";
    }
    EXPECT_GT(invalid, 0);
    EXPECT_EQ(same(""), "Error: empty file!");
    EXPECT_EQ(same("\r\n"), "Error: invalid file!");
}

// The text reader takes plain numbers straight from the text; whatever a
// number line holds (on a line of each kind, then as the text's very last
// bytes) it must read what the list of lines reads, values, refusals
// and their line alike.
TEST(StudyRobustness, NumberLinesReadInPlaceMatchTheirLines) {
    SavedStudy e;
    const char* const numbers[] = {"0",
                                   "-0",
                                   "7",
                                   "-12345678",
                                   "123456789",
                                   "1234567890123456",
                                   "999999999999999999",
                                   "-999999999999999999",
                                   "1000000000000000000",
                                   "9223372036854775807",
                                   "9223372036854775808",
                                   "-9223372036854775808",
                                   "00000000000000000000042",
                                   "2147483647",
                                   "2147483648",
                                   "-2147483649",
                                   "+5",
                                   " 5",
                                   "5 ",
                                   "-",
                                   "1234567a",
                                   "12345678a",
                                   "true"};
    // The number line after the first appearance of each key: every kind of
    // number the blocks read (counts, types, coordinates, colours, flags).
    std::vector<std::size_t> numberLines;
    std::set<std::string> keys;
    for (std::size_t i = 2; i + 1 < e.textLines.size(); ++i)
        if (e.textLines[i].starts_with("#") && IsNumber(e.textLines[i + 1]) &&
            keys.insert(e.textLines[i]).second)
            numberLines.push_back(i + 1);
    ASSERT_FALSE(numberLines.empty());
    std::set<std::string> errors;
    for (const char* number : numbers) {
        SCOPED_TRACE(number);
        for (const std::size_t i : numberLines) {
            t_liste_lignes textLines = e.textLines;
            textLines[i] = number;
            errors.insert(TextAndLinesReadAlike(tv::StringListText(textLines)));
            // The same line cut off as the end of the text, without its break.
            textLines.resize(i + 1);
            const std::string str = tv::StringListText(textLines);
            TextAndLinesReadAlike(str.substr(0, str.size() - 2));
        }
    }
    // Both outcomes were met: values read and values refused.
    EXPECT_EQ(errors, (std::set<std::string>{"", "Error: invalid file!"}));
}

// Coordinates are taken from the text in runs, many lines at a time, and
// points two at a time: a number of any form on any coordinate line of the
// longest polygon (its first and last points, x and y, the second point,
// and one in between), with each line ending, must still read as the list
// of lines reads it.
TEST(StudyRobustness, CoordinateLinesReadInRunsMatchTheirLines) {
    SavedStudy e;
    // The longest polygon: its count line and how many points it has.
    std::size_t total = 0;
    std::int64_t points = 0;
    for (std::size_t i = 2; i + 1 < e.textLines.size(); ++i) {
        std::int64_t n = 0;
        if (e.textLines[i].starts_with("#Poly") && tv::ParseInt64(e.textLines[i + 1], n) && n > points) {
            total = i + 1;
            points = n;
        }
    }
    ASSERT_GE(points, 5) << "the fixture needs a longer polygon";
    const auto first = total + 1;
    const auto last = total + static_cast<std::size_t>(2 * points);
    const std::size_t coordinateLines[] = {first, first + 1, first + 2, first + 3, first + 5, last - 1, last};
    const char* const numbers[] = {"0",
                                   "-0",
                                   "5",
                                   "-12345678",
                                   "-99999999",
                                   "100000000",
                                   "1234567890123456",
                                   "-1234567890123456",
                                   "12345678901234567",
                                   "-999999999999999999",
                                   "9223372036854775807",
                                   "00000000000000000000042",
                                   "+5",
                                   " 5",
                                   "5 ",
                                   "",
                                   "-",
                                   "1234567a"};
    const auto readAll = [&] {
        std::set<std::string> errors;
        for (const std::string fin : {"\r\n", "\n", "\r"}) {
            for (const char* number : numbers) {
                SCOPED_TRACE(testing::PrintToString(fin) + " " + number);
                for (const std::size_t i : coordinateLines) {
                    t_liste_lignes textLines = e.textLines;
                    textLines[i] = number;
                    std::string str;
                    for (const std::string& line : textLines) str += line + fin;
                    errors.insert(TextAndLinesReadAlike(str));
                }
            }
        }
        EXPECT_EQ(errors, (std::set<std::string>{"", "Error: invalid file!"}));
    };
    readAll();
#if defined(__x86_64__)
    // Processors without AVX2 take the runs another way.
    SCOPED_TRACE("without AVX2");
    const tv::Avx2TurnedOff withoutAvx2;
    readAll();
#endif
}

// Key lines are passed over without being looked at, however they are
// written: a key replaced by a longer or shorter text, another key or an
// empty line, with each line ending, reads as the untouched file does.
TEST(StudyRobustness, KeyLinesAreNotLookedAt) {
    SavedStudy e;
    const std::string reference = [&] {
        t_TWVProject study;
        study.f_LayerBitmapList.f_loadBitmap = false;
        std::int32_t colour = 0;
        std::string error;
        study.LoadStudyFromText(tv::StringListText(e.textLines), colour, error);
        EXPECT_EQ(error, "");
        return tv::StudyText(study, 0);
    }();
    const auto replacements = [](const std::string& p_key) {
        return std::vector<std::string>{p_key + "x", p_key.substr(0, p_key.size() - 1), "", "#type", "#Poly"};
    };
    int keys = 0;
    for (const std::string fin : {"\r\n", "\n", "\r"}) {
        for (std::size_t i = 2; i < e.textLines.size(); ++i) {
            if (!e.textLines[i].starts_with("#")) continue;
            ++keys;
            for (const std::string& other : replacements(e.textLines[i])) {
                SCOPED_TRACE(e.textLines[i] + " -> " + other);
                t_liste_lignes textLines = e.textLines;
                textLines[i] = other;
                std::string str;
                for (const std::string& line : textLines) str += line + fin;
                ASSERT_EQ(TextAndLinesReadAlike(str), "");
                t_TWVProject study;
                study.f_LayerBitmapList.f_loadBitmap = false;
                std::int32_t colour = 0;
                std::string error;
                study.LoadStudyFromText(str, colour, error);
                EXPECT_EQ(tv::StudyText(study, 0), reference);
            }
        }
    }
    EXPECT_GT(keys, 0);
}

// Which sections a file holds comes from its tag, six or eight digits,
// compared as a date with the date each section came in.
TEST(StudyRobustness, SectionsFollowTheTagAsADate) {
    const char* const tags[] = {"280409",   "01032009", "28042009", "29042009",
                                "31122008", "13112024", "12122026", "991231"};
    const char* const dates[] = {"01032009", "28042009", "06052009", "30092019", "12112024", "31122099"};
    for (const char* tag : tags) {
        const tv::StudyLineCursor textLines(std::string_view(), 0, 0, tag);
        for (const char* date : dates)
            EXPECT_EQ(textLines.Since(date), est_version_posterieure(date, tag)) << tag << " " << date;
    }
    const tv::StudyLineCursor textLines(std::string_view(), 0, 0, "13112024");
    EXPECT_TRUE(textLines.Since("14112023"));
    EXPECT_FALSE(textLines.Since("13112024"));
    EXPECT_FALSE(textLines.Since("12112025"));
}
