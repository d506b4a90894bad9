/*
 * Stores Booleans as raw bytes in a TypedList, so any non-zero byte counts as true. Truth queries,
 * comparison and text compare truth values rather than bytes. On a stream the list is a 32-bit
 * count followed by one byte per item, written back exactly as held.
 */
#include "foundation/boolean_list.h"

#include "foundation/binary_stream.h"

#include <algorithm>

t_liste_Boolean::t_liste_Boolean(std::initializer_list<bool> values) {
    for (bool v : values) ajouter(v);
}

// An empty list gives false, unlike plain all_of.
bool t_liste_Boolean::AndValue() const {
    return !items_.empty() &&
           std::all_of(items_.begin(), items_.end(), [](std::uint8_t b) { return b != 0; });
}

bool t_liste_Boolean::OrValue() const {
    return std::any_of(items_.begin(), items_.end(), [](std::uint8_t b) { return b != 0; });
}

// The four-iterator form also requires equal lengths; bytes 1 and 2 compare equal as both true.
bool t_liste_Boolean::IsSimilar(const t_liste_Boolean& p_listeCompare) const {
    return std::equal(items_.begin(), items_.end(), p_listeCompare.items_.begin(),
                      p_listeCompare.items_.end(),
                      [](std::uint8_t a, std::uint8_t b) { return (a != 0) == (b != 0); });
}

// Example: {true, false} with ids gives "0:true;1:false"; an empty list gives "".
std::string t_liste_Boolean::ToText(bool p_withId) const {
    std::string text;
    for (int i = 0; i < Count(); ++i) {
        if (i > 0) text += ';';
        if (p_withId) text += std::to_string(i) + ':';
        text += items_[static_cast<std::size_t>(i)] != 0 ? "true" : "false";
    }
    return text;
}

void t_liste_Boolean::ecrire_sur_stream(tv::Stream& p_stream) const {
    tv::WriteListCount(p_stream, items_.size());
    p_stream.WriteBuffer(items_.data(), items_.size());
}

void t_liste_Boolean::Lire_Stream(tv::Stream& p_stream) {
    // Clears first, so any failure below leaves the list empty.
    Clear();
    // With item size 1, a count larger than the remaining bytes raises before the vector is
    // allocated.
    const std::int32_t n = tv::ReadListCount(p_stream, 1);
    if (n < 0) throw tv::ListCapacityError(p_stream, n);
    std::vector<std::uint8_t> read(static_cast<std::size_t>(n));
    p_stream.ReadBuffer(read.data(), read.size());
    items_ = std::move(read);
}
