#include "scene3d/element_lists.h"

#include <algorithm>

#include "foundation/errors.h"
#include "foundation/text_helpers.h"
#include "scene3d/element3d.h"

// ---- t_liste_elements_3d ----

t_liste_elements_3d::~t_liste_elements_3d() {
    vider();
}

void t_liste_elements_3d::Check(int p_indice) const {
    if (p_indice < 0 || p_indice >= Count()) throw EListError::OutOfBounds(p_indice);
}

void t_liste_elements_3d::Free(t_element3D* p_element) const {
    if (f_ownership == Ownership::Owning) delete p_element;
}

std::unique_ptr<t_liste_elements_3d> t_liste_elements_3d::copie(const t_liste_elements_3d& p_liste) {
    auto liste = std::make_unique<t_liste_elements_3d>();
    liste->copierDepuis(p_liste);
    return liste;
}

void t_liste_elements_3d::copierDepuis(const t_liste_elements_3d& p_liste) {
    if (&p_liste == this) return;
    std::vector<t_element3D*> copies;
    copies.reserve(p_liste.f_items.size());
    try {
        for (const t_element3D* e : p_liste.f_items)
            copies.push_back(e != nullptr ? e->get_copy().release() : nullptr);
    } catch (...) {
        for (t_element3D* e : copies) delete e;
        throw;
    }
    vider();
    f_items = std::move(copies);
}

void t_liste_elements_3d::vider() {
    while (!f_items.empty()) {
        t_element3D* e = f_items.back();
        f_items.pop_back();
        Free(e);
    }
}

void t_liste_elements_3d::vider_sans_detruire() {
    f_items.clear();
}

int t_liste_elements_3d::ajouter(t_element3D* p_element) {
    f_items.push_back(p_element);
    return Count() - 1;
}

void t_liste_elements_3d::retirer(const t_element3D* p_element) {
    if (p_element == nullptr) return;
    const auto it = std::find(f_items.begin(), f_items.end(), p_element);
    if (it != f_items.end()) f_items.erase(it);
}

void t_liste_elements_3d::retirer_at_indice(int p_indice) {
    if (p_indice < 0 || p_indice >= Count()) return;
    f_items.erase(f_items.begin() + p_indice);
}

void t_liste_elements_3d::inserer(int p_indice, t_element3D* p_element) {
    if (f_items.empty()) {
        f_items.push_back(p_element);
        return;
    }
    if (p_indice < 0 || p_indice > Count()) throw EListError::OutOfBounds(p_indice);
    f_items.insert(f_items.begin() + p_indice, p_element);
}

void t_liste_elements_3d::inverser() {
    std::reverse(f_items.begin(), f_items.end());
}

void t_liste_elements_3d::RemplacerElementSansDetruire_at_indice(int p_indice, t_element3D* p_newElem) {
    Check(p_indice);
    f_items[static_cast<std::size_t>(p_indice)] = p_newElem;
}

t_element3D* t_liste_elements_3d::get_element(int p_indice) const {
    Check(p_indice);
    return f_items[static_cast<std::size_t>(p_indice)];
}

void t_liste_elements_3d::set_element(int p_indice, t_element3D* p_elt) {
    if (p_indice < 0) throw EListError::OutOfBounds(p_indice);
    if (p_indice >= Count()) {
        f_items.push_back(p_elt);
        return;
    }
    t_element3D*& slot = f_items[static_cast<std::size_t>(p_indice)];
    if (slot != p_elt) Free(slot);
    slot = p_elt;
}

void t_liste_elements_3d::transfererFrom(const t_liste_elements_3d& p_source) {
    if (&p_source == this) return;
    f_items = p_source.f_items;
}

void t_liste_elements_3d::trierParNom() {
    // The natural order is not transitive for every mix of names (a2 < a10 <
    // a1x < a2), which the standard sorts do not allow; this merge sort only
    // ever reads inside its ranges, whatever the comparison answers.
    const std::size_t n = f_items.size();
    std::vector<t_element3D*> tampon(n);
    for (std::size_t largeur = 1; largeur < n; largeur *= 2) {
        for (std::size_t debut = 0; debut < n; debut += 2 * largeur) {
            const std::size_t milieu = std::min(debut + largeur, n);
            const std::size_t fin = std::min(debut + 2 * largeur, n);
            std::size_t i = debut, j = milieu, k = debut;
            while (i < milieu && j < fin)
                tampon[k++] =
                    ComparerElementsParNom(f_items[j], f_items[i]) < 0 ? f_items[j++] : f_items[i++];
            while (i < milieu) tampon[k++] = f_items[i++];
            while (j < fin) tampon[k++] = f_items[j++];
        }
        f_items.swap(tampon);
    }
}

int t_liste_elements_3d::indice(const t_element3D* p_element) const {
    const auto it = std::find(f_items.begin(), f_items.end(), p_element);
    return it == f_items.end() ? -1 : static_cast<int>(it - f_items.begin());
}

