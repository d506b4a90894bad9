/*
 * Provides an element list whose entries are raw element pointers, the natural name order used to
 * sort it, and a plain list of packed colours. Whether the element list deletes what it drops is
 * fixed at construction by its Ownership, and only Free acts on it. Sorting runs a bottom-up merge
 * sort over the pointer vector with ComparerElementsParNom. That order trims both names, splits
 * off trailing digits, left-pads the shorter digit run with zeros, and compares folded characters
 * through PaddedNameReader without building any padded string.
 */
#include "scene3d/element_lists.h"

#include <algorithm>

#include "foundation/errors.h"
#include "foundation/text_helpers.h"
#include "scene3d/element3d.h"

// ---- t_liste_elements_3d ----

t_liste_elements_3d::~t_liste_elements_3d() {
    // Frees each element through vider, so only an owning list deletes what it still holds.
    vider();
}

void t_liste_elements_3d::Check(int p_indice) const {
    // Valid indices are 0..Count()-1; get_element and RemplacerElementSansDetruire_at_indice raise
    // EListError::OutOfBounds outside them.
    if (p_indice < 0 || p_indice >= Count()) throw EListError::OutOfBounds(p_indice);
}

void t_liste_elements_3d::Free(t_element3D* p_element) const {
    // A reference list never deletes; deleting a null entry does nothing in C++.
    if (f_ownership == Ownership::Owning) delete p_element;
}

std::unique_ptr<t_liste_elements_3d> t_liste_elements_3d::copie(const t_liste_elements_3d& p_liste) {
    auto list = std::make_unique<t_liste_elements_3d>();
    list->copierDepuis(p_liste);
    return list;
}

void t_liste_elements_3d::copierDepuis(const t_liste_elements_3d& p_liste) {
    // Copying a list into itself would free the sources before they are read, so it returns at
    // once.
    if (&p_liste == this) return;
    // All copies are made before the old contents are touched; if a get_copy throws, the copies
    // already made are deleted, the exception is rethrown and the list is left as it was.
    std::vector<t_element3D*> copies;
    copies.reserve(p_liste.f_items.size());
    try {
        for (const t_element3D* e : p_liste.f_items)
            copies.push_back(e != nullptr ? e->get_copy().release() : nullptr);
    } catch (...) {
        for (t_element3D* e : copies) delete e;
        throw;
    }
    // The old entries are freed only once every copy has succeeded; the list keeps its own
    // Ownership mode.
    vider();
    f_items = std::move(copies);
}

void t_liste_elements_3d::vider() {
    // Each pointer leaves the vector before it is freed, so the list never holds a deleted
    // pointer; entries go from last to first.
    while (!f_items.empty()) {
        t_element3D* e = f_items.back();
        f_items.pop_back();
        Free(e);
    }
}

void t_liste_elements_3d::vider_sans_detruire() {
    // The pointers are forgotten without any delete, whatever the ownership.
    f_items.clear();
}

int t_liste_elements_3d::ajouter(t_element3D* p_element) {
    f_items.push_back(p_element);
    // The appended entry is last, so its index is Count() - 1.
    return Count() - 1;
}

void t_liste_elements_3d::retirer(const t_element3D* p_element) {
    // Only the first occurrence is removed, and it is not freed; a null pointer or an absent one
    // changes nothing.
    if (p_element == nullptr) return;
    const auto it = std::find(f_items.begin(), f_items.end(), p_element);
    if (it != f_items.end()) f_items.erase(it);
}

void t_liste_elements_3d::retirer_at_indice(int p_indice) {
    // An index outside the list is ignored rather than raised; the removed entry is not freed.
    if (p_indice < 0 || p_indice >= Count()) return;
    f_items.erase(f_items.begin() + p_indice);
}

void t_liste_elements_3d::inserer(int p_indice, t_element3D* p_element) {
    // On an empty list the index is ignored: inserer(5, e) puts e at index 0.
    if (f_items.empty()) {
        f_items.push_back(p_element);
        return;
    }
    // Count() itself is accepted and appends; with 3 entries the valid indices are 0..3.
    if (p_indice < 0 || p_indice > Count()) throw EListError::OutOfBounds(p_indice);
    f_items.insert(f_items.begin() + p_indice, p_element);
}

void t_liste_elements_3d::inverser() {
    std::reverse(f_items.begin(), f_items.end());
}

