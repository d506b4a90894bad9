/*
 * Converts between column numbers and spreadsheet column letters: a single letter for a 0-based
 * index, letters built digit by digit from a 1-based number, and a number folded back from
 * letters.
 */
#include "foundation/column_letters.h"

#include <algorithm>

#include "foundation/text_helpers.h"

std::string lettre_colonne(int i) {
    if (i < 0 || i > 25) return {};
    return std::string(1, static_cast<char>('A' + i));
}

std::string numero_vers_colonne(std::int32_t n) {
    std::string out;
    while (n > 0) {
        // Decrementing first makes the digits run 1..26 instead of 0..25, so 26 gives "Z" and not
        // "A0": 28 becomes 27, digit 1 is "B", 1 becomes 0 and gives "A", and "BA" is reversed to
        // "AB".
        --n;
        out.push_back(static_cast<char>('A' + n % 26));
        n /= 26;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

std::int32_t colonne_vers_numero(std::string_view lettres) {
    std::uint32_t n = 0;
    for (char c : lettres) {
        c = tv::LowerAscii(c);
        const std::uint32_t digit =
            (c >= 'a' && c <= 'z') ? static_cast<std::uint32_t>(c - 'a' + 1) : static_cast<std::uint32_t>(-1);
        n = n * 26u + digit;
    }
    return static_cast<std::int32_t>(n);
}
