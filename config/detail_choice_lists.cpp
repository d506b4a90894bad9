/*
 * Holds named lists of choices, each kept as three parallel vectors indexed together: element IDs,
 * picture file names and loaded pictures. The ID vector sets the length, and the other two are
 * padded up to it before each edit or load. t_listeComboElems owns these lists through unique_ptr,
 * checks indices with CheckIndex, which throws EListError::OutOfBounds, and finds a list by name
 * without regard to case. Similarity tests compare names, the shared flag, IDs and file names, but
 * never the loaded pictures.
 */
#include "config/detail_choice_lists.h"

#include <algorithm>

#include "config/detail_template_text.h"
#include "foundation/errors.h"
#include "foundation/text_helpers.h"

namespace {

void CheckIndex(int index, std::size_t count) {
    // The negative test comes before the cast, so -1 is rejected instead of turning into a huge
    // size_t.
    if (index < 0 || static_cast<std::size_t>(index) >= count) throw EListError::OutOfBounds(index);
}

template <class T>
void MoveItem(std::vector<T>& list, std::size_t from, std::size_t to) {
    // The target position counts after removal. Example: A B C D, moving 0 to 2, becomes B C D
    // after the erase and B C A D after the insert. A target of size-1 inserts at the end, which
    // is still valid.
    T item = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(to), std::move(item));
}

}  // namespace

std::unique_ptr<t_comboElems> t_comboElems::copie(const t_comboElems& p_source) {
    return std::make_unique<t_comboElems>(p_source);
}

void t_comboElems::transfererFrom(const t_comboElems& p_source) {
    if (&p_source != this) *this = p_source;
}

void t_comboElems::AjouterElem(const std::string& p_ID, const std::string& p_PictureFilename,
                               tv::DetailPictureRef p_Picture) {
    // Padding first makes the new entry land at the same index in all three vectors.
    PadParallelLists();
    f_ElemIDs.push_back(p_ID);
    f_PictureFilenames.push_back(p_PictureFilename);
    f_Pictures.push_back(std::move(p_Picture));
}

void t_comboElems::SupprimerElem(int p_idElem) {
    CheckIndex(p_idElem, f_ElemIDs.size());
    // The index is checked against the IDs only; padding makes the two other erases valid at that
    // index.
    PadParallelLists();
    const auto at = static_cast<std::ptrdiff_t>(p_idElem);
    f_ElemIDs.erase(f_ElemIDs.begin() + at);
    f_PictureFilenames.erase(f_PictureFilenames.begin() + at);
    f_Pictures.erase(f_Pictures.begin() + at);
}

void t_comboElems::MoveElem(int p_StartPosition, int p_DropPosition) {
    CheckIndex(p_StartPosition, f_ElemIDs.size());
    CheckIndex(p_DropPosition, f_ElemIDs.size());
    PadParallelLists();
    const auto from = static_cast<std::size_t>(p_StartPosition);
    const auto to = static_cast<std::size_t>(p_DropPosition);
    MoveItem(f_ElemIDs, from, to);
    MoveItem(f_PictureFilenames, from, to);
    MoveItem(f_Pictures, from, to);
}

void t_comboElems::ClearPictures() {
    // Keeps the vector's length, whereas ViderPictures removes the entries. PadParallelLists
    // restores the length before the next edit or load.
    for (auto& picture : f_Pictures) picture.reset();
}

void t_comboElems::ViderPictures() {
    f_Pictures.clear();
}

void t_comboElems::LoadPictureFromFiles(int p_idListItem) {
    PadParallelLists();
    // Any index outside the list, such as -1, falls through and reloads every picture.
    if (p_idListItem >= 0 && static_cast<std::size_t>(p_idListItem) < f_ElemIDs.size()) {
        const auto i = static_cast<std::size_t>(p_idListItem);
        f_Pictures[i] = tv::LoadDetailPictureFile(f_PictureFilenames[i]);
        return;
    }
    for (std::size_t i = 0; i < f_ElemIDs.size(); ++i)
        f_Pictures[i] = tv::LoadDetailPictureFile(f_PictureFilenames[i]);
}