// ---- Natural name order ----

namespace {

// A name seen as prefix, then `zeros` "0" characters, then the suffix,
// without building the padded text. The suffix is ASCII digits, so no
// character straddles the parts.
struct PaddedName {
    std::string_view prefixe;
    std::size_t zeros = 0;
    std::string_view suffixe;
};

// Reads the padded name character by character, folded as names are
// compared elsewhere (tv::SameTextIgnoringCase).
class PaddedNameReader {
public:
    explicit PaddedNameReader(const PaddedName& p_nom) : f_nom(p_nom) {}
    bool AtEnd() const {
        return f_i >= f_nom.prefixe.size() && f_zeros >= f_nom.zeros && f_j >= f_nom.suffixe.size();
    }
    char32_t Next() {
        if (f_i < f_nom.prefixe.size()) {
            // ASCII folded here: names are mostly ASCII and sorting is hot.
            const auto c = static_cast<unsigned char>(f_nom.prefixe[f_i]);
            if (c >= 0x80) return tv::NextFoldedCharacter(f_nom.prefixe, f_i);
            ++f_i;
            return static_cast<unsigned char>(tv::LowerAscii(static_cast<char>(c)));
        }
        if (f_zeros < f_nom.zeros) {
            ++f_zeros;
            return U'0';
        }
        return static_cast<unsigned char>(f_nom.suffixe[f_j++]);
    }

private:
    const PaddedName& f_nom;
    std::size_t f_i = 0, f_zeros = 0, f_j = 0;
};

int CompareFolded(const PaddedName& a, const PaddedName& b) {
    PaddedNameReader ra(a), rb(b);
    while (!ra.AtEnd() && !rb.AtEnd()) {
        const char32_t ca = ra.Next(), cb = rb.Next();
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (ra.AtEnd() && rb.AtEnd()) return 0;
    return ra.AtEnd() ? -1 : 1;
}

}  // namespace

void DecouperNomSuffixeNumerique(std::string_view p_nom, std::string_view& pv_prefixe,
                                 std::string_view& pv_suffixe) {
    std::size_t debut = p_nom.size();
    while (debut > 0 && p_nom[debut - 1] >= '0' && p_nom[debut - 1] <= '9') --debut;
    pv_prefixe = p_nom.substr(0, debut);
    pv_suffixe = p_nom.substr(debut);
}

int ComparerNomsNaturels(std::string_view p_nom1, std::string_view p_nom2) {
    const std::string_view nom1 = tv::TrimBlanksView(p_nom1);
    const std::string_view nom2 = tv::TrimBlanksView(p_nom2);
    PaddedName a{nom1, 0, {}};
    PaddedName b{nom2, 0, {}};
    std::string_view prefixe1, suffixe1, prefixe2, suffixe2;
    DecouperNomSuffixeNumerique(nom1, prefixe1, suffixe1);
    DecouperNomSuffixeNumerique(nom2, prefixe2, suffixe2);
    if (!suffixe1.empty() && !suffixe2.empty()) {
        a = {prefixe1, 0, suffixe1};
        b = {prefixe2, 0, suffixe2};
        if (suffixe1.size() < suffixe2.size()) a.zeros = suffixe2.size() - suffixe1.size();
        if (suffixe2.size() < suffixe1.size()) b.zeros = suffixe1.size() - suffixe2.size();
    }
    return CompareFolded(a, b);
}

int ComparerElementsParNom(const t_element3D* p_elem1, const t_element3D* p_elem2) {
    if (p_elem1 == nullptr || p_elem2 == nullptr) {
        if (p_elem1 == p_elem2) return 0;
        return p_elem1 == nullptr ? -1 : 1;
    }
    return ComparerNomsNaturels(p_elem1->identificateur(), p_elem2->identificateur());
}

// ---- t_liste_coul4Byte ----

t_coul4Byte t_liste_coul4Byte::get_element(int p_indice) const {
    if (p_indice < 0 || p_indice >= Count()) throw EListError::OutOfBounds(p_indice);
    return f_items[static_cast<std::size_t>(p_indice)];
}

void t_liste_coul4Byte::set_element(int p_indice, const t_coul4Byte& p_valeur) {
    if (p_indice < 0) throw EListError::OutOfBounds(p_indice);
    if (p_indice >= Count())
        f_items.push_back(p_valeur);
    else
        f_items[static_cast<std::size_t>(p_indice)] = p_valeur;
}

void t_liste_coul4Byte::supprime(int p_indice) {
    if (p_indice < 0 || p_indice >= Count()) return;
    f_items.erase(f_items.begin() + p_indice);
}

int t_liste_coul4Byte::ajouter(const t_coul4Byte& p_coul) {
    f_items.push_back(p_coul);
    return Count() - 1;
}
