#pragma once
// Owning lists of colours: t_liste_Color (32-bit colour values, low byte red,
// then green, then blue) and t_liste_CoulRGB (three-byte RGB records).

#include "foundation/typed_list.h"
#include "foundation/value_types.h"

#include <cstdint>

namespace tv {
class Stream;
}

class t_liste_Color : public tv::TypedList<std::uint32_t> {
public:
    using TypedList::TypedList;

    int ajouter(std::uint32_t p_color) { return Append(p_color); }
    std::uint32_t get_valeur(int p_indice) const { return At(p_indice); }
    std::uint32_t GET_valeur(int p_indice) const { return At(p_indice); }
    void SET_valeur(int p_indice, std::uint32_t p_color) { SetAt(p_indice, p_color); }
    std::uint32_t operator[](int p_indice) const { return At(p_indice); }
    // Always before the index: Count appends, a larger or negative index
    // raises "List index out of bounds (%d)".
    void inserer(int p_indice, std::uint32_t p_color);
    void supprimer_element(int p_indice) { RemoveAt(p_indice); }
    void supprime(int p_indice) { RemoveAt(p_indice); }
    void vider() { Clear(); }
    void transfererFrom(const t_liste_Color& p_source) { CopyFrom(p_source); }
    bool IsIdentique(const t_liste_Color& p_compare) const { return items_ == p_compare.items_; }
};

class t_liste_CoulRGB : public tv::TypedList<t_coulRGB> {
public:
    using TypedList::TypedList;

    int ajouter(const t_coulRGB& p_coul) { return Append(p_coul); }
    t_coulRGB get_valeur(int p_indice) const { return At(p_indice); }
    t_coulRGB GET_valeur(int p_indice) const { return At(p_indice); }
    void SET_valeur(int p_indice, const t_coulRGB& p_coul) { SetAt(p_indice, p_coul); }
    t_coulRGB operator[](int p_indice) const { return At(p_indice); }
    void supprimer_element(int p_indice) { RemoveAt(p_indice); }
    void supprime(int p_indice) { RemoveAt(p_indice); }
    void vider() { Clear(); }

    // Index of the first colour with the same R, G and B; -1 when none.
    int indexCoul(const t_coulRGB& p_coul) const;

    void ecrire_sur_stream(tv::Stream& p_stream) const;
    // Replaces the contents; a negative count reads as an empty list.
    void Lire_Stream(tv::Stream& p_stream);
};
