#pragma once
// t_ptri_ancrages, the anchorage geometry of a sail: which rig elements and
// anchorages hold its tack, head, clew and gaff, the margins, sheeting
// direction, gaff values, forestay rotations and slide offsets. It travels
// in DES text as one description value list. Beside it: the routines that
// turn a sail's tack, head and clew into its anchorage points, and the rail
// polyline of an induced anchorage.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/value_types.h"
#include "scene3d/des_vocabulary.h"

class t_polygone_3d;
class t_param_ancrage_induit;

class t_ptri_ancrages : public t_pElt {
public:
    t_ptri_ancrages();
    t_ptri_ancrages(const t_ptri_ancrages& p_pElt) = default;  // copie
    t_ptri_ancrages& operator=(const t_ptri_ancrages&) = delete;

    std::unique_ptr<t_pElt> get_copy() const override;
    // Reads the list written by GetLigneDescription, from its first "(";
    // missing values take their reading defaults (slide modes 1).
    void DES_InitFromLigneDescription(std::string& p_ligne) override;
    // The description value list (no parentheses): angles in degrees,
    // references made safe for a value list.
    std::string GetLigneDescription() const;

    bool f_ForSymmetricalSails = false;
    std::string f_RefEc;
    std::string f_RefDr;
    std::string f_RefAm;
    std::string f_RefCo;  // empty: the sail has no gaff
    std::string f_RefInterneEc;
    std::string f_RefInterneDr;
    std::string f_RefInterneAm;
    std::string f_RefInterneCo;
    float f_longueur_corne = 0.01f;
    float f_angle_corne = 0.0f;  // angles in radians
    float f_twist_corne = 0.0f;
    float f_marge_Amure = 0.0f;
    float f_marge_Drisse = 0.0f;
    float f_marge_Ecoute = 0.0f;
    // Fraction of the luff toward which the clew margin points (an angle in
    // the symmetric variant; never converted).
    float f_dirEcoute = 0.5f;
    float f_twistEcoute = 0.0f;
    float f_marge_Corne = 0.0f;
    float f_angle_marge_corne = 0.0f;
    float f_twist_marge_corne = 0.0f;
    std::string f_RefSupport;
    float f_incidence = 0.0f;
    float f_LuffSlidesOffset = 0.0f;
    std::int32_t f_LuffSlidesOffsetMode = 0;
    float f_LuffSlidesRotationAxisPos = 0.0f;
    float f_HeadSlidesOffset = 0.0f;
    std::int32_t f_HeadSlidesOffsetMode = 0;
    float f_HeadSlidesRotationAxisPos = 0.0f;
    float f_FootSlidesOffset = 0.0f;
    std::int32_t f_FootSlidesOffsetMode = 0;
    float f_FootSlidesRotationAxisPos = 0.0f;
    float f_LeechSlidesOffset = 0.0f;
    std::int32_t f_LeechSlidesOffsetMode = 0;
    float f_LeechSlidesRotationAxisPos = 0.0f;
    float f_ForestayTopAngle = 0.0f;
    float f_ForestayTopTwist = 0.0f;
    float f_ForestayBottomAngle = 0.0f;
    float f_ForestayBottomTwist = 0.0f;
};

// Moves tack T and head D across the luff, in the sail's plane toward the
// clew E, by the luff slide offset (mode 1: the head turned by the gaff twist,
// or, with a gaff, moved toward X instead).
void DecalerAncragesGuindant(const t_vect3& p_T, const t_vect3& p_D, const t_vect3& p_E, const t_vect3& p_X,
                             const t_ptri_ancrages& p_param, t_vect3& pv_T, t_vect3& pv_D);

// Tack and head anchorages from tack A, head H, clew E and reference point X:
// margins along the luff, forestay rotations, then (ordinary sails) the slide
// offset.
void CalculerAncragesAmureDrisse(const t_vect3& p_A, const t_vect3& p_H, const t_vect3& p_E,
                                 const t_vect3& p_X, const t_ptri_ancrages& p_param,
                                 t_vect3& pv_tackAnchorage, t_vect3& pv_halyardAnchorage,
                                 t_vect3& pv_dirGuindant, t_vect3& pv_tackBeforeOffset,
                                 t_vect3& pv_halyardBeforeOffset, t_vect3& pv_halyard2);

// The clew anchorage from tack A, head H, clew C, the luff S to F and its
// direction u.
t_vect3 CalculerAncrageEcoute(const t_vect3& p_A, const t_vect3& p_H, const t_vect3& p_C, const t_vect3& p_S,
                              const t_vect3& p_F, const t_vect3& p_u, const t_ptri_ancrages& p_param);

// The rail polyline of an induced anchorage (p_poly is emptied first): the
// point, the segment, the arc through the middle point (about one segment per
// degree) or the parabola sampled at 51 points. Degenerate arcs and
// parabolas (coincident or aligned points) give the segment.
void CalculerPolyRail(t_polygone_3d& p_poly, const t_param_ancrage_induit& p_param);
