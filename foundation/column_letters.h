#pragma once
// Spreadsheet column letters: 1 "A" .. 26 "Z", 27 "AA", 702 "ZZ", 703 "AAA"
// (bijective base 26).

#include <cstdint>
#include <string>
#include <string_view>

// "A".."Z" for 0..25; an empty text otherwise.
std::string lettre_colonne(int i);
// Letters of the 1-based column n; an empty text for n <= 0.
std::string numero_vers_colonne(std::int32_t n);
// Column number of the letters, any case; a character outside a..z counts as
// -1 in its position. Very long texts wrap around 32 bits as they always did.
std::int32_t colonne_vers_numero(std::string_view lettres);
