#pragma once
// The bitmap font of the 3D labels (node and facet numbers): the printable
// ASCII characters, one 8 x 13 cell each, drawn with glBitmap from display
// lists of a compatibility-profile context. The window system's font lists
// are not used, so the labels look the same on every platform and headless.
#include <array>
#include <cstdint>

inline constexpr int k_labelFontFirstCode = 32;
inline constexpr int k_labelFontCharacters = 95;  // codes 32 .. 126
inline constexpr int k_labelFontWidth = 8;
inline constexpr int k_labelFontHeight = 13;

// The rows of a character's cell from the bottom up (bit 0x80 is the left
// column); an empty cell for a code outside the font.
const std::array<std::uint8_t, k_labelFontHeight>& LabelFontGlyph(int p_code);

// Creates one display list per character (code 32 first) in the current
// context and answers the list of code 32: the font base that the label
// drawing takes (glEcrireTexte). 0 when no lists could be created.
std::int32_t CreateLabelFont();
// Deletes the lists of a font base (nothing for 0).
void DeleteLabelFont(std::int32_t p_base);
