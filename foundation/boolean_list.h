#pragma once
// t_liste_Boolean: an owning list of one-byte Booleans. The byte read from a
// stream is kept as read (any non-zero byte is true) so that a list read and
// written again is byte-identical.

#include "foundation/typed_list.h"

#include <cstdint>
#include <string>

namespace tv {
class Stream;
}

class t_liste_Boolean : public tv::TypedList<std::uint8_t> {
public:
    t_liste_Boolean() = default;
    t_liste_Boolean(std::initializer_list<bool> values);

    void ajouter(bool p_valeur) { Append(p_valeur ? 1 : 0); }
    bool get_valeur(int p_indice) const { return At(p_indice) != 0; }
    bool GET_valeur(int p_indice) const { return get_valeur(p_indice); }
    void SET_valeur(int p_indice, bool p_valeur) { SetAt(p_indice, p_valeur ? 1 : 0); }
    bool operator[](int p_indice) const { return get_valeur(p_indice); }
    void inserer(bool p_valeur, int p_indice) { InsertAt(p_indice, p_valeur ? 1 : 0); }
    void supprimer_element(int p_indice) { RemoveAt(p_indice); }
    void supprime(int p_indice) { RemoveAt(p_indice); }
    void vider() { Clear(); }
    void transfererFrom(const t_liste_Boolean& p_source) { CopyFrom(p_source); }

    bool AndValue() const;
    bool OrValue() const;
    // Same count and the same truth values in the same order.
    bool IsSimilar(const t_liste_Boolean& p_listeCompare) const;
    // "true" / "false" joined by ";", each preceded by "<index>:" when p_withId.
    std::string ToText(bool p_withId) const;

    void ecrire_sur_stream(tv::Stream& p_stream) const;
    void Lire_Stream(tv::Stream& p_stream);
};
