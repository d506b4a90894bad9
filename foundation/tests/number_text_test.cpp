/*
 * Tests the text conversions of numbers: formater_reel over the shared case table, formater_vect3,
 * and double_vers_texte in its general form. It tests the double and single parsers with their
 * result codes and booleans. It also covers integer parsing, whose code gives where it failed, and
 * zero-padded integers. The last test covers the colour packing helpers.
 */
#include "foundation/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <string>

#include "foundation/colour_integers.h"
#include "number_text_cases.h"

TEST(NumberText, FormaterReelTable) {
    for (const auto& c : tv::test::kFormatRealCases) {
        EXPECT_EQ(formater_reel(c.valeur, c.decimales, c.sans_reduction, c.code_exposant, c.seuil_haut,
                                c.seuil_bas, c.paliers_fins, c.supprimer_zeros),
                  c.texte)
            << c.valeur << " decimals " << c.decimales;
    }
}

TEST(NumberText, FormaterVect3JoinsWithSuffixes) {
    // Each component is formatted as formater_reel would, with the suffix after every value and
    // the separator between values: 12345.6 at 2 decimals loses its decimals, as in the table.
    EXPECT_EQ(formater_vect3({1.5f, -2.0f, 12345.6f}, 2, false, 2, 0.0f, ";", " m"),
              "1.50 m;-2.00 m;12346 m");
    EXPECT_EQ(formater_vect3({1.0f, 2e7f, 0.0f}, 1, false, 2, 1e6f, ", ", ""), "1.0, 2E7, 0.0");
}

