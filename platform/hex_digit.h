#pragma once
// Reading hexadecimal digits in percent escapes and byte dumps.

namespace tv {

// The value of a hexadecimal digit in either letter case; -1 for any other
// character.
constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace tv
