#pragma once
// The recomputation of every measurement before a redraw, taken out of the
// main window: the window reads its controls and the study into
// tv::MeasurementUpdateInputs and calls UpdateMeasurements. In 3D it
// prepares the sail's anchors and luff points on the boat, computes the
// camera once, rebuilds every profile and measures the sags.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/value_types.h"
#include "picking/camera_model.h"

class t_TWPicking3DSettings;
class t_SailConfigLibrary;
class t_outilMesureList;
struct t_SagMeasurements;

namespace tv {

struct MeasurementUpdateInputs {
    // The study: its measurers, its profiles and the twist reference.
    t_outilMesureList* tools = nullptr;
    t_outilMesureList* profileList = nullptr;
    std::int32_t indexProfileTwistRef = -1;
    float twistRefDeg = 0.0f;

    // The 3D panel. The settings and the library are given only when the 3D
    // profile mode is on; without settings everything is measured in 2D.
    t_TWPicking3DSettings* settings = nullptr;
    const t_SailConfigLibrary* library = nullptr;
    std::int32_t idCamera = -1;
    // The camera list's caption at idCamera; absent when the list has no such
    // item. A caption containing "port" puts a main sail's tack on the port
    // mast track.
    std::optional<std::string> cameraCaption;
    std::int32_t profilesMode = 0;
    std::string sailCategory;
    std::string sailID;
    bool starboardTack = true;
    bool viewPointFromDeck = true;
    bool removeTackMarginForLuffSag = false;

    // Size of the photograph in pixels; 0 when not known.
    std::int32_t pictureWidth = 0;
    std::int32_t pictureHeight = 0;
};

// What the window shows besides the measurements.
struct MeasurementUpdateReport {
    bool measured3D = false;          // the profiles were analysed in 3D
    CameraModel camera;               // the camera used, when measured3D
    std::vector<std::string> status;  // why 3D values are missing, and warnings
};

}  // namespace tv

// Recomputes every measurer (2D) and profile (2D or 3D) and the sags. When
// 3D is asked but impossible (no camera at that index, no sail category,
// unusable camera) the profiles keep their 2D values and the report says why.
tv::MeasurementUpdateReport UpdateMeasurements(const tv::MeasurementUpdateInputs& p_inputs,
                                               t_SagMeasurements& pv_sags);

// Fills the computed anchors and luff points of the settings for the sail
// category and sail, with the mast rotation and the sails file's margins,
// and measures the head anchor and head point on the photograph from the
// profiles named "HeadAnc" and "Head". p_camera is the camera of p_idCamera.
// Returns false, with the reason in pv_status, when it could not prepare
// (only the two "measured" flags are then cleared).
bool Prepare3DGeometry(t_TWPicking3DSettings* p_settings, const t_SailConfigLibrary* p_SailConfigLibrary,
                       std::int32_t p_idCamera, const std::optional<std::string>& p_cameraCaption,
                       const std::string& p_SailCategory, const std::string& p_SailID,
                       const t_outilMesureList* p_profiles, const tv::CameraModel& p_camera,
                       std::vector<std::string>& pv_status);

// The chord of the twist reference profile (first to last control point),
// or (1, 0) when the index designates no profile with two points.
t_vect2 GetTwistRefDirection(const t_outilMesureList* p_profiles, std::int32_t p_indexProfileTwistRef);

// The default tilt typed in degrees, in radians; empty or not a number gives 0.
float GetDefaultTiltRd(const std::string& p_text);

namespace tv {

// Luff height of the head-anchor stripe: 1 + hm / (L - tm - hm), with L the
// distance between the category's tack and head anchors. Absent when
// L - tm - hm is zero (the sail would have no luff between its margins).
std::optional<float> HeadAnchorLuffHeight(float p_anchorDistance, float p_tackMargin, float p_headMargin);

}  // namespace tv