void t_liste_elements_3d::RemplacerElementSansDetruire_at_indice(int p_indice, t_element3D* p_newElem) {
    Check(p_indice);
    // The old entry is overwritten without being freed, and the caller keeps it.
    f_items[static_cast<std::size_t>(p_indice)] = p_newElem;
}

t_element3D* t_liste_elements_3d::get_element(int p_indice) const {
    Check(p_indice);
    return f_items[static_cast<std::size_t>(p_indice)];
}

void t_liste_elements_3d::set_element(int p_indice, t_element3D* p_elt) {
    // A negative index raises; any index at or past Count() appends one entry, so set_element(10,
    // e) on a 2-entry list puts e at index 2.
    if (p_indice < 0) throw EListError::OutOfBounds(p_indice);
    if (p_indice >= Count()) {
        f_items.push_back(p_elt);
        return;
    }
    t_element3D*& slot = f_items[static_cast<std::size_t>(p_indice)];
    // The old entry is freed only when it differs from the new one, so setting the same pointer
    // again does not delete it.
    if (slot != p_elt) Free(slot);
    slot = p_elt;
}

void t_liste_elements_3d::transfererFrom(const t_liste_elements_3d& p_source) {
    if (&p_source == this) return;
    // Only the pointer vector is copied. The previous entries are dropped without being freed, and
    // afterwards both lists hold the same elements.
    f_items = p_source.f_items;
}

void t_liste_elements_3d::trierParNom() {
    // The natural order is not transitive for every mix of names (a2 < a10 <
    // a1x < a2), which the standard sorts do not allow; this merge sort only
    // ever reads inside its ranges, whatever the comparison answers.
    const std::size_t n = f_items.size();
    // Scratch buffer of the same size; each pass writes every index 0..n-1 into it.
    std::vector<t_element3D*> merged(n);
    // Run widths go 1, 2, 4 and so on. For n = 5, width 1 merges [0,1], [2,3] and [4]; width 2
    // merges [0..3] with [4] left alone; width 4 merges [0..3] with [4].
    for (std::size_t width = 1; width < n; width *= 2) {
        for (std::size_t start = 0; start < n; start += 2 * width) {
            const std::size_t middle = std::min(start + width, n);
            const std::size_t to = std::min(start + 2 * width, n);
            std::size_t i = start, j = middle, k = start;
            // The right entry is taken only when it compares strictly smaller, so on a tie the
            // left one comes first.
            while (i < middle && j < to)
                merged[k++] =
                    ComparerElementsParNom(f_items[j], f_items[i]) < 0 ? f_items[j++] : f_items[i++];
            while (i < middle) merged[k++] = f_items[i++];
            while (j < to) merged[k++] = f_items[j++];
        }
        // After the swap f_items holds the merged pass, and the old vector becomes the scratch
        // buffer for the next pass.
        f_items.swap(merged);
    }
}

int t_liste_elements_3d::indice(const t_element3D* p_element) const {
    const auto it = std::find(f_items.begin(), f_items.end(), p_element);
    // Gives the index of the first occurrence, or -1 when the pointer is absent.
    return it == f_items.end() ? -1 : static_cast<int>(it - f_items.begin());
}

// ---- Natural name order ----

