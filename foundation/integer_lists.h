#pragma once
// Owning lists of 32-bit integers: t_liste_entiers and the index list
// t_liste_indice with its helpers for closed index loops.

#include "foundation/typed_list.h"
#include "foundation/value_types.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace tv {
class Stream;
}

class t_liste_entiers : public tv::TypedList<std::int32_t> {
public:
    using TypedList::TypedList;

    int ajouter(std::int32_t p_valeur) { return Append(p_valeur); }
    std::int32_t get_valeur(int p_indice) const { return At(p_indice); }
    std::int32_t GET_valeur(int p_indice) const { return At(p_indice); }
    void SET_valeur(int p_indice, std::int32_t p_valeur) { SetAt(p_indice, p_valeur); }
    std::int32_t operator[](int p_indice) const { return At(p_indice); }
    void inserer(std::int32_t p_valeur, int p_indice) { InsertAt(p_indice, p_valeur); }
    void supprimer_element(int p_indice) { RemoveAt(p_indice); }
    void supprime(int p_indice) { RemoveAt(p_indice); }
    void vider() { Clear(); }
    void transfererFrom(const t_liste_entiers& p_source) { CopyFrom(p_source); }

    std::int32_t premier() const { return At(0); }
    std::int32_t dernier() const { return At(Count() - 1); }
    void inverser();
    bool IsIdentique(const t_liste_entiers& p_compare) const { return items_ == p_compare.items_; }
    bool existe(std::int32_t p_valeur) const;
    void trier(bool p_ordreCroissant);
    // Values joined by ";", each preceded by "<index>:" when p_withId.
    std::string ToText(bool p_withId) const;

    void ecrire_sur_stream(tv::Stream& p_stream) const;
    // Replaces the contents; a negative count raises "List capacity out of
    // bounds (%d)", a count larger than the stream can hold "Stream read
    // error". On failure the list is left empty.
    void Lire_Stream(tv::Stream& p_stream);

    // Pointer to the stored value, valid until the list is resized.
    ptr_entier GetPtrAtIndice(int p_indice) { return &At(p_indice); }
};

class t_liste_indice : public t_liste_entiers {
public:
    using t_liste_entiers::t_liste_entiers;

    int indice(std::int32_t p_val) const;
    int indiceValInferieure(std::int32_t p_val) const;
    int NombreOccurences(std::int32_t p_val) const;
    int CountValNegUntilIndex(int p_index) const;
    void SupprimerValeur(std::int32_t p_val);
    void trierEtRetirerDoublon();
    void fermer();
    void StartListeFermeAtIndice(int p_indice);
    // One decimal value per line, CR LF line ends; replaces the file whole.
    void EcrireDansFichierTXT(const std::filesystem::path& p_nomFichier) const;
};
