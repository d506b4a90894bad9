#pragma once
// Plain lists of 4-, 5- and 7-real vectors and of 4 x 4 matrices (the rig
// model keeps its series in them). Values are stored contiguously and every
// access is checked; none of these lists has an invalidation hook.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/errors.h"
#include "foundation/value_types.h"

namespace tv {

// The storage and checked accessors shared by the series lists.
template <class T>
class CheckedValueList {
public:
    std::int32_t Count() const { return static_cast<std::int32_t>(f_valeurs.size()); }
    const std::vector<T>& valeurs() const { return f_valeurs; }

    T get_element(std::int32_t p_indice) const {
        verifier_indice(p_indice);
        return f_valeurs[static_cast<std::size_t>(p_indice)];
    }
    T operator[](std::int32_t p_indice) const { return get_element(p_indice); }
    // An index above Count-1 appends; a negative one raises the list error.
    void set_element(std::int32_t p_indice, const T& p_valeur) {
        if (p_indice < 0) throw EListError::OutOfBounds(p_indice);
        if (p_indice >= Count())
            f_valeurs.push_back(p_valeur);
        else
            f_valeurs[static_cast<std::size_t>(p_indice)] = p_valeur;
    }
    void ajouter(const T& p_valeur) { f_valeurs.push_back(p_valeur); }
    // Inserts before the index; an index above Count-1 appends.
    void inserer(const T& p_valeur, std::int32_t p_indice) {
        if (p_indice < 0) throw EListError::OutOfBounds(p_indice);
        if (p_indice >= Count())
            f_valeurs.push_back(p_valeur);
        else
            f_valeurs.insert(f_valeurs.begin() + p_indice, p_valeur);
    }
    void supprimer_element(std::int32_t p_indice) {
        verifier_indice(p_indice);
        f_valeurs.erase(f_valeurs.begin() + p_indice);
    }
    void vider() { f_valeurs.clear(); }

protected:
    CheckedValueList() = default;
    CheckedValueList(const CheckedValueList&) = default;
    CheckedValueList& operator=(const CheckedValueList&) = delete;
    ~CheckedValueList() = default;

    void copy_values(const CheckedValueList& p_source) {
        if (&p_source == this) return;
        f_valeurs.assign(p_source.f_valeurs.begin(), p_source.f_valeurs.end());
    }
    void verifier_indice(std::int32_t p_indice) const {
        if (p_indice < 0 || p_indice >= Count()) throw EListError::OutOfBounds(p_indice);
    }

    std::vector<T> f_valeurs;
};

}  // namespace tv

class t_liste_vect4 : public tv::CheckedValueList<t_vect4> {
public:
    t_liste_vect4() = default;
    t_liste_vect4(const t_liste_vect4& p_source) = default;  // copie
    virtual ~t_liste_vect4() = default;
    virtual void transfererFrom(const t_liste_vect4& p_source) { copy_values(p_source); }
    // Ascending by component 0 (the order of equal values is not promised).
    void trier_Indice0();
};

class t_liste_vect5 : public tv::CheckedValueList<t_vect5> {
public:
    t_liste_vect5() = default;
    t_liste_vect5(const t_liste_vect5& p_source) = default;  // copie
    virtual ~t_liste_vect5() = default;
    virtual void transfererFrom(const t_liste_vect5& p_source) { copy_values(p_source); }
};

class t_liste_vect7 : public tv::CheckedValueList<t_vect7> {
public:
    t_liste_vect7() = default;
    t_liste_vect7(const t_liste_vect7& p_source) = default;  // copie
    virtual ~t_liste_vect7() = default;
    virtual void transfererFrom(const t_liste_vect7& p_source) { copy_values(p_source); }
    // "(v0;...;v6)" with six decimals per entry, entries joined by CR LF or
    // ";", each preceded by "index:" when p_withId.
    std::string ToText(bool p_withId, bool p_withLineReturn) const;
};

class t_liste_mat44 : public tv::CheckedValueList<t_mat44> {
public:
    t_liste_mat44() = default;
    t_liste_mat44(const t_liste_mat44& p_source) = default;  // copie
    void transfererFrom(const t_liste_mat44& p_source) { copy_values(p_source); }
};
