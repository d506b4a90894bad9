#include "picking/stripe_height_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace tv {

float StripeHeightPercent(float p_fraction) {
    if (!std::isfinite(p_fraction)) return p_fraction * 100.0f;
    // Shortest scientific text ("6e-01"), its exponent raised by two, read
    // back correctly rounded: the decimal point moves without any rounding.
    char text[48];
    const auto written =
        std::to_chars(text, text + sizeof text - 8, p_fraction, std::chars_format::scientific);
    std::string decimal(text, written.ptr);
    const std::size_t e = decimal.find('e');
    const int exponent = std::atoi(decimal.c_str() + e + 1);
    decimal.replace(e + 1, std::string::npos, std::to_string(exponent + 2));
    float percent = 0.0f;
    const auto read = std::from_chars(decimal.data(), decimal.data() + decimal.size(), percent,
                                      std::chars_format::scientific);
    // Beyond the single-precision range: the product, infinite as it is.
    return read.ec == std::errc() ? percent : p_fraction * 100.0f;
}

std::string StripeHeightText(float p_percent) {
    if (p_percent == 0.0f) return "0";  // no "-0"
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, p_percent, std::chars_format::fixed);
    if (written.ec != std::errc()) return std::to_string(p_percent);
    return std::string(text, written.ptr);
}

}  // namespace tv
