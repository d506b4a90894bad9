/*
 * Formats doubles for the exchange writers by running std::to_chars into a stack buffer and
 * reshaping its text: padding to a field, re-spelling the exponent or trimming zeros. Each Format
 * function returns what its Append twin or its own steps build, while the Append forms write onto
 * a caller's buffer. Negative zero is made plain zero before formatting, except in the STL format,
 * which catches zero first.
 */
#include "foundation/exchange_number_formats.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace tv {

namespace {

std::string ToChars(double value, std::chars_format format, int precision) {
    char buffer[512];
    // The text runs from the buffer to result.ptr; to_chars writes no terminating null.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    return std::string(buffer, result.ptr);
}

std::string PadLeft(std::string text, std::size_t width) {
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

// Splits "d.ddddde-xx" into mantissa and exponent.
void SplitScientific(const std::string& s, std::string& mantissa, int& exponent) {
    const std::size_t e = s.find('e');
    mantissa = s.substr(0, e);
    // atoi reads the signed exponent after 'e': "1.5e-01" gives mantissa "1.5" and exponent -1.
    exponent = std::atoi(s.c_str() + e + 1);
}

}  // namespace

void AppendF10_6(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += PadLeft(std::isnan(value) ? "Nan" : (value > 0 ? "+Inf" : "-Inf"), 10);
        return;
    }
    if (value == 0.0) value = 0.0;  // no "-0.000000"
    char buffer[400];
    // 400 bytes fit the widest fixed double: about 309 integer digits, sign, point and six
    // decimals.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    const auto n = static_cast<std::size_t>(result.ptr - buffer);
    // 1.5 gives "1.500000", eight characters, so two blanks go in front; a text of ten or more
    // gets none.
    if (n < 10) out.append(10 - n, ' ');
    out.append(buffer, n);
}

std::string FormatF10_6(double value) {
    std::string out;
    AppendF10_6(out, value);
    return out;
}

std::string FormatE23(double value) {
    if (!std::isfinite(value)) return PadLeft(std::isnan(value) ? "Nan" : (value > 0 ? "+Inf" : "-Inf"), 23);
    if (value == 0.0) value = 0.0;
    std::string mantissa;
    int exponent = 0;
    SplitScientific(ToChars(value, std::chars_format::scientific, 14), mantissa, exponent);
    // A blank takes the sign's place so the length is always 1 + 1 + 1 + 14 + 1 + 1 + 4 = 23.
    if (mantissa[0] != '-') mantissa.insert(0, 1, ' ');
    std::string digits = std::to_string(std::abs(exponent));
    // The exponent is zero-padded to four digits: -1 gives "0001", spelled "E-0001".
    digits.insert(0, 4 - std::min<std::size_t>(4, digits.size()), '0');
    return mantissa + "E" + (exponent < 0 ? "-" : "+") + digits;
}

std::string FormatIges7(double value) {
    if (value == 0.0) value = 0.0;
    // Seven significant digits first, then the fixed form of that value.
    const double rounded = std::strtod(ToChars(value, std::chars_format::scientific, 6).c_str(), nullptr);
    // From 1e7 up the integer part needs eight digits: 12345678 rounds to "1.234568e+07", spelled
    // "1.234568E+07".
    if (std::fabs(rounded) >= 1e7) {
        std::string mantissa;
        int exponent = 0;
        SplitScientific(ToChars(rounded, std::chars_format::scientific, 6), mantissa, exponent);
        std::string digits = std::to_string(std::abs(exponent));
        if (digits.size() < 2) digits.insert(0, 1, '0');
        return mantissa + "E" + (exponent < 0 ? "-" : "+") + digits;
    }
    return ToChars(rounded, std::chars_format::fixed, 7);
}

void AppendStlReal(std::string& out, double value, int p_decimals) {
    // Callers refuse non-finite values before formatting; 0 and those give "0E0".
    if (value == 0.0 || !std::isfinite(value)) {
        out += "0E0";
        return;
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                                      std::clamp(p_decimals, 0, 17));
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    std::string_view mantissa = text.substr(0, e);
    const std::size_t point = mantissa.find('.');
    if (point != std::string_view::npos) {
        std::size_t end = mantissa.size();
        while (end > point + 1 && mantissa[end - 1] == '0') --end;
        // Trailing zeros go, then a bare point: "1.50000000" becomes "1.5" and "2.00000000"
        // becomes "2".
        if (end == point + 1) end = point;
        mantissa = mantissa.substr(0, end);
    }
    out += mantissa;
    out += 'E';
    // The exponent without "+" and leading zeros.
    std::string_view exponent = text.substr(e + 1);
    if (exponent.front() == '-') {
        out += '-';
        exponent.remove_prefix(1);
    } else if (exponent.front() == '+') {
        exponent.remove_prefix(1);
    }
    while (exponent.size() > 1 && exponent.front() == '0') exponent.remove_prefix(1);
    out += exponent;
}

std::string FormatStlReal(double value, int p_decimals) {
    std::string out;
    AppendStlReal(out, value, p_decimals);
    return out;
}

void AppendPly8(std::string& out, double value) {
    if (value == 0.0) value = 0.0;  // no "-0.00000000"
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 8);
    out.append(buffer, result.ptr);
}

std::string FormatPly8(double value) {
    std::string out;
    AppendPly8(out, value);
    return out;
}

}  // namespace tv
