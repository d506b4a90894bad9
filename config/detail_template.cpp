/*
 * Manages templates and template sets as vectors of owned objects reached by index, with range
 * checks that raise EListError. Copies go deep: a template copies each entry and its choice lists,
 * and a set copies each template. Shared choice lists spread from one reference template:
 * CheckSharedLists calls GetSharedListsFromRef on every other template of the set, which matches
 * lists by trimmed, lower-cased name and copies in the reference's shared ones.
 */
#include "config/detail_template.h"

#include <utility>

#include "config/detail_template_text.h"
#include "foundation/errors.h"
#include "foundation/text_helpers.h"

namespace {

// Valid indices are 0..size-1; with 3 items, both -1 and 3 raise.
template <class T>
void CheckIndex(int index, const std::vector<T>& items) {
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) throw EListError::OutOfBounds(index);
}

// Puts an item at the index and hands back the one it replaces; past the end it appends.
template <class T>
std::unique_ptr<T> SetItem(std::vector<std::unique_ptr<T>>& items, int index, std::unique_ptr<T> item) {
    // Only negative indices raise; any index at or past the end appends, so with 2 items an index
    // of 7 lands at index 2.
    if (index < 0) throw EListError::OutOfBounds(index);
    if (static_cast<std::size_t>(index) >= items.size()) {
        items.push_back(std::move(item));
        return nullptr;
    }
    // The swap leaves the old item in the parameter, which is returned so the caller becomes its
    // owner.
    std::swap(items[static_cast<std::size_t>(index)], item);
    return item;
}

}  // namespace

// ---- t_ListeElemSailProductionDetails

int t_ListeElemSailProductionDetails::ajouter(std::unique_ptr<t_ElemSailProductionDetails> p_elem) {
    items_.push_back(std::move(p_elem));
    return Count() - 1;
}

int t_ListeElemSailProductionDetails::inserer(int p_index,
                                              std::unique_ptr<t_ElemSailProductionDetails> p_elem) {
    // Count itself is allowed and appends at the end.
    if (p_index < 0 || p_index > Count()) throw EListError::OutOfBounds(p_index);
    items_.insert(items_.begin() + p_index, std::move(p_elem));
    return p_index;
}

t_ElemSailProductionDetails& t_ListeElemSailProductionDetails::get_ElemSailProductionDetails(int p_index) {
    CheckIndex(p_index, items_);
    return *items_[static_cast<std::size_t>(p_index)];
}

const t_ElemSailProductionDetails& t_ListeElemSailProductionDetails::get_ElemSailProductionDetails(
    int p_index) const {
    CheckIndex(p_index, items_);
    return *items_[static_cast<std::size_t>(p_index)];
}

std::unique_ptr<t_ElemSailProductionDetails> t_ListeElemSailProductionDetails::set_ElemSailProductionDetails(
    int p_index, std::unique_ptr<t_ElemSailProductionDetails> p_elem) {
    return SetItem(items_, p_index, std::move(p_elem));
}

void t_ListeElemSailProductionDetails::supprimer(int p_index) {
    CheckIndex(p_index, items_);
    // Later entries shift down one place, so indices held past p_index go stale.
    items_.erase(items_.begin() + p_index);
}

void t_ListeElemSailProductionDetails::vider(bool p_viderTout) {
    items_.clear();
    if (p_viderTout) {
        f_ident.clear();
        f_listeComboElems.vider();
    }
}

// Example with 4 entries: MoveUp(3) swaps 3 and 2, while MoveUp(0) has no upper neighbour and does
// nothing.
void t_ListeElemSailProductionDetails::MoveUp(int p_index) {
    if (p_index > 0 && p_index < Count())
        std::swap(items_[static_cast<std::size_t>(p_index)], items_[static_cast<std::size_t>(p_index) - 1]);
}

void t_ListeElemSailProductionDetails::MoveDown(int p_index) {
    // Count()-1 is the last index, which has no lower neighbour; on an empty template the bound is
    // -1 and nothing moves.
    if (p_index >= 0 && p_index < Count() - 1)
        std::swap(items_[static_cast<std::size_t>(p_index)], items_[static_cast<std::size_t>(p_index) + 1]);
}

