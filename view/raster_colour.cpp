#include "view/raster_colour.h"

#include <array>

namespace tv {

namespace {

// The classic desktop colours by system colour index (scroll bar, background,
// active caption, ..., window, window text, button face, ...), as $00BBGGRR.
constexpr std::array<TColor, 31> kSystemColours = {
    0xC8C8C8,  // 0 scroll bar
    0x000000,  // 1 background
    0x6A240A,  // 2 active caption
    0x808080,  // 3 inactive caption
    0xC8D0D4,  // 4 menu
    0xFFFFFF,  // 5 window
    0x000000,  // 6 window frame
    0x000000,  // 7 menu text
    0x000000,  // 8 window text
    0xFFFFFF,  // 9 caption text
    0xC8D0D4,  // 10 active border
    0xC8D0D4,  // 11 inactive border
    0x808080,  // 12 application workspace
    0x6A240A,  // 13 highlight
    0xFFFFFF,  // 14 highlight text
    0xC8D0D4,  // 15 button face
    0x808080,  // 16 button shadow
    0x808080,  // 17 grey text
    0x000000,  // 18 button text
    0xC8D0D4,  // 19 inactive caption text
    0xFFFFFF,  // 20 button highlight
    0x404040,  // 21 3D dark shadow
    0xC8D0D4,  // 22 3D light
    0x000000,  // 23 info text
    0xE1FFFF,  // 24 info background
    0xB5B5B5,  // 25 unused
    0x800000,  // 26 hot light
    0xF0CAA6,  // 27 gradient active caption
    0xC0C0C0,  // 28 gradient inactive caption
    0x6A240A,  // 29 menu highlight
    0xC8D0D4,  // 30 menu bar
};

}  // namespace

std::uint8_t ClampAlpha(int p_alpha) {
    if (p_alpha < 0) return 0;
    if (p_alpha > 255) return 255;
    return static_cast<std::uint8_t>(p_alpha);
}

Color32 Color32FromTColor(TColor color) {
    if ((color & 0xFF000000u) == 0xFF000000u) {
        const std::uint32_t index = color & 0xFFu;
        color = index < kSystemColours.size() ? kSystemColours[index] : 0x808080u;
    }
    const auto r = static_cast<std::uint8_t>(color & 0xFF);
    const auto g = static_cast<std::uint8_t>((color >> 8) & 0xFF);
    const auto b = static_cast<std::uint8_t>((color >> 16) & 0xFF);
    return MakeColor32(r, g, b, 255);
}

Color32 WithAlpha(Color32 color, int p_alpha) {
    return (color & 0x00FFFFFFu) | (Color32{ClampAlpha(p_alpha)} << 24);
}

}  // namespace tv