// At most 15 significant digits are shown: the 16-digit 1234567890123456 switches to
// 1.23456789012346E15, and 0.00001 stays plain while 0.0000015 goes scientific.
TEST(NumberText, GeneralTextTable) {
    const struct {
        double x;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.0, "1"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E15"},
        {1e20, "1E20"},
        {0.00001, "0.00001"},
        {0.0000015, "1.5E-6"},
        {-1.25e-300, "-1.25E-300"},
        {3.14159f, "3.1415901184082"},  // a single widened keeps its binary value
        {100.0, "100"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const auto& c : cases) EXPECT_EQ(double_vers_texte(c.x), c.text) << c.text;
    // The code starts at -5 to show that success sets it to 0 rather than leaving it unchanged.
    int code = -5;
    EXPECT_EQ(double_vers_texte_avec_code(2.5, code), "2.5");
    EXPECT_EQ(code, 0);
    // every finite text reads back to the value rounded to 15 digits
    for (const double x : {0.1, 1e-7, 6.02214076e23, -987.654321}) {
        int c = 0;
        // The tolerance is relative 1e-14 because the text carries only 15 significant digits.
        const double back = texte_vers_double(double_vers_texte(x), c, false, -1.0);
        EXPECT_EQ(c, 0);
        EXPECT_NEAR(back, x, std::fabs(x) * 1e-14);
    }
}

TEST(NumberText, ParserTable) {
    const double def = -99.0;
    // On success the code is 0; on failure it is -1 and the default is returned. The format mode
    // accepts blanks on both sides and a leading point, while the plain mode accepts leading
    // blanks only. Overflow such as 1e400 fails, underflow such as 1e-400 gives 0, and commas,
    // inner blanks, NaN, infinities and hex are rejected in both modes.
    const struct {
        const char* text;
        bool mode_format;
        int code;
        double value;
    } cases[] = {
        {"1.5e3", false, 0, 1500.0}, {"1.5e3", true, 0, 1500.0},
        {"-2.25", false, 0, -2.25},  {"+7", false, 0, 7.0},
        {"  3.5", false, 0, 3.5},    {"3.5  ", false, -1, def},  // the plain scan must consume everything
        {"  3.5  ", true, 0, 3.5},   {".5", true, 0, 0.5},
        {"5.", false, 0, 5.0},       {"1E-2", false, 0, 0.01},
        {"1e400", false, -1, def},   {"1e-400", false, 0, 0.0},
        {"1,5", false, -1, def},     {"1,5", true, -1, def},
        {"1 000", true, -1, def},    {"NaN", true, -1, def},
        {"-INF", true, -1, def},     {"1inf", false, -1, def},
        {"infinity", true, -1, def}, {"0x10", true, -1, def},
        {"", true, -1, def},         {"   ", true, -1, def},
        {"-", false, -1, def},       {"1e", false, -1, def},
        {"e5", false, -1, def},
    };
    for (const auto& c : cases) {
        // The code is preset to 7 so that every case must overwrite it.
        int code = 7;
        const double v = texte_vers_double(c.text, code, c.mode_format, def);
        EXPECT_EQ(code, c.code) << '"' << c.text << '"';
        EXPECT_EQ(v, c.value) << '"' << c.text << '"';
    }
    int code = 7;
    EXPECT_EQ(texte_vers_single("0.1", code, false, -1.0f), 0.1f);  // rounded once, to single
    EXPECT_EQ(code, 0);
    // 1e39 is a valid double but beyond the single range, so the single parser returns its default
    // with code -1.
    EXPECT_EQ(texte_vers_single("1e39", code, false, -1.0f), -1.0f);  // beyond the single range
    EXPECT_EQ(code, -1);
    EXPECT_EQ(texte_vers_single_def("oops", true, 4.5f), 4.5f);
}

TEST(NumberText, BooleansAndIntegers) {
    // Blank text yields the second argument. Any other text except 1, after trimming, yields
    // false, including "true" with a default of true.
    EXPECT_TRUE(texte_vers_booleen(" 1 ", false));
    EXPECT_FALSE(texte_vers_booleen("true", true));
    EXPECT_FALSE(texte_vers_booleen("0", true));
    EXPECT_TRUE(texte_vers_booleen("", true));
    EXPECT_FALSE(texte_vers_booleen("\t", false));
    EXPECT_EQ(booleen_vers_texte(true), "1");
    EXPECT_EQ(booleen_vers_texte(false), "0");

    // The code is 0 on success; otherwise it is the 1-based position where parsing stopped. "12a"
    // gives 3, "1.0" gives 2, and "-" gives 2, just past its end. Overflow gives the position of
    // the digit that exceeds the range, 10 in both overflow cases. On failure the output keeps its
    // previous 41.
    const struct {
        const char* text;
        int code;
        std::int32_t value;
    } cases[] = {
        {"12", 0, 12},
        {"-12", 0, -12},
        {"+5", 0, 5},
        {"12a", 3, 41},
        {"", 1, 41},
        {"-", 2, 41},
        {" 1", 1, 41},
        {"1.0", 2, 41},
        {"2147483647", 0, 2147483647},
        {"-2147483648", 0, INT32_MIN},
        {"2147483648", 10, 41},
        {"99999999999", 10, 41},
    };
    for (const auto& c : cases) {
        std::int32_t v = 41;
        int code = -7;
        essayer_texte_vers_entier(c.text, v, code);
        EXPECT_EQ(code, c.code) << '"' << c.text << '"';
        EXPECT_EQ(v, c.value) << '"' << c.text << '"';
    }
    EXPECT_EQ(texte_vers_entier_def("x", -3), -3);
    EXPECT_EQ(texte_vers_entier_def("42", -3), 42);

    // The width counts the sign, so -5 at width 3 gives "-05". Longer numbers are not cut, and
    // width 0 adds no padding.
    EXPECT_EQ(entier_vers_texte_zeros(7, 3), "007");
    EXPECT_EQ(entier_vers_texte_zeros(1234, 3), "1234");
    EXPECT_EQ(entier_vers_texte_zeros(-5, 3), "-05");
    EXPECT_EQ(entier_vers_texte_zeros(5, 0), "5");
    EXPECT_EQ(texte_vers_entier_def(entier_vers_texte_zeros(-5, 3), 0), -5);
}

TEST(NumberText, ColourIntegers) {
    // The first component goes to the low byte: 1, 2, 3 packs as 0x030201. compacter_rgba puts
    // alpha in the high byte.
    EXPECT_EQ(coulRGB_vers_tcolor(CreerCoulRGB(1, 2, 3)), 0x030201u);
    EXPECT_EQ(compacter_rgba(0x10, 0x20, 0x30, 0xFF), 0xFF302010u);
    EXPECT_EQ(CreerCoul4(0.95f, 0.95f, 0.95f, 0.99f), (t_coul4{0.95f, 0.95f, 0.95f, 0.99f}));
}
