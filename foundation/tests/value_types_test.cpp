/*
 * Tests for the colour, vector, matrix and short-string value helpers and for the text of two
 * error types. Float colours become bytes by scaling, rounding and clamping, and bytes become
 * floats by dividing by 255. A matrix is laid out row by row. A t_chaine8 keeps a length byte
 * before at most eight characters.
 */
#include "foundation/value_types.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(ValueTypes, Coul4ToCoul4ByteRoundsTiesToEvenAndClamps) {
    struct Case {
        t_coul4 in;
        t_coul4Byte out;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {{0.5f, 0.25f, 1.0f, 0.0f}, {128, 64, 255, 0}},  // 127.5 -> 128, 63.75 -> 64
        {{-0.2f, 1.7f, 0.0f, 0.0f}, {0, 255, 0, 0}},
        {{nan, 1.0f, nan, 0.1f}, {0, 255, 0, 26}},
    };
    for (const auto& c : cases) EXPECT_EQ(Coul4ToCoul4Byte(c.in), c.out);
}

TEST(ValueTypes, ByteColoursConvertBack) {
    const t_coul4 c = Coul4ByteToCoul4({255, 0, 128, 255});
    EXPECT_EQ(c[0], 1.0f);
    EXPECT_EQ(c[1], 0.0f);
    // 128/255 has no exact float, so this check allows rounding.
    EXPECT_FLOAT_EQ(c[2], 128.0f / 255.0f);
    EXPECT_EQ(c[3], 1.0f);
    const t_coul4 rgb = CoulRGBToCoul4(CreerCoulRGB(255, 0, 51), 0.5f);
    EXPECT_EQ(rgb, (t_coul4{1.0f, 0.0f, 0.2f, 0.5f}));
}

TEST(ValueTypes, LayoutAndBuilders) {
    EXPECT_EQ(CreerVect3(1, 2, 3)[2], 3.0f);
    t_mat44 m = mat44_nulle;
    m[1][2] = 7.0f;
    // The layout is row-major, so [1][2] sits at 1*4 + 2 = 6.
    EXPECT_EQ(reinterpret_cast<const float*>(&m)[6], 7.0f);  // [1, 2] is the seventh real
    static_assert(sizeof(t_mat44) == 16 * sizeof(float));
    // One length byte plus eight characters.
    static_assert(sizeof(t_chaine8) == 9);
    t_vect2 v{1, 2};
    SwapVect2(v);
    EXPECT_EQ(v, (t_vect2{2, 1}));
}

TEST(ValueTypes, Chaine8HoldsLengthAndText) {
    const t_chaine8 tag = CreerChaine8("01062010");
    EXPECT_EQ(tag.bytes[0], 8);
    EXPECT_EQ(TextOfChaine8(tag), "01062010");
    // Text longer than eight characters is cut to its first eight.
    EXPECT_EQ(TextOfChaine8(CreerChaine8("0106201099")), "01062010");
    EXPECT_EQ(TextOfChaine8(CreerChaine8("")), "");
}

#include "foundation/errors.h"

TEST(Errors, ListIndexTextCarriesTheIndex) {
    EXPECT_STREQ(EListError::OutOfBounds(10).what(), "List index out of bounds (10)");
    EXPECT_STREQ(EReadError().what(), "Stream read error");
}
