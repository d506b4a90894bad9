#pragma once
// The picture view's element list of the main window, rebuilt from the study
// on every refresh: the picture frame, the image layers, the calibration
// marks, the stripe profiles (the selected one last, so it is drawn on top),
// the measurer tools and the layer positioning points. The tags, colours and
// labels given here are what picking and hit testing rely on.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/liste_vect2.h"
#include "view/graphic_editor_model.h"
#include "view/graphic_element.h"
#include "view/raster_colour.h"

class t_TWVProject;
class t_TWPicking3DSettings;
class t_outilMesure;
class t_outilMesureList;

namespace tv {

// Element tags (Tag1) of the main window's view; Tag2 is the object's index
// in its list (-1 for the untagged elements).
inline constexpr std::int32_t kTagNone = -1;
inline constexpr std::int32_t kTagProfileSpline = 2;
inline constexpr std::int32_t kTagProfilePoints = 3;
inline constexpr std::int32_t kTagLayer = 5;
inline constexpr std::int32_t kTagToolReference = 6;
inline constexpr std::int32_t kTagToolMeasure = 7;

inline constexpr TColor kColorRed = 0x0000FF;
inline constexpr TColor kColorBlue = 0xFF0000;
inline constexpr TColor kColorYellow = 0x00FFFF;
inline constexpr TColor kColorPurple = 0x800080;

// The window's inputs of one rebuild.
struct DisplayInputs {
    t_TWVProject* study = nullptr;
    std::int32_t pictureWidth = 0;
    std::int32_t pictureHeight = 0;
    float pointSize = 3.0f;    // point symbols, pixels
    float stripeWidth = 1.5f;  // lines, pixels
    // The permanent selection's tags.
    std::int32_t selectionTag1 = -1;
    std::int32_t selectionTag2 = -1;
    // The 3D profiles mode; the boat data and the camera for the marks.
    bool mode3d = false;
    const t_TWPicking3DSettings* settings = nullptr;
    std::int32_t idCam = -1;
    bool showCalibrationMarks = true;
    // The four-point layer positioning in progress (null otherwise).
    const t_liste_vect2* positioningPoints = nullptr;
};

// Point lists the elements point into; owned by the window and refilled by
// every rebuild.
struct DisplayOutlines {
    t_liste_vect2 frame;              // the picture's outline
    t_liste_vect2 calibrationMarks;   // the camera's two reference points
    t_liste_vect2 positioningPoints;  // the points of a four-point layer positioning
};

// Hands the photograph to the view as its background, unless the view
// already holds that very picture: the view prepares a picture again only
// when its pixels changed, and a plain refresh must not repeat that work.
void ShowBackgroundPicture(GraphicEditorModel& pv_view, const std::shared_ptr<const Bitmap32>& p_picture);
// The same for the logo drawn over it.
void ShowLogoPicture(GraphicEditorModel& pv_view, const std::shared_ptr<const Bitmap32>& p_picture);

// The $00BBGGRR colour of a study colour.
TColor TColorOf(const t_coulRGB& p_colour);

// Empties the list and rebuilds it from the study.
void BuildDisplayElements(const DisplayInputs& p_inputs, DisplayOutlines& pv_outlines,
                          t_liste_GraphicElement& pv_elements);

// The elements of a whole tool list: every tool but the selected one in list
// order, then the selected one. For profiles the selection is the permanent
// selection with tag 2 or 3; for measurer tools, with tag 6 or 7.
void AddToolListGraphicElements(const t_outilMesureList& p_liste, t_liste_GraphicElement& pv_elements,
                                float p_pointSize, std::int32_t p_selectionTag1, std::int32_t p_selectionTag2,
                                bool p_mode3d, float p_twistRefDeg, std::int32_t p_indexTwistRef,
                                bool p_isProfileList, float p_stripeWidth);

// The elements of one tool or profile.
void AddToolGraphicElements(const t_outilMesureList& p_liste, t_outilMesure& p_outil, std::int32_t p_index,
                            t_liste_GraphicElement& pv_elements, float p_pointSize, bool p_selected,
                            bool p_mode3d, float p_twistRefDeg, std::int32_t p_indexTwistRef,
                            bool p_isProfileList, float p_stripeWidth);

// A profile's label: "H=" and its height in percent with two decimals for a
// stripe without a name, else its display name; in 3D an automatic-tilt
// profile gets "(a)" or "(a-ERROR)"; the twist reference gets a second line
// "Tw. Ref. " with the twist in degrees, one decimal.
std::string ProfileLabel(const t_outilMesure& p_outil, std::int32_t p_index, bool p_mode3d, bool p_isTwistRef,
                         float p_twistRefDeg);

}  // namespace tv
