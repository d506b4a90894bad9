#pragma once
// The picture's context menu without its window: which items a right click
// shows for the selected profile, image layer or measurer tool, their
// captions and check marks, the stripe heights proposed from the sails file,
// and the profile commands the menu carries (heights, twist reference).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "picking/study_project.h"

class t_TWPicking3DSettings;
class t_SailConfigLibrary;

namespace tv {

// The menu's fixed items, in menu order.
enum class ContextItem {
    DeleteAllProfiles,
    Delete,
    Separator1,
    TwistRef,
    Separator2,
    NotAStripe,
    CustomHeight,
    SetPosition4Points,
    SetPosition,
    SetScaleX,
    SetScaleY,
    SetRotation,
    FixedPosition,
    BringToFront,
    SendToBack,
    Rename,
    Perpendicular,
    AttachBluePoint,
    RefLength,
    MoveUp,
    MoveDown,
    ExportCurveToDXF,
};
inline constexpr int kContextItemCount = static_cast<int>(ContextItem::ExportCurveToDXF) + 1;

struct ContextMenuEntry {
    ContextItem id;
    std::string caption;
    bool separator = false;
    bool visible = false;
    bool checkable = false;
    bool checked = false;
};

// One proposed height item, appended after the fixed items; its tag is its
// position + 1.
struct ProposalEntry {
    std::string caption;
    bool checked = false;
    int tag = 0;
};

// The proposed stripe heights (fractions of the luff) with their names
// (possibly empty); they stay between popups.
struct HeightProposals {
    std::vector<float> heights;
    std::vector<std::string> names;
};

// Where the proposals come from: the sails file's stripes of the current
// sail, in the 3D profile mode with boat settings and a sails file loaded.
struct ProposalSource {
    bool profileMode3d = false;
    const t_TWPicking3DSettings* settings = nullptr;  // null: not loaded
    const t_SailConfigLibrary* sails = nullptr;       // null: not loaded
    std::string sailID;
    std::string sailCategory;
};

struct ContextMenuState {
    std::vector<ContextMenuEntry> items;  // kContextItemCount entries, in order
    std::vector<ProposalEntry> proposals;
    // False: the click shows no menu (nothing selected in an empty study,
    // or no entry but separators left visible).
    bool popup = false;

    const ContextMenuEntry& Item(ContextItem p_id) const { return items[static_cast<std::size_t>(p_id)]; }
};

// Fills the proposals for the selected profile (see ProposalSource); outside
// that case the earlier heights stay, with their names emptied.
void FillHeightProposals(HeightProposals& pv_proposals, const ProposalSource& p_source);

// The menu for a right click: the selected profile's index (-1 none) and
// the permanent selection's tags. The proposals are refilled when a profile
// is selected.
ContextMenuState BuildContextMenu(const t_TWVProject& p_study, std::int32_t p_selectedProfile,
                                  std::int32_t p_tag1, std::int32_t p_tag2, HeightProposals& pv_proposals,
                                  const ProposalSource& p_source);

// The profile part of the menu, as BuildContextMenu leaves it: without a
// selected profile "Not a stripe", "TwistRef" and "Export curve to DXF" are
// hidden; with one they are shown with their checks and captions, the
// proposals are refilled and one proposal item is made for each.
void FillProfileHeightMenu(ContextMenuState& pv_menu, const t_TWVProject& p_study,
                           std::int32_t p_selectedProfile, HeightProposals& pv_proposals,
                           const ProposalSource& p_source);

// A proposal item was chosen: the profile's height, and its name when the
// proposal has one.
void ApplyHeightProposal(t_outilMesure& p_profile, const HeightProposals& p_proposals, int p_tag);

// "Custom height": the proposal (50 for a profile that is not a stripe)
// and the answer in percent; false when the answer is not a number or one
// the study file cannot hold (RealHeldInStudy).
std::string CustomHeightProposal(const t_outilMesure& p_profile);
bool ApplyCustomHeight(t_outilMesure& p_profile, const std::string& p_answer);

// "TwistRef": the proposal (the study's twist reference value) and the
// answer; a valid number the study file can hold makes the profile the
// reference with that value.
std::string TwistRefProposal(const t_TWVProject& p_study);
bool ApplyTwistRef(t_TWVProject& p_study, std::int32_t p_profile, const std::string& p_answer);

// "Not a stripe": the height that makes a profile no stripe.
inline constexpr float kNotAStripeHeight = -0.5f;

}  // namespace tv
