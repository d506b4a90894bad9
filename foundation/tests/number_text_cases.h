/*
 * Holds the formater_reel cases as one constant table, so the same inputs and expected texts can
 * run under more than one locale setting.
 */
#pragma once
// The formatter cases, shared by the plain test and the comma-locale test.

namespace tv::test {

// The fields follow the argument order used by the table test: value, decimals, flags, exponent
// code, the two thresholds, and the two final flags, then the expected text.
struct FormatRealCase {
    double valeur;
    int decimales;
    bool sans_reduction;
    int code_exposant;
    float seuil_haut, seuil_bas;
    bool paliers_fins, supprimer_zeros;
    const char* texte;
};

inline constexpr FormatRealCase kFormatRealCases[] = {
    {12.3456, 5, false, 2, 0, 0, false, false, "12.346"},
    {12.3456, 5, true, 2, 0, 0, false, false, "12.34560"},
    {12345.6, 2, false, 2, 0, 0, false, false, "12346"},
    {1234.56, 3, false, 2, 0, 0, false, false, "1234.6"},
    {123.456, 3, false, 2, 0, 0, false, false, "123.46"},
    {10.0, 5, false, 2, 0, 0, false, false, "10.00000"},  // strict: 10 is not above 10
    {12345678, 2, false, 2, 1e6f, 0, false, false, "1.23E7"},
    {-12345678, 2, false, 2, 1e6f, 0, false, false, "-1.23E7"},
    {0.00001234, 6, false, 2, 0, 0.001f, false, false, "1.23E-5"},
    {0.0, 3, false, 2, 0, 0.001f, false, false, "0.000"},  // 0 never goes scientific
    {1e7, 2, false, 2, 1e6f, 0, false, false, "1E7"},
    {1.5e7, 2, false, 0, 1e6f, 0, false, false, "2E7"},
    {1.25e7, 2, false, 1, 1e6f, 0, false, false, "1.2E7"},  // the exact tie goes to even
    {123456789, 2, false, 42, 1e6f, 0, false, false, "1.2346E8"},
    {999999999, 2, false, 2, 1e6f, 0, false, false, "1E9"},
    {3.0, 3, false, 2, 0, 0, false, true, "3."},
    {1.25, 3, false, 2, 0, 0, false, true, "1.25"},
    {2.5, 0, false, 2, 0, 0, false, false, "2"},
    {3.5, 0, false, 2, 0, 0, false, false, "4"},
    {1.005, 2, false, 2, 0, 0, false, false, "1.00"},  // binary 1.00499999...
    {2.5, -3, false, 2, 0, 0, false, false, "2"},      // a negative count is 0
    {-0.5, 1, false, 2, 0, 0, false, false, "-0.5"},
    {1.23456789012, 12, false, 2, 0, 0, true, false, "1.234567890"},
    {12345.678, 9, false, 2, 0, 0, true, false, "12345.67800"},
    {1234567890.5, 9, false, 2, 0, 0, true, false, "1234567890"},
    {0.123456789012, 12, false, 2, 0, 0, true, false, "0.123456789012"},  // fine caps start at 1
};

}  // namespace tv::test
