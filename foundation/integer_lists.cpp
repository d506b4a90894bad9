/*
 * Implements the integer list's searching, sorting, text and stream helpers, and the index list's
 * operations, some of which treat the list as a closed loop whose last item repeats the first.
 */
#include "foundation/integer_lists.h"

#include "foundation/binary_stream.h"
#include "foundation/list_text_output.h"

#include <algorithm>

void t_liste_entiers::inverser() {
    std::reverse(items_.begin(), items_.end());
}

bool t_liste_entiers::existe(std::int32_t p_valeur) const {
    return std::find(items_.begin(), items_.end(), p_valeur) != items_.end();
}

void t_liste_entiers::trier(bool p_ordreCroissant) {
    if (p_ordreCroissant) {
        std::sort(items_.begin(), items_.end());
    } else {
        std::sort(items_.begin(), items_.end(), std::greater<>());
    }
}

// For example, {5, 7} gives "0:5;1:7" with ids and "5;7" without.
std::string t_liste_entiers::ToText(bool p_withId) const {
    std::string text;
    for (int i = 0; i < Count(); ++i) {
        if (i > 0) text += ';';
        if (p_withId) text += std::to_string(i) + ':';
        text += std::to_string(items_[static_cast<std::size_t>(i)]);
    }
    return text;
}

void t_liste_entiers::ecrire_sur_stream(tv::Stream& p_stream) const {
    tv::WriteListCount(p_stream, items_.size());
    for (std::int32_t v : items_) ecrire_entier_stream(p_stream, v);
}

// The list is cleared before reading. The values go into a local vector and reach items_ only once
// all are read, so a failed read leaves the list empty.
void t_liste_entiers::Lire_Stream(tv::Stream& p_stream) {
    Clear();
    // The 4 passed to ReadListCount is the byte size of one value.
    const std::int32_t n = tv::ReadListCount(p_stream, 4);
    if (n < 0) throw tv::ListCapacityError(p_stream, n);
    std::vector<std::int32_t> read;
    read.reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) read.push_back(lire_entier_stream(p_stream));
    items_ = std::move(read);
}

int t_liste_indice::indice(std::int32_t p_val) const {
    const auto it = std::find(items_.begin(), items_.end(), p_val);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

// Index of the last item of the leading run not greater than p_val, meant for ascending lists. For
// example, {1, 3, 5} with 4 gives 1, and a first item greater than p_val gives -1.
int t_liste_indice::indiceValInferieure(std::int32_t p_val) const {
    int result = -1;
    for (int i = 0; i < Count(); ++i) {
        if (items_[static_cast<std::size_t>(i)] > p_val) break;
        result = i;
    }
    return result;
}

int t_liste_indice::NombreOccurences(std::int32_t p_val) const {
    return static_cast<int>(std::count(items_.begin(), items_.end(), p_val));
}

// Counts negative values at positions 0 through p_index, clamped to the last item.
int t_liste_indice::CountValNegUntilIndex(int p_index) const {
    if (p_index < 0 || items_.empty()) return 0;
    const int last = std::min(p_index, Count() - 1);
    return static_cast<int>(
        std::count_if(items_.begin(), items_.begin() + last + 1, [](std::int32_t v) { return v < 0; }));
}

void t_liste_indice::SupprimerValeur(std::int32_t p_val) {
    items_.erase(std::remove(items_.begin(), items_.end(), p_val), items_.end());
}

void t_liste_indice::trierEtRetirerDoublon() {
    std::sort(items_.begin(), items_.end());
    // std::unique drops only adjacent repeats, which is why the sort comes first.
    items_.erase(std::unique(items_.begin(), items_.end()), items_.end());
}

void t_liste_indice::fermer() {
    // A single item or an empty list is left open.
    if (Count() > 1) items_.push_back(items_.front());
}

// Expects a closed list. The closing copy is removed, the items are rotated so p_indice comes
// first, and the list is closed again. For example, {1, 2, 3, 1} at 1 gives {2, 3, 1, 2}. The last
// index is rejected because it is the closing copy.
void t_liste_indice::StartListeFermeAtIndice(int p_indice) {
    if (p_indice < 0 || p_indice >= Count() - 1) return;
    items_.pop_back();
    std::rotate(items_.begin(), items_.begin() + p_indice, items_.end());
    fermer();
}

void t_liste_indice::EcrireDansFichierTXT(const std::filesystem::path& p_nomFichier) const {
    std::string text;
    for (std::int32_t v : items_) text += std::to_string(v) + "\r\n";
    tv::ReplaceFileWith(p_nomFichier, text);
}
