#pragma once
// t_outilMesure: one thing placed on the photograph to be measured. A
// measurer (type 0) compares a measure polyline with a reference polyline; a
// stripe profile (type 1) is the polyline picked along a draft stripe, through
// which a section spline is fitted. MajOutils recomputes the value list the
// display, lists and exports read.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/boolean_list.h"
#include "foundation/liste_vect2.h"
#include "foundation/real_list.h"
#include "foundation/text_streams.h"
#include "foundation/value_types.h"
#include "geometry/polygon_2d.h"
#include "geometry/polygon_3d.h"
#include "geometry/spline.h"

namespace tv {
class StudyLineCursor;
class StudyLineSink;
}  // namespace tv

// Inputs of the 2D analysis that come from the study and the picture rather
// than from the tool itself.
struct t_AnalyseOutilEntrees {
    t_vect2 dirTwistRef{1.0f, 0.0f};  // chord direction of the twist reference
    float twistRefValueDeg = 0.0f;    // twist given by the user to that reference
    bool isStarboardTack = true;
    bool isViewPointFromDeck = true;
};

// 1 gives the natural spline with free ends, every other mode the polar spline.
std::unique_ptr<t_Spline> CreateSplineForMode(std::int32_t p_splineMode);
std::string GetSplineModeName(std::int32_t p_splineMode);
// Empties the spline and fills it with the polygon's points in order.
void RefillSplineFromPoly(const t_polygone_2d& p_poly, t_Spline& p_spline);

class t_outilMesure {
public:
    static constexpr std::int32_t type_mesureur = 0;
    static constexpr std::int32_t type_profil = 1;
    // Below this a profile has no height (not a stripe).
    static constexpr float hauteur_absente = -0.499f;
    // Reference chords shorter than this are degenerate for a measurer.
    static constexpr float tolerance_corde = 1e-4f;

    // Defined out of line, so that a new tool is built by its members'
    // initialisers alone, without the whole object being zeroed first.
    t_outilMesure();
    t_outilMesure(const t_outilMesure&) = delete;
    t_outilMesure& operator=(const t_outilMesure&) = delete;

    // Small fields sit side by side, so that a tool (a study holds one per
    // profile) carries no padding between them.
    std::int32_t f_typeOutil = type_mesureur;
    std::int32_t f_splineMode = 0;
    std::string f_NomOutil;
    t_polygone_2d f_PolyRef;
    t_polygone_2d f_PolyMesure;
    bool f_Perpendicular = false;
    bool f_bluePtOnRef = true;
    float f_RefLength = 1.0f;
    t_polygone_2d f_poly;
    float f_hauteur = -0.5f;
    float f_tiltRd = 0.0f;
    bool f_autoCalcTilt = false;
    bool f_autoCalcTiltError = false;
    std::vector<std::string> f_listeNomValeurs;
    t_liste_reels f_listeValeurs;
    std::vector<std::string> f_listeUnitValeurs;
    t_liste_Boolean f_listeValeursOk;
    t_liste_reels f_listeTargets;
    t_liste_Boolean f_listeTargetsOk;
    std::vector<std::string> f_listeNomExport;
    std::vector<t_polygone_2d> f_ListPolyCotes;
    t_liste_vect2 f_listPosText;
    t_liste_vect2 f_listDirText;
    std::vector<std::string> f_listText;
    std::unique_ptr<t_Spline> f_spline;
    t_polygone_2d f_polySpline;
    t_polygone_3d f_Profile3D;

    // The 2D analysis of either kind (the 3D branch of profiles lives with the
    // 3D settings).
    void MajOutils(const t_AnalyseOutilEntrees& p_entries);

    std::string GetNomOutil(bool p_profile, std::int32_t p_idOutil) const;
    std::string GetNomExport(std::int32_t p_index) const;
    float GetValeur(const std::string& p_nom, bool p_recherchePartielle, bool& pv_valOk) const;
    bool IsSimilar(const t_outilMesure& p_outil, bool p_testValeursEtNomsValeurs) const;
    void SetSplineMode(std::int32_t p_splineMode);
    void TransfererFrom(const t_outilMesure& p_source);
    void AjouterValeur(const std::string& p_nom, const std::string& p_unit, float p_valeur, bool p_ok,
                       const std::string& p_exportName, float p_target, bool p_targetOk);
    void ViderValeurs();

    // The tool block of the study file. Reading stops silently at the end of
    // the lines (what was read stays) and raises tv::StudyFormatError on a
    // value line that does not parse.
    void loadFromStringList(const t_liste_lignes& p_stringlist, std::int32_t& p_pos,
                            const std::string& p_version);
    void loadFromStringList(tv::StudyLineCursor& p_lines);
    void SaveToStringList(t_liste_lignes& p_stringlist, const std::string& p_version) const;
    void SaveToLines(tv::StudyLineSink& p_lines, const std::string& p_version) const;
    // Which of the tool block's later sections a version tag holds (for the
    // block's reader and writer).
    struct Sections;

private:
    friend class t_outilMesureList;
    // The tool block read into a tool that holds nothing yet. The sections
    // are found at the first tool of a list that asks for them and kept for
    // the others: the file's tag is the same for all.
    void ReadBlock(tv::StudyLineCursor& p_lines, std::optional<Sections>& pv_sections);
    // TransfererFrom; p_new tells that this tool was just constructed, so
    // that lists the source leaves empty need no copy.
    void Copier(const t_outilMesure& p_source, bool p_new);
    void AnalyserMesureur(std::vector<std::string>& pv_exports);
    void AnalyseProfile2D(const t_AnalyseOutilEntrees& p_entries, std::vector<std::string>& pv_exports);
};
