#pragma once
// How the settings store reads its value texts back as numbers and Booleans.
// Pure ASCII rules, independent of the locale.

#include <cstdint>
#include <string_view>

namespace tv {

enum class IntegerTextKind { NotInteger, OutOfRange, Integer };

struct IntegerText {
    IntegerTextKind kind = IntegerTextKind::NotInteger;
    std::int32_t value = 0;
};

// An optional "+" or "-" followed by decimal digits and nothing else; a
// number outside the 32-bit range is OutOfRange (never truncated).
IntegerText ParseIntegerText(std::string_view text);

// The XML store's Boolean: "true"/"false" in any letter case, or a number
// that is true unless it equals 0; anything else (including "") is false.
bool ParseBooleanText(std::string_view text);

}  // namespace tv
