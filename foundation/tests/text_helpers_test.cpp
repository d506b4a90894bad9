/*
 * Checks the text helpers: first non-blank character and its place, last place of a character,
 * digit and letter classes, integer lists read from text, spreadsheet column letters, absolute
 * paths, long paths wrapped into lines, blank trimming, and comparisons that ignore case. The
 * comparisons run with their operands both ways round, and CompareTextIgnoringCase returning 0 is
 * held to SameTextIgnoringCase so the ordering and the equality agree.
 */
#include "foundation/text_helpers.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/column_letters.h"
#include "foundation/path_text.h"

TEST(TextHelpers, PositionsAndCharacterClasses) {
    // When every character is blank the answer is the blank itself, so "   " gives ' '.
    EXPECT_EQ(premier_caractere_non_blanc("  ab"), 'a');
    EXPECT_EQ(premier_caractere_non_blanc("   "), ' ');
    // Places count from 1: the 'a' of "  ab" is third, and an empty text gives 1, one past its
    // end.
    EXPECT_EQ(position_premier_non_blanc("  ab"), 3);
    EXPECT_EQ(position_premier_non_blanc(""), 1);
    // Both last-place searches give 4 for the second '/' of "a/b/c", counted from 1; when the
    // character is absent one gives 0 and the other -1.
    EXPECT_EQ(derniere_position_caractere("a/b/c", '/'), 4);
    EXPECT_EQ(derniere_position_caractere("abc", '/'), 0);
    EXPECT_EQ(rechercher_dernier_caractere('/', "a/b/c"), 4);
    EXPECT_EQ(rechercher_dernier_caractere('/', ""), -1);
    EXPECT_EQ(rechercher_dernier_caractere('/', "abc"), -1);

    // Digits of other scripts count (Arabic-Indic U+0663, Devanagari U+096F, fullwidth U+FF15),
    // while superscript two U+00B2 does not.
    for (const char32_t c : {U'0', U'9', U'\u0663', U'\u096F', U'\uFF15'}) EXPECT_TRUE(est_chiffre(c));
    for (const char32_t c : {U'a', U'/', U':', U'\u00B2', U' '}) EXPECT_FALSE(est_chiffre(c));
    // Letters come from Latin, Greek, Cyrillic and CJK; the multiplication and division signs
    // U+00D7 and U+00F7 sit among the Latin-1 letters but are not letters.
    for (const char32_t c : {U'a', U'Z', U'\u00E9', U'\u03A9', U'\u0416', U'\u4E2D'})
        EXPECT_TRUE(est_lettre(c));
    for (const char32_t c : {U'1', U'-', U'_', U'\u00D7', U'\u00F7', U' '}) EXPECT_FALSE(est_lettre(c));
}

TEST(TextHelpers, IntegerLists) {
    std::vector<std::int32_t> list{99};
    // The list is replaced, not appended to: the 99 is gone. A field that is not a number gives 0
    // and blanks around a number are allowed, so "12, x ,7" gives 12, 0, 7.
    lire_liste_entiers_texte("12, x ,7", ",", list);
    EXPECT_EQ(list, (std::vector<std::int32_t>{12, 0, 7}));
    // Empty fields give 0 as well, the one after the trailing separator included, so "1;;2;" gives
    // four entries.
    lire_liste_entiers_texte("1;;2;", ";", list);
    EXPECT_EQ(list, (std::vector<std::int32_t>{1, 0, 2, 0}));
    // With no separator numbers are taken as runs of digits, so both the blank and the ';' split
    // them.
    lire_liste_entiers_texte("3 4;5", "", list);
    EXPECT_EQ(list, (std::vector<std::int32_t>{3, 4, 5}));
    // A sign is not part of a number, so "-6" gives 6, and "99999999999", beyond a 32-bit integer,
    // gives no entry at all.
    lire_liste_entiers_texte("a5 -6 99999999999 7", "", list);
    EXPECT_EQ(list, (std::vector<std::int32_t>{5, 6, 7}));
    lire_liste_entiers_texte("", "", list);
    EXPECT_TRUE(list.empty());
}

// Columns count from 1 in base-26 letters with no zero digit: 27 is AA, 702 is ZZ (26 * 26 + 26),
// 703 is AAA, and 16384 is XFD (24 * 676 + 6 * 26 + 4).
TEST(TextHelpers, ColumnLetters) {
    const struct {
        int n;
        const char* letters;
    } cases[] = {{1, "A"},   {26, "Z"},   {27, "AA"},   {52, "AZ"},
                 {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}};
    for (const auto& c : cases) {
        EXPECT_EQ(numero_vers_colonne(c.n), c.letters);
        EXPECT_EQ(colonne_vers_numero(c.letters), c.n);
    }
    // Numbers below 1 give an empty text.
    EXPECT_EQ(numero_vers_colonne(0), "");
    EXPECT_EQ(numero_vers_colonne(-3), "");
    EXPECT_EQ(colonne_vers_numero("az"), 52);
    // Worked through: "A" gives 1, times 26 is 26, and the '1' adds -1 for 25.
    EXPECT_EQ(colonne_vers_numero("A1"), 25);  // the "1" counts as -1
    // lettre_colonne counts from 0 and gives one letter only: 0 is A, 25 is Z, and anything
    // outside 0..25 gives an empty text.
    EXPECT_EQ(lettre_colonne(0), "A");
    EXPECT_EQ(lettre_colonne(25), "Z");
    EXPECT_EQ(lettre_colonne(26), "");
    EXPECT_EQ(lettre_colonne(-1), "");
}

