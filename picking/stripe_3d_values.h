#pragma once
// Stripe profiles rebuilt in the boat's 3D frame: every sampled point of the
// profile's spline casts a ray from the camera, and the stripe is where those
// rays cross the stripe's plane (through the luff point at the stripe's
// height, horizontal or perpendicular to the luff, turned by the tilt). The
// tilt can be solved so that the rebuilt stripe has the sails file's length.
// The 3D values then replace the profile's 2D values.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/value_types.h"
#include "picking/camera_model.h"
#include "picking/measurement_tool.h"

class t_TWPicking3DSettings;
class t_SailConfigLibrary;
class t_liste_polygone_3d;

// The 3D arguments of a profile's analysis. Without settings the analysis is
// the 2D one.
struct t_Analyse3DEntrees {
    const t_TWPicking3DSettings* settings = nullptr;
    const t_SailConfigLibrary* library = nullptr;
    std::int32_t idCamera = -1;     // position in the boat file's camera list
    std::int32_t profilesMode = 0;  // 1: planes perpendicular to the luff (main sail camera)
    std::string sailCategory;
    std::string sailID;
    // The camera of idCamera computed once for the whole update; computed on
    // demand when null. Must belong to settings->GetCamSettings(idCamera).
    const tv::CameraModel* camera = nullptr;
};

namespace tv {

// What a rebuild did.
enum class Stripe3DOutcome {
    NotAttempted,  // not a profile, no settings, no such camera, or the camera is unusable
    NoRay,         // a ray missed the stripe plane (parallel or behind the camera): nothing rebuilt
    Rebuilt,       // f_Profile3D holds one point per point of f_polySpline
};

// Rebuilds p_outil.f_Profile3D with an already computed camera of the given
// type. pv_normal receives the unit plane normal when something was rebuilt.
// Appends the construction elements (and their names) when lists are given.
Stripe3DOutcome RebuildStripe3D(t_outilMesure& p_outil, const t_TWPicking3DSettings& p_settings,
                                const CameraModel& p_camera, std::int32_t p_camType,
                                std::int32_t p_profilesMode, t_liste_polygone_3d* p_listeElems,
                                std::vector<std::string>* p_listeElemIdents, t_vect3& pv_normal);

// True for the stripe that stands for the head anchor: height above 0.9999
// and named "HeadAnc" in any case.
bool IsHeadAnchorStripe(const t_outilMesure& p_outil);

}  // namespace tv

// The target length of the profile: the length of the stripe of sail p_SailID
// whose luff height is nearest to the profile's; false and 0 without a
// library, without that sail or when it has no stripes. p_SailCategory is not
// used.
bool GetTargetLength(const t_outilMesure& p_outil, const t_SailConfigLibrary* p_SailConfigLibrary,
                     const std::string& p_SailCategory, const std::string& p_SailID, float& pv_targetLength);

// Rebuilds p_outil.f_Profile3D for the camera at p_idCamera (computed here),
// appends a copy to p_listeProfiles and construction elements to
// p_listeElems / p_listeElemIdents when given, and returns the plane normal
// in pv_vectPlanProfile (unchanged when nothing was rebuilt). The library,
// category and ID are not used.
tv::Stripe3DOutcome Get3DData(t_outilMesure& p_outil, const t_TWPicking3DSettings* p_TWPicking3DSettings,
                              const t_SailConfigLibrary* p_SailConfigLibrary, std::int32_t p_idCamera,
                              std::int32_t p_ProfilesMode, const std::string& p_SailCategory,
                              const std::string& p_SailID, t_liste_polygone_3d* p_listeElems,
                              std::vector<std::string>* p_listeElemIdents,
                              t_liste_polygone_3d* p_listeProfiles, t_vect3& pv_vectPlanProfile);

// Context of one tilt solve; references only.
class t_CalcTiltDicho {
public:
    const t_TWPicking3DSettings* f_TWPicking3DSettings = nullptr;
    const t_SailConfigLibrary* f_SailConfigLibrary = nullptr;
    std::int32_t f_idCamera = -1;
    std::int32_t f_ProfilesMode = 0;
    std::string f_SailCategory;
    std::string f_SailID;
    t_outilMesure* f_outil = nullptr;
    // The camera, computed once before the solve.
    const tv::CameraModel* f_camera = nullptr;

    // Sets the tilt, rebuilds the stripe and returns its developed length
    // (0 when nothing was rebuilt).
    float CalcTilt_EvalProfileLength(float p_param);
};

// The whole analysis of a tool: the 2D one, then for profiles with 3D
// settings the tilt solve, the rebuild and the thirteen 3D values ("3D-Camber"
// ... "3D-Tilt") in place of the eight 2D values. A profile whose stripe
// cannot be rebuilt (no camera, unusable camera) keeps its 2D values; one
// whose rays miss the plane gets the thirteen 3D values marked invalid. A tilt
// solve that fails, or that lands beyond 45 degrees (rays grazing the plane),
// sets f_autoCalcTiltError and the stripe is rebuilt at the tilt it had
// before the solve.
void MajOutils(t_outilMesure& p_outil, const t_AnalyseOutilEntrees& p_entries,
               const t_Analyse3DEntrees& p_entries3D);
