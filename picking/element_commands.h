#pragma once
// The rules behind the commands that act on one element of a study: layer
// placement (by numbers and by four points), the answers of the value
// dialogs, a new measurer tool's polygons, the colour items, the host-only
// mould checks and the help file's name. The window asks the questions and
// hands the answers here.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "foundation/value_types.h"
#include "picking/layer_bitmap.h"
#include "picking/measurement_tool.h"
#include "picking/measurement_tool_list.h"
#include "picking/study_project.h"
#include "view/graphic_element.h"

namespace tv {

// The picture view element of a layer, as the display builds it (tag 5).
t_GraphicElement LayerGraphicElement(const t_LayerBitmap& p_layer, std::int32_t p_index);

// Places the layer so that its picture pixel p_o1 lands on the picture point
// p_T1 and p_o2 on p_T2 (equal scales, a turn and a translation). Equal
// origins or equal targets change nothing; false then.
bool PlaceLayerByFourPoints(t_LayerBitmap& p_layer, const t_vect2& p_o1, const t_vect2& p_o2,
                            const t_vect2& p_T1, const t_vect2& p_T2);

// Numbers as the dialogs propose them ("." decimal separator, fixed decimals).
std::string FixedText(double p_value, int p_decimals);

// A real typed in a dialog (blanks around it allowed); nullopt when the text
// is not a number.
std::optional<float> ParseRealAnswer(const std::string& p_text);

// "Set image position": the proposal x + " ; " + y and the answer, read as
// two reals separated by ";" and/or blanks. nullopt: "Invalid values".
std::string ImagePositionProposal(const t_LayerBitmap& p_layer);
std::optional<t_vect2> ParseImagePosition(const std::string& p_text);

// The dialogs of the layer commands.
enum class LayerValue { Position, Rotation, ScaleX, ScaleY };
struct LayerValueDialog {
    const char* title;
    const char* prompt;
    const char* invalid;  // the message shown for an answer that is not valid
};
LayerValueDialog LayerValueDialogOf(LayerValue p_value);
std::string LayerValueProposal(const t_LayerBitmap& p_layer, LayerValue p_value);
// Whether a layer scale leaves its picture at least one pixel across along
// the axis it scales (its width for X, its height for Y): a layer scaled
// below that can no longer be seen, picked or deleted. Without a picture
// only a zero scale fails.
bool ScaleLeavesPictureVisible(float p_scale, const TBitmap32* p_picture, bool p_alongX);
// Applies an answer; false (and the layer unchanged) when it is not valid:
// not a number, a number the study file cannot hold (RealHeldInStudy), or a
// scale that leaves the picture less than one pixel across (negative scales
// mirror it and are valid). A value is taken as the study file holds it.
bool ApplyLayerValue(t_LayerBitmap& p_layer, LayerValue p_value, const std::string& p_answer);

// A new measurer tool spread over the view's fixed range: reference line
// m +- d/4 across, measure line m +- d/8 upwards (m the midpoint, d the
// diagonal of the range). Empty name.
std::unique_ptr<t_outilMesure> NewMeasurerTool(const t_vect2& p_min, const t_vect2& p_max);

// The colour items, in the order "Measurer", "Selected profile", "Selected
// profile with error", "Profile with error", "Unassigned profile",
// "Profile"; each sets the same field of both tool lists of the study.
enum class ToolColourItem {
    Measurer,
    SelectedProfile,
    SelectedProfileWithError,
    ProfileWithError,
    UnassignedProfile,
    Profile
};
const char* ToolColourCaption(ToolColourItem p_item);
void ApplyToolColour(t_TWVProject& p_study, ToolColourItem p_item, const t_coulRGB& p_colour);
t_coulRGB ToolColour(const t_TWVProject& p_study, ToolColourItem p_item);
void ApplyLabelBackgroundTransparent(t_TWVProject& p_study, bool p_transparent);

// No two profiles with heights closer than 1e-5 (true for no profile).
bool ProfileHeightsAreDistinct(const t_outilMesureList& p_profiles);
bool TwistRefIsSet(const t_TWVProject& p_study);
// The host-only "Update mould" check: empty when it may proceed, else the
// message to show.
std::string UpdateMouldError(bool p_heightsDistinct, bool p_twistRefSet, bool p_twistRefItemChecked);

// The program's help: its own file with the extension ".pdf".
std::filesystem::path HelpFileFor(const std::filesystem::path& p_program);

}  // namespace tv
