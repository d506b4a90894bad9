/*
 * Reads the settings store's value texts with fixed ASCII rules: integers pass a strict character
 * check and are then converted by std::from_chars, while Booleans are read as a word or as a
 * number that is not zero.
 */
#include "config/settings_value_text.h"

#include <charconv>
#include <cmath>

#include "foundation/text_helpers.h"

namespace tv {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

IntegerText ParseIntegerText(std::string_view text) {
    // A "+" is taken off by hand because from_chars does not accept it; a text of "+" alone or
    // "+-5" is refused here.
    if (!text.empty() && text[0] == '+') {
        text.remove_prefix(1);
        if (text.empty() || !IsDigit(text[0])) return {};
    }
    // from_chars reads a leading "-" itself, so only the characters after it are checked; "-"
    // alone is refused since no digit follows.
    const std::size_t digitsFrom = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() == digitsFrom) return {};
    for (std::size_t i = digitsFrom; i < text.size(); ++i)
        if (!IsDigit(text[i])) return {};
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) return {IntegerTextKind::OutOfRange, 0};
    if (ec != std::errc() || end != text.data() + text.size()) return {};
    // Values are read into 64 bits first, so "2147483648" is parsed and then refused here as
    // OutOfRange instead of wrapping.
    if (value < INT32_MIN || value > INT32_MAX) return {IntegerTextKind::OutOfRange, 0};
    return {IntegerTextKind::Integer, static_cast<std::int32_t>(value)};
}

bool ParseBooleanText(std::string_view text) {
    if (SameTextIgnoringCase(text, "true")) return true;
    if (SameTextIgnoringCase(text, "false")) return false;
    // A number: optional sign, digits with at most one ".", optional exponent.
    std::string_view body = text;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) body.remove_prefix(1);
    // Only a digit or "." may start the body after the sign: "1e5" is true, "0.0" and "-0" are
    // false, "abc" is false.
    if (body.empty() || !(IsDigit(body[0]) || body[0] == '.')) return false;  // refuses "inf", "nan"
    double value = 0;
    const auto [end, ec] =
        std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    // Anything left over after the number, as in "1x", makes the whole value false.
    if (end != body.data() + body.size()) return false;
    // Out of range means too large or too small to represent: not zero either way.
    if (ec == std::errc::result_out_of_range) return true;
    if (ec != std::errc()) return false;
    return value != 0.0;
}

}  // namespace tv
