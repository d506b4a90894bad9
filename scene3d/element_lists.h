#pragma once
// t_liste_elements_3d, the list of elements composites keep as children and
// searches fill, and t_liste_coul4Byte, a list of packed RGBA colours.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/value_types.h"

class t_element3D;

// Whether a list of elements frees what it holds.
enum class Ownership {
    Owning,      // frees its elements on destruction, vider and set_element
    References,  // a list of references (search results): never frees
};

// A list of elements. An owning list frees its elements when it is destroyed,
// emptied with vider, or when set_element replaces one; vider_sans_detruire,
// retirer, retirer_at_indice, RemplacerElementSansDetruire_at_indice and
// transfererFrom hand ownership back to the caller. Entries may be null
// (inserer with null, RemplacerElementSansDetruire_at_indice); every walk
// over a list skips them.
class t_liste_elements_3d {
public:
    explicit t_liste_elements_3d(Ownership p_ownership = Ownership::Owning) : f_ownership(p_ownership) {}
    ~t_liste_elements_3d();
    t_liste_elements_3d(const t_liste_elements_3d&) = delete;
    t_liste_elements_3d& operator=(const t_liste_elements_3d&) = delete;

    // A new owning list holding, in order, a copy of every element of
    // p_liste made by its get_copy (null entries stay null).
    static std::unique_ptr<t_liste_elements_3d> copie(const t_liste_elements_3d& p_liste);
    // Replaces the contents (freed when owning) by copies of p_liste's elements.
    void copierDepuis(const t_liste_elements_3d& p_liste);

    Ownership ownership() const { return f_ownership; }
    int Count() const { return static_cast<int>(f_items.size()); }

    void vider();
    void vider_sans_detruire();
    // Appends; ownership passes to an owning list. Answers the new index.
    int ajouter(t_element3D* p_element);
    void retirer(const t_element3D* p_element);
    void retirer_at_indice(int p_indice);
    // Inserts before the index; on an empty list it appends whatever the
    // index. Otherwise an index outside 0..count raises EListError.
    void inserer(int p_indice, t_element3D* p_element);
    void inverser();
    void RemplacerElementSansDetruire_at_indice(int p_indice, t_element3D* p_newElem);
    t_element3D* get_element(int p_indice) const;
    void set_element(int p_indice, t_element3D* p_elt);
    // Empties the list without freeing, then appends every entry of p_source:
    // both lists hold the same elements; only one may keep ownership.
    void transfererFrom(const t_liste_elements_3d& p_source);
    // Natural name order (ComparerElementsParNom); equal names keep no
    // particular order.
    void trierParNom();
    int indice(const t_element3D* p_element) const;

    auto begin() const { return f_items.begin(); }
    auto end() const { return f_items.end(); }

private:
    void Check(int p_indice) const;
    void Free(t_element3D* p_element) const;

    std::vector<t_element3D*> f_items;
    Ownership f_ownership;
};

// Natural order of two names, without regard to case: names are trimmed,
// split into a prefix and a numeric suffix, and when both have a suffix the
// shorter one is left-padded with "0" before prefix + suffix are compared as
// whole texts; otherwise the trimmed names are compared. -1, 0 or 1.
// Allocates nothing.
int CompareNaturalNames(std::string_view p_name1, std::string_view p_name2);
// The same order on two elements' names (a null entry sorts first).
int ComparerElementsParNom(const t_element3D* p_elem1, const t_element3D* p_elem2);
// Splits a name at the start of its trailing run of decimal digits.
void DecouperNomSuffixeNumerique(std::string_view p_nom, std::string_view& pv_prefix,
                                 std::string_view& pv_suffix);

// Packed RGBA colours.
class t_liste_coul4Byte {
public:
    t_liste_coul4Byte() = default;

    static std::unique_ptr<t_liste_coul4Byte> copie(const t_liste_coul4Byte& p_source) {
        return std::make_unique<t_liste_coul4Byte>(p_source);
    }
    int Count() const { return static_cast<int>(f_items.size()); }
    // Raises EListError outside the list.
    t_coul4Byte get_element(int p_indice) const;
    // An index beyond the last appends one colour; a negative one raises.
    void set_element(int p_indice, const t_coul4Byte& p_valeur);
    // Nothing for an index outside the list.
    void supprime(int p_indice);
    int ajouter(const t_coul4Byte& p_coul);
    void vider() { f_items.clear(); }

private:
    std::vector<t_coul4Byte> f_items;
};
