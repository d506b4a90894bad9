#pragma once
// Sags of the luff, the forestay and the head, measured from the stripes
// rebuilt in 3D: the luff ends of the stripes, with the tack anchor and the
// head point, are joined by natural 3D splines whose depth is measured in a
// longitudinal and a lateral plane.

#include <cstdint>
#include <string>
#include <vector>

#include "geometry/polygon_3d.h"

class t_TWPicking3DSettings;
class t_SailConfigLibrary;
class t_outilMesure;
class t_outilMesureList;

// The sag results the main window keeps between updates.
struct t_SagMeasurements {
    bool f_AssociatedProfilMeasurements_ok = false;
    float f_AssociatedProfilMeasurements_LuffSagLong_Camber = 0.0f;
    float f_AssociatedProfilMeasurements_LuffSagLong_Draft = 0.0f;
    float f_AssociatedProfilMeasurements_LuffSagLat_Camber = 0.0f;
    float f_AssociatedProfilMeasurements_LuffSagLat_Draft = 0.0f;
    t_polygone_3d f_AssociatedProfilMeasurements_LuffPoly;
    float f_AssociatedProfilMeasurements_ForestaySagLong_Camber = 0.0f;
    float f_AssociatedProfilMeasurements_ForestaySagLong_Draft = 0.0f;
    float f_AssociatedProfilMeasurements_ForestaySagLat_Camber = 0.0f;
    float f_AssociatedProfilMeasurements_ForestaySagLat_Draft = 0.0f;
    t_polygone_3d f_AssociatedProfilMeasurements_ForestayPoly;
    t_polygone_3d f_AssociatedProfilMeasurements_ForestayPolyPts;
    t_polygone_3d f_AssociatedProfilMeasurements_LeechPolyPts;
    float f_AssociatedProfilMeasurements_HeadPtSagLong_Rel = 0.0f;
    float f_AssociatedProfilMeasurements_HeadPtSagLong_Abs = 0.0f;
    float f_AssociatedProfilMeasurements_HeadPtSagLat_Rel = 0.0f;
    float f_AssociatedProfilMeasurements_HeadPtSagLat_Abs = 0.0f;
    float f_AssociatedProfilMeasurements_HeadAncSagLong_Abs_refStraightMast = 0.0f;
    float f_AssociatedProfilMeasurements_HeadAncSagLat_Abs_refStraightMast = 0.0f;
    float f_AssociatedProfilMeasurements_HeadAncSagLong_Abs_refRotatedMast = 0.0f;
    float f_AssociatedProfilMeasurements_HeadAncSagLat_Abs_refRotatedMast = 0.0f;
    // Positions in the profile list of the stripes whose luff ends went into
    // the luff and forestay curves, from the lowest up.
    std::vector<std::int32_t> usedProfiles;
    // Why values that were computed are not ok: a stripe that should have
    // counted has no 3D stripe. Empty otherwise.
    std::string notOkReason;
    // One line for each stripe the computed sags count whose tilt was not
    // solved: it is measured at the tilt it had before. Empty when the sags
    // were not computed.
    std::vector<std::string> previousTiltNotes;
};

// Whether the sags count a profile: a stripe with a height (0 or more) and
// control points. A new profile and one marked "Not a stripe" (a negative
// height), or a profile without points, are skipped by the sags.
bool CountsForSags(const t_outilMesure& p_profile);

// The tack and head margins of sail p_SailID; 0 and 0 without a library or
// when the sail is not in it.
void GetSailMargins(const t_SailConfigLibrary* p_SailConfigLibrary, const std::string& p_SailID,
                    float& pv_tackMargin, float& pv_headMargin);

// Fills the sags from the rebuilt stripes of the profiles the sags count and
// the anchors prepared in the settings; the other profiles change nothing.
// Without settings (3D off) or with fewer than three stripes counted, or
// none at the head (height above 0.9999), only the polylines are emptied and
// the ok flag cleared: the other values keep their previous contents. On
// starboard tack the lateral values change sign. When one of the stripes the
// luff, forestay or head point rests on has no 3D stripe (its rays missed
// its plane), the sags are computed without it but left not ok, with the
// reason.
void ComputeSagMeasurements(const t_outilMesureList& p_profiles, const t_TWPicking3DSettings* p_settings,
                            const t_SailConfigLibrary* p_SailConfigLibrary, const std::string& p_SailCategory,
                            const std::string& p_SailID, bool p_removeTackMarginForLuffSag,
                            bool p_starboardTack, t_SagMeasurements& pv_sags);
