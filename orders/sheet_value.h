#pragma once
// The value of one spreadsheet variable of a measurement sheet: nothing, an
// ANSI text, a Unicode text, a double-precision real or a 32-bit integer.
// The export writes each kind as its own cell type, so the kind matters as
// much as the value.

#include <cstdint>
#include <string>
#include <variant>

namespace tv {

struct AnsiText {
    std::string text;
    friend bool operator==(const AnsiText&, const AnsiText&) = default;
};

struct UnicodeText {
    std::string text;
    friend bool operator==(const UnicodeText&, const UnicodeText&) = default;
};

using SheetValue = std::variant<std::monostate, AnsiText, UnicodeText, double, std::int32_t>;

}  // namespace tv
