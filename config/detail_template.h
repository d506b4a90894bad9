#pragma once
// Production-detail templates: a template is a named list of entries with
// its own choice lists; a template set groups templates with the identifiers
// of their author and the author's group, and is what a template file holds.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/detail_choice_lists.h"
#include "config/detail_entry.h"

class t_ListeElemSailProductionDetails {
public:
    std::string f_ident;
    t_listeComboElems f_listeComboElems;

    t_ListeElemSailProductionDetails() = default;
    t_ListeElemSailProductionDetails(const t_ListeElemSailProductionDetails& p_source) {
        transfererFrom(p_source);
    }
    t_ListeElemSailProductionDetails& operator=(const t_ListeElemSailProductionDetails& p_source) {
        transfererFrom(p_source);
        return *this;
    }

    int Count() const { return static_cast<int>(items_.size()); }

    // Appends, returns the index.
    int ajouter(std::unique_ptr<t_ElemSailProductionDetails> p_elem);
    // Inserts before p_index (0..Count), returns p_index.
    int inserer(int p_index, std::unique_ptr<t_ElemSailProductionDetails> p_elem);
    t_ElemSailProductionDetails& get_ElemSailProductionDetails(int p_index);
    const t_ElemSailProductionDetails& get_ElemSailProductionDetails(int p_index) const;
    // Puts the entry at the index and hands back the one it replaces; an index
    // at or past the end appends (and hands back nothing).
    std::unique_ptr<t_ElemSailProductionDetails> set_ElemSailProductionDetails(
        int p_index, std::unique_ptr<t_ElemSailProductionDetails> p_elem);
    void supprimer(int p_index);
    // Frees every entry; with p_viderTout also empties f_ident and the choice lists.
    void vider(bool p_viderTout);

    // Swap with the neighbour; indices without one do nothing.
    void MoveUp(int p_index);
    void MoveDown(int p_index);

    // Index of the first entry whose identifier (title) matches without
    // regard to case, -1 when none.
    int FindIndexElemByID(const std::string& p_ID) const;
    int FindIndexElemByTitle(const std::string& p_Title) const;

    static std::unique_ptr<t_ListeElemSailProductionDetails> copie(
        const t_ListeElemSailProductionDetails& p_source);
    // Empties itself completely, then copies the name, the entries and the choice lists.
    void transfererFrom(const t_ListeElemSailProductionDetails& p_source);

    // Same name (exact), same count, every entry similar in order with the
    // same flags, and similar choice lists.
    bool IsListeElemSailProductionDetailsSimilar(const t_ListeElemSailProductionDetails& p_ref,
                                                 bool p_testValues, bool p_testChecked,
                                                 bool p_testOption_Hidden, bool p_testOption_MemeLigne,
                                                 bool p_testOption_HiddenFromTemplate,
                                                 bool p_testOption_NotPrintedFromTemplate,
                                                 bool p_testValueFormula, bool p_testConditionFormula,
                                                 bool p_testElemVisibleFromFormula) const;

    // Takes the shared choice lists from the reference template: a list of
    // the same name (lower-cased and trimmed) that the reference shares
    // replaces ours and is flagged shared, every other list of ours is
    // flagged not shared, and shared lists we lack are appended.
    void GetSharedListsFromRef(const t_ListeElemSailProductionDetails& p_templateRef);

    static std::unique_ptr<t_ListeElemSailProductionDetails> LSPD_LoadFromStream(
        tv::Stream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
        const tv::PictureLimits& p_limits = {});
    void LSPD_ecrire_sur_stream(tv::Stream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                                bool p_savePictures) const;

private:
    std::vector<std::unique_ptr<t_ElemSailProductionDetails>> items_;
};

class t_ListeListeElemSailProductionDetails {
public:
    // -1 = none.
    std::int64_t f_AuthorID = -1;
    std::int32_t f_GroupID = -1;

    t_ListeListeElemSailProductionDetails() = default;
    t_ListeListeElemSailProductionDetails(const t_ListeListeElemSailProductionDetails& p_source) {
        transfererFrom(p_source);
    }
    t_ListeListeElemSailProductionDetails& operator=(const t_ListeListeElemSailProductionDetails& p_source) {
        transfererFrom(p_source);
        return *this;
    }

    int Count() const { return static_cast<int>(items_.size()); }

    int ajouter(std::unique_ptr<t_ListeElemSailProductionDetails> p_liste);
    t_ListeElemSailProductionDetails& get_ListeElemSailProductionDetails(int p_index);
    const t_ListeElemSailProductionDetails& get_ListeElemSailProductionDetails(int p_index) const;
    // As set_ElemSailProductionDetails: the replaced template is handed back.
    std::unique_ptr<t_ListeElemSailProductionDetails> set_ListeElemSailProductionDetails(
        int p_index, std::unique_ptr<t_ListeElemSailProductionDetails> p_liste);
    void supprimer(int p_index);
    // Frees every template; both identifiers back to -1.
    void vider();

    static std::unique_ptr<t_ListeListeElemSailProductionDetails> copie(
        const t_ListeListeElemSailProductionDetails& p_source);
    void transfererFrom(const t_ListeListeElemSailProductionDetails& p_source);

    // Index of the first template named p_ident without regard to case, -1 when none.
    int GetIdListeFromIdent(const std::string& p_ident) const;
    // Every other template takes its shared lists from the template at
    // p_templateRef; an invalid index does nothing.
    void CheckSharedLists(int p_templateRef);

    // Reads a whole set, replacing this one; see detail_template_stream.h.
    std::string LLSPD_lire_from_stream(tv::Stream& p_stream, bool p_trierParOrdreAlphabetique,
                                       const tv::PictureLimits& p_limits = {});
    // Stores the two identifiers in the set, then writes it.
    void LLSPD_ecrire_sur_stream(tv::Stream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                                 bool p_savePictures, std::int64_t p_AuthorID, std::int32_t p_GroupID);

private:
    std::vector<std::unique_ptr<t_ListeElemSailProductionDetails>> items_;
};