// A relative path, with backslashes or slashes and with or without a leading separator, is joined
// to the base with slashes and no doubled separator; a drive path or a path from the root comes
// back as it is, backslashes kept.
TEST(TextHelpers, AbsolutePaths) {
    EXPECT_EQ(chemin_absolu("\\photos\\a.jpg", "/home/u/study"), "/home/u/study/photos/a.jpg");
    EXPECT_EQ(chemin_absolu("photos/a.jpg", "/home/u/study/"), "/home/u/study/photos/a.jpg");
    EXPECT_EQ(chemin_absolu("C:\\photos\\a.jpg", "/home/u"), "C:\\photos\\a.jpg");
    EXPECT_EQ(chemin_absolu("/data/a.jpg", "/home/u"), "/data/a.jpg");
}

// The 98-character path breaks once, before its second separator, the rest following CR LF and
// three spaces; a 70-character name after "C:" breaks off the drive, and 70 characters with no
// separator are left as they are.
TEST(TextHelpers, PathWrappedIntoLines) {
    EXPECT_EQ(couper_chemin_en_lignes("/short/path.txt"), "/short/path.txt");
    const std::string head(40, 'a'), mid(30, 'b'), tail(25, 'c');
    const std::string path = "/" + head + "/" + mid + "/" + tail;
    EXPECT_EQ(couper_chemin_en_lignes(path), "/" + head + "\r\n   /" + mid + "/" + tail);
    const std::string long_segment(70, 'x');
    EXPECT_EQ(couper_chemin_en_lignes("C:\\" + long_segment), "C:\r\n   \\" + long_segment);
    EXPECT_EQ(couper_chemin_en_lignes(long_segment), long_segment);
}

// Blanks include tab, CR, LF and the control byte 0x01; a text of blanks alone trims to empty.
TEST(TextHelpers, BlanksTrimmed) {
    EXPECT_EQ(tv::TrimBlanks(" \t\r\n name \x01"), "name");
    EXPECT_EQ(tv::TrimBlanks("  "), "");
    EXPECT_EQ(tv::TrimBlanksView("\tin side\n"), "in side");
    EXPECT_EQ(tv::TrimBlanksView(""), "");
}

// ASCII and Latin-1 letters fold; other characters and bytes that are not
// UTF-8 must match exactly.
TEST(TextHelpers, SameTextIgnoringCase) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"Layer", "LAYER", true},
        {"\xC3\x89tai", "\xC3\xA9TAI", true},            // Étai, éTAI
        {"\xC3\x80\xC3\x9E", "\xC3\xA0\xC3\xBE", true},  // ÀÞ, àþ
        {"\xC3\x97", "\xC3\xB7", false},                 // × and ÷ are not letters
        {"\xC5\x92", "\xC5\x93", false},                 // Œ œ: beyond Latin-1, not folded
        {"\xC9", "\xE9", false},                         // Latin-1 bytes, not UTF-8: compared as bytes
        {"\xC9x", "\xC9X", true},
        {"\xFF", "\xFE", false},
        {"\xC1\x81", "a", false},          // an overlong "A" is two bad bytes, not a letter
        {"\xC1\x81", "\xC1\x81", true},    // which equal only themselves
        {"\xE2\x82x", "\xE2\x82X", true},  // a cut sequence, then letters that fold
        {"\xE2\x82", "\xE2\x83", false},
        {"abc", "abd", false},
        {"abc", "ab", false},
        {"", "", true},
        {"[", "{", false},
    };
    // Each case runs in both orders, so the relation is checked to be symmetric.
    for (const Case& c : cases) {
        EXPECT_EQ(tv::SameTextIgnoringCase(c.a, c.b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(tv::SameTextIgnoringCase(c.b, c.a), c.same) << c.b << " / " << c.a;
        // The ordering's equality is this one.
        EXPECT_EQ(tv::CompareTextIgnoringCase(c.a, c.b) == 0, c.same) << c.a << " / " << c.b;
    }
}

TEST(TextHelpers, OrderIgnoringCase) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    const Case cases[] = {
        {"\xC3\x89tai10", "\xC3\xA9tai9", -1},  // Étai10 before étai9: É and é are one letter
        {"\xC3\x89tai", "\xC3\xA9TAI", 0},      // Étai, éTAI
        {"\xC3\x89", "e", 1},                   // é after e: characters, not bytes, decide
        {"z", "\xC3\xA9", -1},                  // z before é
        {"\xC3\x9E", "\xC3\xBF", -1},           // Þ (folded þ) before ÿ
        {"\xC5\x92", "\xC5\x93", -1},           // Œ œ: not folded
        {"[", "A", -1},                         // A is folded to a before comparing
        {"\xC9", "\xC3\xA9", 1},                // a byte that is not UTF-8 after every character
        {"\xC9", "\xCA", -1},
        {"\xC9x", "\xC9X", 0},
        {"ab", "ABC", -1},
        {"", "", 0},
        {"", "a", -1},
    };
    // Swapping the operands must negate the result, and the results are exactly -1, 0 or 1, not
    // just their sign. "Étai10" comes before "étai9" because characters are compared one at a time
    // and '1' is below '9', with no reading of numbers.
    for (const Case& c : cases) {
        EXPECT_EQ(tv::CompareTextIgnoringCase(c.a, c.b), c.order) << c.a << " / " << c.b;
        EXPECT_EQ(tv::CompareTextIgnoringCase(c.b, c.a), -c.order) << c.b << " / " << c.a;
    }
}