int t_ListeElemSailProductionDetails::FindIndexElemByID(const std::string& p_ID) const {
    // Linear search; with duplicate identifiers only the first index is found.
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (tv::SameTextIgnoringCase(items_[i]->f_ID, p_ID)) return static_cast<int>(i);
    return -1;
}

int t_ListeElemSailProductionDetails::FindIndexElemByTitle(const std::string& p_Title) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (tv::SameTextIgnoringCase(items_[i]->f_title, p_Title)) return static_cast<int>(i);
    return -1;
}

std::unique_ptr<t_ListeElemSailProductionDetails> t_ListeElemSailProductionDetails::copie(
    const t_ListeElemSailProductionDetails& p_source) {
    // Goes through the copy constructor, hence transfererFrom, so the copy is deep.
    return std::make_unique<t_ListeElemSailProductionDetails>(p_source);
}

void t_ListeElemSailProductionDetails::transfererFrom(const t_ListeElemSailProductionDetails& p_source) {
    if (&p_source == this) return;
    // Entries and choice lists are copied before anything here is cleared, so a copy that throws
    // leaves this template as it was.
    std::vector<std::unique_ptr<t_ElemSailProductionDetails>> copies;
    copies.reserve(p_source.items_.size());
    for (const auto& item : p_source.items_) copies.push_back(t_ElemSailProductionDetails::copie(*item));
    t_listeComboElems lists(p_source.f_listeComboElems);
    vider(true);
    f_ident = p_source.f_ident;
    items_ = std::move(copies);
    f_listeComboElems = std::move(lists);
}

bool t_ListeElemSailProductionDetails::IsListeElemSailProductionDetailsSimilar(
    const t_ListeElemSailProductionDetails& p_ref, bool p_testValues, bool p_testChecked,
    bool p_testOption_Hidden, bool p_testOption_MemeLigne, bool p_testOption_HiddenFromTemplate,
    bool p_testOption_NotPrintedFromTemplate, bool p_testValueFormula, bool p_testConditionFormula,
    bool p_testElemVisibleFromFormula) const {
    // Counts must match first, so the loop can index p_ref's entries by the same position.
    if (f_ident != p_ref.f_ident || Count() != p_ref.Count()) return false;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (!items_[i]->IsElemSailProductionDetailsSimilar(
                *p_ref.items_[i], p_testValues, p_testChecked, p_testOption_Hidden, p_testOption_MemeLigne,
                p_testOption_HiddenFromTemplate, p_testOption_NotPrintedFromTemplate, p_testValueFormula,
                p_testConditionFormula, p_testElemVisibleFromFormula))
            return false;
    }
    // Choice lists are compared only once every entry has matched.
    return f_listeComboElems.IsListeComboElemsSimilar(p_ref.f_listeComboElems);
}

void t_ListeElemSailProductionDetails::GetSharedListsFromRef(
    const t_ListeElemSailProductionDetails& p_templateRef) {
    // Taking from itself would copy each shared list onto itself; the guard skips the whole pass.
    if (&p_templateRef == this) return;
    const t_listeComboElems& refLists = p_templateRef.f_listeComboElems;
    auto findInRef = [&refLists](const std::string& name) -> const t_comboElems* {
        // Example: " Sizes " and "sizes" give the same key; the first reference list with that key
        // wins.
        const std::string key = tv::LowerCaseText(tv::TrimBlanks(name));
        for (int j = 0; j < refLists.Count(); ++j) {
            const t_comboElems& candidate = refLists.get_comboElems(j);
            if (tv::LowerCaseText(tv::TrimBlanks(candidate.f_ComboElemsName)) == key) return &candidate;
        }
        return nullptr;
    };
    // Example: with a shared "A" and a private "B" in the reference, our "a", "B" and "C" become
    // the reference's "A" (shared), "B" and "C" (both not shared), and nothing is appended.
    for (int i = 0; i < f_listeComboElems.Count(); ++i) {
        t_comboElems& ours = f_listeComboElems.get_comboElems(i);
        const t_comboElems* found = findInRef(ours.f_ComboElemsName);
        if (found != nullptr && found->f_SharedList) {
            // The reference's spelling of the name, its choices, file names and pictures replace
            // ours; the pictures stay shared with the reference.
            ours.transfererFrom(*found);
            ours.f_SharedList = true;
        } else {
            // A list absent from the reference, or not shared there, becomes private to this
            // template.
            ours.f_SharedList = false;
        }
    }
    // Missing shared lists are appended in the reference's order. The search also sees lists just
    // appended, so two reference lists with one key add only one copy.
    for (int j = 0; j < refLists.Count(); ++j) {
        const t_comboElems& shared = refLists.get_comboElems(j);
        if (!shared.f_SharedList) continue;
        const std::string key = tv::LowerCaseText(tv::TrimBlanks(shared.f_ComboElemsName));
        bool present = false;
        for (int i = 0; i < f_listeComboElems.Count() && !present; ++i)
            present = tv::LowerCaseText(
                          tv::TrimBlanks(f_listeComboElems.get_comboElems(i).f_ComboElemsName)) == key;
        if (!present) f_listeComboElems.ajouter(t_comboElems::copie(shared));
    }
}

