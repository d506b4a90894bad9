/*
 * Implements the colour lists' insertion, search and stream format: a 32-bit count followed by
 * three bytes per RGB colour, R then G then B, with no padding.
 */
#include "foundation/colour_lists.h"

#include "foundation/binary_stream.h"

#include <algorithm>

void t_liste_Color::inserer(int p_indice, std::uint32_t p_color) {
    // Count itself is allowed, so inserting there appends.
    if (p_indice < 0 || p_indice > Count()) throw EListError::OutOfBounds(p_indice);
    items_.insert(items_.begin() + p_indice, p_color);
}

int t_liste_CoulRGB::indexCoul(const t_coulRGB& p_coul) const {
    const auto it = std::find(items_.begin(), items_.end(), p_coul);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void t_liste_CoulRGB::ecrire_sur_stream(tv::Stream& p_stream) const {
    tv::WriteListCount(p_stream, items_.size());
    for (const t_coulRGB& c : items_) {
        const std::uint8_t bytes[3] = {c.R, c.G, c.B};
        p_stream.WriteBuffer(bytes, 3);
    }
}

void t_liste_CoulRGB::Lire_Stream(tv::Stream& p_stream) {
    Clear();
    // With an item size of 3, a count needing more bytes than remain raises before anything is
    // read.
    const std::int32_t n = tv::ReadListCount(p_stream, 3);
    std::vector<t_coulRGB> read;
    // A negative count reserves nothing and skips the loop, so it reads as an empty list.
    read.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (std::int32_t i = 0; i < n; ++i) {
        std::uint8_t bytes[3];
        p_stream.ReadBuffer(bytes, 3);
        read.push_back({bytes[0], bytes[1], bytes[2]});
    }
    items_ = std::move(read);
}