namespace {

// A name seen as prefix, then `zeros` "0" characters, then the suffix,
// without building the padded text. The suffix is ASCII digits, so no
// character straddles the parts.
struct PaddedName {
    std::string_view prefix;
    std::size_t zeros = 0;
    std::string_view suffixe;
};

// Reads the padded name character by character, folded as names are
// compared elsewhere (tv::SameTextIgnoringCase).
class PaddedNameReader {
public:
    // Only a reference to the name is kept, so the PaddedName must outlive the reader.
    explicit PaddedNameReader(const PaddedName& p_nom) : f_nom(p_nom) {}
    bool AtEnd() const {
        // The reader is at its end only when the prefix, the padding zeros and the suffix are all
        // consumed.
        return f_i >= f_nom.prefix.size() && f_zeros >= f_nom.zeros && f_j >= f_nom.suffixe.size();
    }
    char32_t Next() {
        if (f_i < f_nom.prefix.size()) {
            // ASCII folded here: names are mostly ASCII and sorting is hot.
            const auto c = static_cast<unsigned char>(f_nom.prefix[f_i]);
            // A byte of 0x80 or above goes to tv::NextFoldedCharacter together with f_i instead of
            // being lowered here.
            if (c >= 0x80) return tv::NextFoldedCharacter(f_nom.prefix, f_i);
            ++f_i;
            return static_cast<unsigned char>(tv::LowerAscii(static_cast<char>(c)));
        }
        if (f_zeros < f_nom.zeros) {
            ++f_zeros;
            return U'0';
        }
        // Suffix characters are digits and are returned unfolded.
        return static_cast<unsigned char>(f_nom.suffixe[f_j++]);
    }

private:
    const PaddedName& f_nom;
    std::size_t f_i = 0, f_zeros = 0, f_j = 0;
};

int CompareFolded(const PaddedName& a, const PaddedName& b) {
    PaddedNameReader ra(a), rb(b);
    // Characters are compared in order, and the first difference decides.
    while (!ra.AtEnd() && !rb.AtEnd()) {
        const char32_t ca = ra.Next(), cb = rb.Next();
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (ra.AtEnd() && rb.AtEnd()) return 0;
    // When one name is a prefix of the other, the shorter sorts first: "ab" before "abc".
    return ra.AtEnd() ? -1 : 1;
}

}  // namespace

void DecouperNomSuffixeNumerique(std::string_view p_nom, std::string_view& pv_prefix,
                                 std::string_view& pv_suffix) {
    // Walks back over trailing digits: "part12" splits into "part" and "12", "12" into "" and
    // "12", and "a" into "a" and "".
    std::size_t start = p_nom.size();
    while (start > 0 && p_nom[start - 1] >= '0' && p_nom[start - 1] <= '9') --start;
    pv_prefix = p_nom.substr(0, start);
    pv_suffix = p_nom.substr(start);
}

int CompareNaturalNames(std::string_view p_name1, std::string_view p_name2) {
    const std::string_view name1 = tv::TrimBlanksView(p_name1);
    const std::string_view name2 = tv::TrimBlanksView(p_name2);
    // By default the whole trimmed names are compared with no padding, which covers the case where
    // either name lacks a digit suffix: "a" against "a1" gives -1.
    PaddedName a{name1, 0, {}};
    PaddedName b{name2, 0, {}};
    std::string_view prefix1, suffix1, prefix2, suffix2;
    DecouperNomSuffixeNumerique(name1, prefix1, suffix1);
    DecouperNomSuffixeNumerique(name2, prefix2, suffix2);
    // With "a2" against "a10", a becomes {"a", 1, "2"} and reads as "a02" while b reads as "a10";
    // '0' is less than '1', so the result is -1.
    if (!suffix1.empty() && !suffix2.empty()) {
        a = {prefix1, 0, suffix1};
        b = {prefix2, 0, suffix2};
        if (suffix1.size() < suffix2.size()) a.zeros = suffix2.size() - suffix1.size();
        if (suffix2.size() < suffix1.size()) b.zeros = suffix1.size() - suffix2.size();
    }
    return CompareFolded(a, b);
}

int ComparerElementsParNom(const t_element3D* p_elem1, const t_element3D* p_elem2) {
    if (p_elem1 == nullptr || p_elem2 == nullptr) {
        // Two nulls compare equal, and a single null sorts before any element.
        if (p_elem1 == p_elem2) return 0;
        return p_elem1 == nullptr ? -1 : 1;
    }
    // Elements are ordered by their identificateur text.
    return CompareNaturalNames(p_elem1->identificateur(), p_elem2->identificateur());
}

// ---- t_liste_coul4Byte ----

t_coul4Byte t_liste_coul4Byte::get_element(int p_indice) const {
    // An index outside 0..Count()-1 raises EListError::OutOfBounds.
    if (p_indice < 0 || p_indice >= Count()) throw EListError::OutOfBounds(p_indice);
    return f_items[static_cast<std::size_t>(p_indice)];
}

void t_liste_coul4Byte::set_element(int p_indice, const t_coul4Byte& p_valeur) {
    if (p_indice < 0) throw EListError::OutOfBounds(p_indice);
    // Any index at or past Count() appends one colour rather than growing to that index.
    if (p_indice >= Count())
        f_items.push_back(p_valeur);
    else
        f_items[static_cast<std::size_t>(p_indice)] = p_valeur;
}

void t_liste_coul4Byte::supprime(int p_indice) {
    // An index outside the list is silently ignored.
    if (p_indice < 0 || p_indice >= Count()) return;
    f_items.erase(f_items.begin() + p_indice);
}

int t_liste_coul4Byte::ajouter(const t_coul4Byte& p_coul) {
    f_items.push_back(p_coul);
    // Gives the index of the appended colour.
    return Count() - 1;
}