bool t_comboElems::IsComboElemsSimilar(const t_comboElems& p_ref) const {
    return f_ComboElemsName == p_ref.f_ComboElemsName && f_SharedList == p_ref.f_SharedList &&
           f_ElemIDs == p_ref.f_ElemIDs && f_PictureFilenames == p_ref.f_PictureFilenames;
}

void t_comboElems::PadParallelLists() {
    if (f_PictureFilenames.size() < f_ElemIDs.size()) f_PictureFilenames.resize(f_ElemIDs.size());
    if (f_Pictures.size() < f_ElemIDs.size()) f_Pictures.resize(f_ElemIDs.size());
}

// ---- t_listeComboElems

int t_listeComboElems::ajouter(std::unique_ptr<t_comboElems> p_item) {
    // Returns the new item's position, for example 0 on an empty list.
    items_.push_back(std::move(p_item));
    return Count() - 1;
}

void t_listeComboElems::supprimer(int p_index) {
    CheckIndex(p_index, items_.size());
    items_.erase(items_.begin() + p_index);
}

t_comboElems& t_listeComboElems::get_comboElems(int p_indice) {
    CheckIndex(p_indice, items_.size());
    return *items_[static_cast<std::size_t>(p_indice)];
}

const t_comboElems& t_listeComboElems::get_comboElems(int p_indice) const {
    CheckIndex(p_indice, items_.size());
    return *items_[static_cast<std::size_t>(p_indice)];
}

std::unique_ptr<t_comboElems> t_listeComboElems::set_comboElems(int p_indice,
                                                                std::unique_ptr<t_comboElems> Value) {
    if (p_indice < 0) throw EListError::OutOfBounds(p_indice);
    // An index at or past the end appends the item at the end, not at that index. Example: with
    // three items, index 10 stores the item at 3 and returns null. Otherwise the old item is
    // swapped out and handed back to the caller.
    if (p_indice >= Count()) {
        items_.push_back(std::move(Value));
        return nullptr;
    }
    std::swap(items_[static_cast<std::size_t>(p_indice)], Value);
    return Value;
}

std::unique_ptr<t_listeComboElems> t_listeComboElems::copie(const t_listeComboElems& p_source) {
    return std::make_unique<t_listeComboElems>(p_source);
}

void t_listeComboElems::transfererFrom(const t_listeComboElems& p_source) {
    if (&p_source == this) return;
    // Copies are built aside and assigned only once all succeed, so an exception while copying
    // leaves items_ unchanged.
    std::vector<std::unique_ptr<t_comboElems>> copies;
    copies.reserve(p_source.items_.size());
    for (const auto& item : p_source.items_) copies.push_back(t_comboElems::copie(*item));
    items_ = std::move(copies);
}

bool t_listeComboElems::IsListeComboElemsSimilar(const t_listeComboElems& p_ref) const {
    if (Count() != p_ref.Count()) return false;
    // Pairs are compared by position, so the same lists in another order are not similar.
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (!items_[i]->IsComboElemsSimilar(*p_ref.items_[i])) return false;
    return true;
}

int t_listeComboElems::GetListIndexFromRef(const std::string& p_ref) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (tv::SameTextIgnoringCase(items_[i]->f_ComboElemsName, p_ref)) return static_cast<int>(i);
    return -1;
}

void t_listeComboElems::FillStringsWithComboNames(std::vector<std::string>& p_Strings) const {
    p_Strings.clear();
    for (const auto& item : items_) p_Strings.push_back(item->f_ComboElemsName);
}

void t_listeComboElems::FillStringsWithComboElems(std::vector<std::string>& p_Strings,
                                                  const std::string& p_ComboElemsName) const {
    p_Strings.clear();
    const int index = GetListIndexFromRef(p_ComboElemsName);
    // An unknown name leaves p_Strings empty.
    if (index >= 0) p_Strings = items_[static_cast<std::size_t>(index)]->f_ElemIDs;
}
