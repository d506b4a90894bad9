#pragma once
// Locale-free number formats of the CAD exchange writers (DAT3D, DXF R12,
// old DES, IGES, PLY, STL), all built on std::to_chars: "." is always the
// decimal separator and nothing depends on the process locale.

#include <string>

namespace tv {

// Fixed notation with six decimals, right-aligned by blanks in a field of at
// least ten characters (a longer number is not cut): "  1.500000",
// "-100.000000". Non-finite values give "+Inf", "-Inf" and "Nan" in the field.
std::string FormatF10_6(double value);

// Scientific notation in exactly 23 characters: a blank or "-", one digit,
// ".", fourteen digits, "E", the exponent sign and four digits:
// " 1.50000000000000E+0000", "-2.50000000000000E-0001".
std::string FormatE23(double value);

// IGES real: rounded to seven significant digits, then fixed notation with
// seven decimals ("0.3333333", "12.5000000"); scientific ("1.234568E+07")
// when the integer part would need more than seven digits.
std::string FormatIges7(double value);

// STL real, the pattern "#.########E-0": one leading digit, at most
// p_decimals decimals (eight by default, 0 to 17) with trailing zeros (and a
// bare point) dropped, "E", a "-" only for a negative exponent, no leading
// zeros: 1.5E0, 2.5E-1, -1.2E2, 0E0.
std::string FormatStlReal(double value, int p_decimals = 8);

// PLY real: fixed notation with eight decimals ("-2.00000000").
std::string FormatPly8(double value);

// The same formats appended to a buffer, for writers of large files (no
// allocation per number once the buffer has grown).
void AppendF10_6(std::string& out, double value);
void AppendStlReal(std::string& out, double value, int p_decimals = 8);
void AppendPly8(std::string& out, double value);

}  // namespace tv