// An empty part is found at both ends and inside a non-empty text; a part longer than the text is
// found nowhere, and nothing but that is found in an empty text.
TEST(TextHelpers, PartsComparedIgnoringCase) {
    struct Case {
        const char* text;
        const char* part;
        bool starts, ends, contains;
    };
    const Case cases[] = {
        {"TwsUnits", "twsunits", true, true, true},
        {"TwsUnits", "UNITS", false, true, true},
        {"Profile_1_Camber", "profile", true, false, true},
        {"Profile_1_Camber", "_1_", false, false, true},
        {"Tws", "TwsQuality", false, false, false},
        {"Tws", "", true, true, true},
        {"", "a", false, false, false},
        // Latin-1 letters fold: "été" begins with "ÉT".
        {"\xC3\xA9t\xC3\xA9", "\xC3\x89T", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.part);
        EXPECT_EQ(tv::StartsWithIgnoringCase(c.text, c.part), c.starts);
        EXPECT_EQ(tv::EndsWithIgnoringCase(c.text, c.part), c.ends);
        EXPECT_EQ(tv::ContainsIgnoringCase(c.text, c.part), c.contains);
    }
}

TEST(TextHelpers, UpperAndLowerAsciiLeaveOtherBytes) {
    EXPECT_EQ(tv::UpperAscii("hound-2 {x}"), "HOUND-2 {X}");
    EXPECT_EQ(tv::UpperAscii("\xC3\xA9t\xC3\xA9"), "\xC3\xA9T\xC3\xA9");
    EXPECT_EQ(tv::UpperAscii(""), "");
    // Only A..Z change: '@' and '[' sit just outside them, and the bytes of
    // "\u00C9" (capital E acute) stay as they are.
    EXPECT_EQ(tv::LowerAscii("@AZ[ Twist-2 \xC3\x89T\xC3\x89"), "@az[ twist-2 \xC3\x89t\xC3\x89");
    EXPECT_EQ(tv::LowerAscii(""), "");
    // The single-character forms change one byte: 'Q' becomes 'q', and 0xC9 stays.
    EXPECT_EQ(tv::LowerAscii('Q'), 'q');
    EXPECT_EQ(tv::LowerAscii('\xC9'), '\xC9');
}

TEST(TextHelpers, LowerAsciiLeavesOtherBytes) {
    EXPECT_EQ(tv::LowerAscii("HOUND-2 {X}"), "hound-2 {x}");
    EXPECT_EQ(tv::LowerAscii("\xC3\x89T\xC3\x89"), "\xC3\x89t\xC3\x89");  // Latin-1 capitals stay
    EXPECT_EQ(tv::LowerAscii(""), "");
}

// Capitals from U+00C0 to U+00DE move up 32, as 0xC0 to 0xE0 and 0xDE to 0xFE show, but U+00D7 and
// U+00DF stay, and so does anything from U+0100 up.
TEST(TextHelpers, FoldLatin1FoldsAsciiAndLatin1CapitalsOnly) {
    struct Case {
        char32_t in, out;
    };
    const Case cases[] = {{U'A', U'a'}, {U'Z', U'z'}, {U'a', U'a'}, {U'@', U'@'}, {U'[', U'['},
                          {0xC0, 0xE0}, {0xDE, 0xFE}, {0xD7, 0xD7}, {0xDF, 0xDF}, {0x100, 0x100}};
    for (const Case& c : cases) EXPECT_EQ(tv::FoldLatin1(c.in), c.out) << static_cast<unsigned>(c.in);
}
