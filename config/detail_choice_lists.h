#pragma once
// Named choice lists of production-detail templates: the choices with a
// picture file name and a picture each, and the list of a template's choice
// lists.

#include <memory>
#include <string>
#include <vector>

#include "config/detail_picture.h"
#include "foundation/stream.h"
#include "foundation/value_types.h"

class t_comboElems {
public:
    std::string f_ComboElemsName;
    // The choices; the two lists below run parallel to it (they may be
    // shorter in lists built elsewhere: a missing entry is an empty name and
    // no picture).
    std::vector<std::string> f_ElemIDs;
    std::vector<std::string> f_PictureFilenames;
    std::vector<tv::DetailPictureRef> f_Pictures;
    // The list is shared by all templates of a set.
    bool f_SharedList = false;

    t_comboElems() = default;
    t_comboElems(const t_comboElems&) = default;
    t_comboElems& operator=(const t_comboElems&) = default;

    static std::unique_ptr<t_comboElems> copie(const t_comboElems& p_source);
    // Name, choices, file names, pictures and the shared flag.
    void transfererFrom(const t_comboElems& p_source);

    void AjouterElem(const std::string& p_ID, const std::string& p_PictureFilename,
                     tv::DetailPictureRef p_Picture);
    // Removes one choice from the three lists; EListError outside the choices.
    void SupprimerElem(int p_idElem);
    // Takes the choice out at p_StartPosition and puts it back at
    // p_DropPosition, in the three lists; EListError outside the choices.
    void MoveElem(int p_StartPosition, int p_DropPosition);

    // Every picture dropped, the lists keep their length.
    void ClearPictures();
    // Every picture dropped and the picture list emptied.
    void ViderPictures();
    // Reloads the picture of one choice from its file name, or of every
    // choice when the index is out of range.
    void LoadPictureFromFiles(int p_idListItem);

    // Same name and shared flag, same choices and file names in order
    // (exact); pictures are not compared.
    bool IsComboElemsSimilar(const t_comboElems& p_ref) const;

private:
    // Brings the file-name and picture lists to the length of the choices.
    void PadParallelLists();
};

class t_listeComboElems {
public:
    t_listeComboElems() = default;
    t_listeComboElems(const t_listeComboElems& p_source) { transfererFrom(p_source); }
    t_listeComboElems& operator=(const t_listeComboElems& p_source) {
        transfererFrom(p_source);
        return *this;
    }
    t_listeComboElems(t_listeComboElems&&) noexcept = default;
    t_listeComboElems& operator=(t_listeComboElems&&) noexcept = default;

    int Count() const { return static_cast<int>(items_.size()); }

    // Takes the list over; returns its index.
    int ajouter(std::unique_ptr<t_comboElems> p_item);
    void supprimer(int p_index);
    void vider() { items_.clear(); }
    t_comboElems& get_comboElems(int p_indice);
    const t_comboElems& get_comboElems(int p_indice) const;
    // Puts the list at the index and hands back the one it replaces; an index
    // at or past the end appends (and hands back nothing).
    std::unique_ptr<t_comboElems> set_comboElems(int p_indice, std::unique_ptr<t_comboElems> Value);

    static std::unique_ptr<t_listeComboElems> copie(const t_listeComboElems& p_source);
    void transfererFrom(const t_listeComboElems& p_source);

    bool IsListeComboElemsSimilar(const t_listeComboElems& p_ref) const;
    // Index of the first list named p_ref without regard to case, -1 when none.
    int GetListIndexFromRef(const std::string& p_ref) const;
    void FillStringsWithComboNames(std::vector<std::string>& p_Strings) const;
    void FillStringsWithComboElems(std::vector<std::string>& p_Strings,
                                   const std::string& p_ComboElemsName) const;

    // Appends the lists read (see detail_template_stream.h).
    void LoadFromStream(tv::Stream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                        const tv::PictureLimits& p_limits = {});
    void ecrire_sur_stream(tv::Stream& p_stream, const t_chaine8& p_version, t_ReelTypeEnum p_reelType,
                           bool p_savePicture) const;

private:
    std::vector<std::unique_ptr<t_comboElems>> items_;
};