// ---- t_ListeListeElemSailProductionDetails

int t_ListeListeElemSailProductionDetails::ajouter(
    std::unique_ptr<t_ListeElemSailProductionDetails> p_liste) {
    items_.push_back(std::move(p_liste));
    return Count() - 1;
}

t_ListeElemSailProductionDetails& t_ListeListeElemSailProductionDetails::get_ListeElemSailProductionDetails(
    int p_index) {
    CheckIndex(p_index, items_);
    return *items_[static_cast<std::size_t>(p_index)];
}

const t_ListeElemSailProductionDetails&
t_ListeListeElemSailProductionDetails::get_ListeElemSailProductionDetails(int p_index) const {
    CheckIndex(p_index, items_);
    return *items_[static_cast<std::size_t>(p_index)];
}

std::unique_ptr<t_ListeElemSailProductionDetails>
t_ListeListeElemSailProductionDetails::set_ListeElemSailProductionDetails(
    int p_index, std::unique_ptr<t_ListeElemSailProductionDetails> p_liste) {
    return SetItem(items_, p_index, std::move(p_liste));
}

void t_ListeListeElemSailProductionDetails::supprimer(int p_index) {
    CheckIndex(p_index, items_);
    items_.erase(items_.begin() + p_index);
}

void t_ListeListeElemSailProductionDetails::vider() {
    items_.clear();
    // The identifiers go back to -1 along with the templates, so an emptied set carries no author
    // or group.
    f_AuthorID = -1;
    f_GroupID = -1;
}

std::unique_ptr<t_ListeListeElemSailProductionDetails> t_ListeListeElemSailProductionDetails::copie(
    const t_ListeListeElemSailProductionDetails& p_source) {
    return std::make_unique<t_ListeListeElemSailProductionDetails>(p_source);
}

void t_ListeListeElemSailProductionDetails::transfererFrom(
    const t_ListeListeElemSailProductionDetails& p_source) {
    if (&p_source == this) return;
    // Copies are made before clearing, as in the template's transfererFrom.
    std::vector<std::unique_ptr<t_ListeElemSailProductionDetails>> copies;
    copies.reserve(p_source.items_.size());
    for (const auto& item : p_source.items_) copies.push_back(t_ListeElemSailProductionDetails::copie(*item));
    vider();
    f_AuthorID = p_source.f_AuthorID;
    f_GroupID = p_source.f_GroupID;
    items_ = std::move(copies);
}

int t_ListeListeElemSailProductionDetails::GetIdListeFromIdent(const std::string& p_ident) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (tv::SameTextIgnoringCase(items_[i]->f_ident, p_ident)) return static_cast<int>(i);
    return -1;
}

void t_ListeListeElemSailProductionDetails::CheckSharedLists(int p_templateRef) {
    if (p_templateRef < 0 || p_templateRef >= Count()) return;
    // The reference stays valid: the loop changes only the other templates' lists and never adds
    // or removes templates.
    const t_ListeElemSailProductionDetails& ref = *items_[static_cast<std::size_t>(p_templateRef)];
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (static_cast<int>(i) != p_templateRef) items_[i]->GetSharedListsFromRef(ref);
}
