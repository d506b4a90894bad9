/*
 * Implements the out-of-line members of the list containers on top of OwnedLists: row access on
 * the integer matrix, reversal, handing lists over, and stream output and input as a count
 * followed by each list in turn.
 */
#include "foundation/nested_lists.h"

#include "foundation/binary_stream.h"

#include <algorithm>

void t_Mat_entiers::AjouteTriplet(std::int32_t p_id1, std::int32_t p_id2, std::int32_t p_id3) {
    Add(std::make_unique<t_liste_entiers>(std::initializer_list<std::int32_t>{p_id1, p_id2, p_id3}));
}

void t_Mat_entiers::SET_valeur(int i_lig, int i_col, std::int32_t p_valeur) {
    t_liste_entiers& row = Get(i_lig);
    row.At(i_col) = p_valeur;
}

int t_Mat_entiers::GET_count(int i_lig) const {
    // With no rows, any i_lig gives 0 without a check; otherwise Get checks the index and throws.
    return lists_.empty() ? 0 : Get(i_lig).Count();
}

t_liste_entiers* t_Mat_entiers::Get_liste(int i_lig) const {
    return lists_.empty() ? nullptr : &Get(i_lig);
}

void t_liste_liste_reels::inverser() {
    std::reverse(lists_.begin(), lists_.end());
}

std::vector<std::unique_ptr<t_liste_indice>> t_liste_liste_indice::viderSansDetruire() {
    std::vector<std::unique_ptr<t_liste_indice>> taken = std::move(lists_);
    // clear puts the moved-from vector into a known empty state.
    lists_.clear();
    return taken;
}

void t_liste_liste_indice::ecrire_sur_stream(tv::Stream& p_stream) const {
    tv::WriteListCount(p_stream, lists_.size());
    for (const auto& l : lists_) l->ecrire_sur_stream(p_stream);
}

void t_liste_liste_indice::Lire_Stream(tv::Stream& p_stream) {
    lists_.clear();
    // Each entry takes at least its own 4-byte count.
    const std::int32_t n = tv::ReadListCount(p_stream, 4);
    // Lists are read into a local vector, so a throw leaves lists_ empty after the clear above; a
    // negative n reserves nothing and reads nothing.
    std::vector<std::unique_ptr<t_liste_indice>> read;
    read.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (std::int32_t i = 0; i < n; ++i) {
        auto list = std::make_unique<t_liste_indice>();
        list->Lire_Stream(p_stream);
        read.push_back(std::move(list));
    }
    lists_ = std::move(read);
}
