#pragma once
// Containers whose entries are whole lists: the ragged integer matrix
// t_Mat_entiers (rows are integer lists), t_liste_liste_reels and
// t_liste_liste_indice. They own their lists: a list handed in is taken over,
// and every access is checked ("List index out of bounds (%d)").

#include "foundation/integer_lists.h"
#include "foundation/real_list.h"

#include <memory>
#include <vector>

namespace tv {
class Stream;

// Checked owning vector of lists shared by the three containers.
template <typename L>
class OwnedLists {
public:
    OwnedLists() = default;
    OwnedLists(const OwnedLists& source) { CopyFrom(source); }
    OwnedLists& operator=(const OwnedLists& source) {
        if (this != &source) CopyFrom(source);
        return *this;
    }
    OwnedLists(OwnedLists&&) noexcept = default;
    OwnedLists& operator=(OwnedLists&&) noexcept = default;
    ~OwnedLists() = default;

    int Count() const { return static_cast<int>(lists_.size()); }

protected:
    void Check(int index) const {
        if (index < 0 || index >= Count()) throw EListError::OutOfBounds(index);
    }
    L& Get(int index) const {
        Check(index);
        return *lists_[static_cast<std::size_t>(index)];
    }
    int Add(std::unique_ptr<L> list) {
        if (!list) list = std::make_unique<L>();
        lists_.push_back(std::move(list));
        return Count() - 1;
    }
    // Below Count replaces and hands back the list it held; otherwise appends.
    std::unique_ptr<L> Replace(int index, std::unique_ptr<L> list) {
        if (index < 0) throw EListError::OutOfBounds(index);
        if (!list) list = std::make_unique<L>();
        if (index >= Count()) {
            lists_.push_back(std::move(list));
            return nullptr;
        }
        std::swap(lists_[static_cast<std::size_t>(index)], list);
        return list;
    }
    void Remove(int index) {
        Check(index);
        lists_.erase(lists_.begin() + index);
    }
    void CopyFrom(const OwnedLists& source) {
        std::vector<std::unique_ptr<L>> copies;
        copies.reserve(source.lists_.size());
        for (const auto& l : source.lists_) copies.push_back(std::make_unique<L>(*l));
        lists_ = std::move(copies);
    }
    std::vector<std::unique_ptr<L>> lists_;
};

}  // namespace tv

class t_Mat_entiers : public tv::OwnedLists<t_liste_entiers> {
public:
    int Ajouter_liste(std::unique_ptr<t_liste_entiers> p_liste) { return Add(std::move(p_liste)); }
    void AjouteTriplet(std::int32_t p_id1, std::int32_t p_id2, std::int32_t p_id3);
    std::int32_t GET_valeur(int i_lig, int i_col) const { return Get(i_lig).get_valeur(i_col); }
    // Overwrites an existing value; never appends.
    void SET_valeur(int i_lig, int i_col, std::int32_t p_valeur);
    // Values in row i_lig; 0 when the matrix has no rows.
    int GET_count(int i_lig) const;
    // The row itself (the matrix keeps it); null when the matrix has no rows.
    t_liste_entiers* Get_liste(int i_lig) const;
    ptr_entier GetPtrAtIndice(int i_lig, int i_col) { return Get(i_lig).GetPtrAtIndice(i_col); }
    void supprimerLigne(int i_lig) { Remove(i_lig); }
    void TransfererFrom(const t_Mat_entiers& p_source) { CopyFrom(p_source); }
    void vider() { lists_.clear(); }
};

class t_liste_liste_reels : public tv::OwnedLists<t_liste_reels> {
public:
    int ajouter(std::unique_ptr<t_liste_reels> p_liste) { return Add(std::move(p_liste)); }
    t_liste_reels& get_liste_reels(int p_indice) const { return Get(p_indice); }
    // Below Count the entry is replaced and the list it held handed back to
    // the caller (never freed here); a larger index appends and gives null.
    std::unique_ptr<t_liste_reels> set_liste_reels(int p_indice, std::unique_ptr<t_liste_reels> Value) {
        return Replace(p_indice, std::move(Value));
    }
    void inverser();
    void supprimer(int p_index) { Remove(p_index); }
    void transfererFrom(const t_liste_liste_reels& p_source) { CopyFrom(p_source); }
    void vider() { lists_.clear(); }
};

class t_liste_liste_indice : public tv::OwnedLists<t_liste_indice> {
public:
    int ajouter(std::unique_ptr<t_liste_indice> p_liste) { return Add(std::move(p_liste)); }
    t_liste_indice& get_liste(int p_indice) const { return Get(p_indice); }
    // As t_liste_liste_reels::set_liste_reels.
    std::unique_ptr<t_liste_indice> Set_liste(int p_indice, std::unique_ptr<t_liste_indice> p_liste) {
        return Replace(p_indice, std::move(p_liste));
    }
    void supprimer_liste(int p_indice) { Remove(p_indice); }
    void transfererFrom(const t_liste_liste_indice& p_source) { CopyFrom(p_source); }
    void vider() { lists_.clear(); }
    // Empties the container and hands the lists over to the caller.
    std::vector<std::unique_ptr<t_liste_indice>> viderSansDetruire();

    void ecrire_sur_stream(tv::Stream& p_stream) const;
    // Replaces the contents; a negative count reads as empty, a negative
    // inner count raises "List capacity out of bounds (%d)". On failure the
    // container is left empty.
    void Lire_Stream(tv::Stream& p_stream);
};
