#pragma once
// t_outilMesureList: an owning list of measurement tools or stripe profiles,
// with the colours and label style its tools are drawn with.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/value_types.h"
#include "picking/measurement_tool.h"

class t_outilMesureList {
public:
    t_outilMesureList() = default;
    t_outilMesureList(const t_outilMesureList&) = delete;
    t_outilMesureList& operator=(const t_outilMesureList&) = delete;

    t_coulRGB f_couleurOutilMesure = CreerCoulRGB(0, 0, 0);
    t_coulRGB f_couleurProfileNonSelectionneSansNom = CreerCoulRGB(19, 133, 53);
    t_coulRGB f_couleurProfileNonSelectionneAvecNom = CreerCoulRGB(0, 0, 255);
    t_coulRGB f_couleurProfileNonSelectionneAvecErreurAutoTilt = CreerCoulRGB(237, 28, 36);
    t_coulRGB f_couleurProfileSelectionneAvecErreurAutoTilt = CreerCoulRGB(255, 127, 39);
    t_coulRGB f_couleurProfileSelectionneStd = CreerCoulRGB(0, 194, 240);
    bool f_labelBackgroundTransparent = true;

    std::int32_t Count() const { return static_cast<std::int32_t>(f_outils.size()); }
    // The tool, or null when the index is outside the list.
    t_outilMesure* get_outilMesure(std::int32_t p_index) const;
    t_outilMesure* operator[](std::int32_t p_index) const { return get_outilMesure(p_index); }
    // An index outside the list appends; otherwise the entry is replaced and
    // the tool it held is freed.
    void set_outilMesure(std::int32_t p_index, std::unique_ptr<t_outilMesure> p_value);

    t_outilMesure& ajouter(std::unique_ptr<t_outilMesure> p_outil);
    // An invalid index does nothing.
    void supprimer(std::int32_t p_index);
    void vider();
    void TransfererFrom(const t_outilMesureList& p_source);
    bool IsSimilar(const t_outilMesureList& p_listeOutils, bool p_testValeursEtNomsValeurs) const;
    // By height, lowest first; equal heights keep their order.
    void trierProfilesBottomToTop();
    // Returns the tool's new index (p_index when nothing moved).
    std::int32_t MoveOutilInList(bool p_MoveUp, std::int32_t p_index);
    void Swap(t_outilMesureList& p_other) noexcept;

    // The tool list block of the study file (same rules as the tool block).
    void loadFromStringList(const t_liste_lignes& p_stringlist, std::int32_t& p_pos,
                            const std::string& p_version);
    void loadFromStringList(tv::StudyLineCursor& p_lines);
    void SaveToStringList(t_liste_lignes& p_stringlist, const std::string& p_version) const;
    void SaveToLines(tv::StudyLineSink& p_lines, const std::string& p_version) const;

private:
    std::vector<std::unique_ptr<t_outilMesure>> f_outils;
};

// 1 when the first height is greater, -1 when smaller, 0 when equal.
int CompareProfilesByHeight(const t_outilMesure& p_a, const t_outilMesure& p_b);
