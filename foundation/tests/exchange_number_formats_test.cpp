// The number formats of the CAD exchange writers.

#include <gtest/gtest.h>

#include <limits>

#include "foundation/exchange_number_formats.h"

namespace {

TEST(ExchangeNumberFormats, FixedTenSix) {
    // Ten columns with six decimals, padded on the left with spaces.
    EXPECT_EQ(tv::FormatF10_6(1.5), "  1.500000");
    // The width is a minimum: eleven characters are kept, not cut.
    EXPECT_EQ(tv::FormatF10_6(-100), "-100.000000");
    EXPECT_EQ(tv::FormatF10_6(0), "  0.000000");
    // Negative zero loses its sign.
    EXPECT_EQ(tv::FormatF10_6(-0.0), "  0.000000");
    EXPECT_EQ(tv::FormatF10_6(123456.1234567), "123456.123457");
    // Infinity and NaN are right-aligned in ten columns as "+Inf" and "Nan".
    EXPECT_EQ(tv::FormatF10_6(std::numeric_limits<double>::infinity()), "      +Inf");
    EXPECT_EQ(tv::FormatF10_6(std::numeric_limits<double>::quiet_NaN()), "       Nan");
}

TEST(ExchangeNumberFormats, ScientificTwentyThree) {
    // Sign column (a space when positive), one digit, 14 decimals, then E and a signed four-digit
    // exponent: 23 characters.
    EXPECT_EQ(tv::FormatE23(1.5), " 1.50000000000000E+0000");
    EXPECT_EQ(tv::FormatE23(-0.25), "-2.50000000000000E-0001");
    EXPECT_EQ(tv::FormatE23(0), " 0.00000000000000E+0000");
    // 0.1f widened to double shows its float error within the 15 significant digits.
    EXPECT_EQ(tv::FormatE23(static_cast<double>(0.1f)), " 1.00000001490116E-0001");
    EXPECT_EQ(tv::FormatE23(1e-300).size(), 23u);
}

TEST(ExchangeNumberFormats, IgesSevenSignificantDigits) {
    EXPECT_EQ(tv::FormatIges7(0), "0.0000000");
    EXPECT_EQ(tv::FormatIges7(1.0 / 3.0), "0.3333333");
    // Rounded to seven significant digits, then padded to seven decimals: 1234.56789 becomes
    // 1234.568 and then 1234.5680000.
    EXPECT_EQ(tv::FormatIges7(12.5), "12.5000000");
    EXPECT_EQ(tv::FormatIges7(1234.56789), "1234.5680000");
    EXPECT_EQ(tv::FormatIges7(-0.000123456789), "-0.0001235");
    // Values too large for this form switch to seven significant digits in exponent form.
    EXPECT_EQ(tv::FormatIges7(12345678.9), "1.234568E+07");
}

TEST(ExchangeNumberFormats, StlPattern) {
    // Mantissa and exponent with no plus sign or padding, trailing zeros trimmed, eight decimals
    // by default.
    EXPECT_EQ(tv::FormatStlReal(1.5), "1.5E0");
    EXPECT_EQ(tv::FormatStlReal(0.25), "2.5E-1");
    EXPECT_EQ(tv::FormatStlReal(-120), "-1.2E2");
    EXPECT_EQ(tv::FormatStlReal(0), "0E0");
    EXPECT_EQ(tv::FormatStlReal(1), "1E0");
    EXPECT_EQ(tv::FormatStlReal(1.0 / 3.0), "3.33333333E-1");
    // 9.999999999 rounds to 10.00000000 and is renormalised to 1E1.
    EXPECT_EQ(tv::FormatStlReal(9.999999999), "1E1");
    // With four decimals, as the structural model's STL writes them.
    EXPECT_EQ(tv::FormatStlReal(0.70710678, 4), "7.0711E-1");
    EXPECT_EQ(tv::FormatStlReal(12, 4), "1.2E1");
    EXPECT_EQ(tv::FormatStlReal(-9.99996, 4), "-1E1");
    EXPECT_EQ(tv::FormatStlReal(0, 4), "0E0");
}

TEST(ExchangeNumberFormats, PlyEightDecimals) {
    // Always eight decimals; negative zero is written unsigned.
    EXPECT_EQ(tv::FormatPly8(1), "1.00000000");
    EXPECT_EQ(tv::FormatPly8(-2), "-2.00000000");
    EXPECT_EQ(tv::FormatPly8(0.5), "0.50000000");
    EXPECT_EQ(tv::FormatPly8(-0.0), "0.00000000");
}

}  // namespace
